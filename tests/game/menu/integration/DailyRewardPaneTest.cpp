// The daily reward popup over a booted game with a pinned save clock: the first day's
// claim pays and is kept, the next day counts down and opens by itself when its day has
// passed, a claim before that is refused, and the last day leaves nothing to claim.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/player/TimeConstant.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GDCompressStringData.h"
#include "game/data/GDManager.h"
#include "game/data/GDTypes.h"
#include "game/menu/MMPDailyReward.h"
#include "game/menu/MMPReward.h"
#include "game/player/PDClock.h"
#include "tests/game/menu/MenuBoot.h"
#include "tests/support/TempDir.h"

using namespace ug;
using Item = MMPDailyRewardItem;

namespace {

// Keeps the names of design events in the order they arrive and ignores the other kinds, so a test
// can look at the last one after a claim.
class DesignLog : public engine::Analytics {
 public:
  void Initialise() override {}
  void Progression(engine::ProgressionStatus, const std::string&, const std::string&, std::optional<int>) override {}
  void Design(const std::string& name, std::optional<float>) override { events.push_back(name); }
  void Resource(engine::ResourceFlow, const std::string&, float, const std::string&, const std::string&) override {}
  void Ad(engine::AdAction, engine::AdType, const std::string&, const std::string&) override {}
  std::vector<std::string> events;
};

constexpr int64_t T0 = 50'000'000;  // engine seconds of the first claim

// Each test gets its own save folder and a game taken to the main menu, then moves the pinned
// clock and edits the save to reach the day it needs. The popup and the schedule are borrowed from
// the running game.
class DailyRewardPane : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ugtest::MenuBoot::PackageBuilt()) GTEST_SKIP() << "package not built";
    g = std::make_unique<ugtest::MenuBoot>(data.Path());
    ASSERT_TRUE(g->ToMenu());
    // Put in place only once the menu is up, so events sent on the way there do not land in the
    // log.
    engine::Platform().analytics = &analytics;
    popup = g->Menu()->DailyRewardPopup;
    schedule = GameEngine::Instance()->Data()->GetDailyRewardPack(0);
    ASSERT_NE(schedule, nullptr);
    // The tests look at the second day too, so a schedule of one day would not do.
    ASSERT_GE(schedule->DailyRewardList.size(), 2u);
  }
  // The log is declared after the game and so is destroyed before it; the platform must let go of
  // the pointer first.
  void TearDown() override { engine::Platform().analytics = nullptr; }
  PDPack& Save() { return g->Player().GetData(); }
  // Reads the raw bytes, enough to tell whether the file was rewritten without knowing its format.
  std::string SaveFile() const {
    std::ifstream in(g->Player().saveFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Filters out the inactive entries of the popup's list, leaving the days on display in list
  // order.
  std::vector<Item*> Shown() const {
    std::vector<Item*> v;
    for (Item* i : popup->ItemList)
      if (i->gameObject().activeSelf()) v.push_back(i);
    return v;
  }

  ugtest::TempDir data;
  std::unique_ptr<ugtest::MenuBoot> g;
  DesignLog analytics;
  // Constructed before SetUp runs, so the game already boots at the pinned time.
  PDClockPin clock{T0};
  MMPDailyReward* popup = nullptr;
  const GDDailyRewardPack* schedule = nullptr;
};

}  // namespace

TEST_F(DailyRewardPane, TheFirstDayIsClaimedOnceAndKept) {
  g->Menu()->Popup_DailyReward();
  ASSERT_TRUE(popup->IsOpen());
  const auto shown = Shown();
  // The grid shows 28 days at most, however long the schedule is.
  ASSERT_EQ(shown.size(), std::min<size_t>(schedule->DailyRewardList.size(), 28));
  ASSERT_EQ(popup->todayItem, shown[0]);
  EXPECT_EQ(shown[0]->state, Item::State::S2_CanClaim);
  EXPECT_TRUE(shown[0]->ClaimButton->interactable);
  EXPECT_EQ(shown[1]->state, Item::State::S4_FutureClaimable);
  EXPECT_FALSE(shown[1]->ClaimButton->interactable);

  const GDDailyRewardItem first = schedule->DailyRewardList[0];
  const int32_t paper = Save().Paper.Value(), gold = Save().Gold.Value();
  const std::string before = SaveFile();
  shown[0]->ClaimButton->Press();
  // Picks the balance that the reward's type changes. For a type other than paper or gold it
  // yields the expected value itself, so the comparison below tells something only for those two.
  const int32_t paid = first.RType == static_cast<int32_t>(DailyRewardType::Paper)  ? Save().Paper.Value() - paper
                       : first.RType == static_cast<int32_t>(DailyRewardType::Gold) ? Save().Gold.Value() - gold
                                                                                     : first.RValue;
  EXPECT_EQ(paid, first.RValue);
  EXPECT_EQ(Save().DailyReward->RewardClaimed, 1);
  EXPECT_EQ(Save().DailyReward->LastRewardClaimDT, T0);
  EXPECT_TRUE(g->Menu()->RewardPopUp->IsOpen()) << "what was received is shown";
  ASSERT_FALSE(analytics.events.empty());
  // rfind with position 0 can match only at the start, which makes this a test for the prefix.
  EXPECT_EQ(analytics.events.back().rfind("DailyReward:", 0), 0u) << analytics.events.back();
  EXPECT_NE(SaveFile(), before) << "the claim is written at once";

  // The grid moved on: day 1 claimed with its amount shown, day 2 counting down a full day.
  EXPECT_EQ(shown[0]->state, Item::State::S1_Claimed);
  EXPECT_TRUE(shown[0]->ClaimIcon->activeSelf());
  EXPECT_EQ(popup->todayItem, shown[1]);
  EXPECT_EQ(shown[1]->state, Item::State::S3_NextClaim);
  // The countdown text is refreshed by a frame, not by the claim. The clock still stands at the
  // moment of the claim, so the full 24 hours are left.
  g->Frames(1);
  EXPECT_EQ(shown[1]->Title->text, "24:00.<sub>00</sub>");
  // A second claim the same day is refused and pays nothing.
  const int32_t after = Save().Paper.Value() + Save().Gold.Value();
  EXPECT_FALSE(popup->ClaimToday());
  EXPECT_EQ(Save().Paper.Value() + Save().Gold.Value(), after);
  EXPECT_EQ(Save().DailyReward->RewardClaimed, 1);
}

TEST_F(DailyRewardPane, TheCountdownOpensTheNextDayWithoutReopening) {
  // Writes the state that a first claim at T0 would leave, without going through the popup.
  Save().DailyReward->RewardClaimed = 1;
  Save().DailyReward->LastRewardClaimDT = T0;
  // Leaves 3600 + 300 + 9 = 3909 seconds of the day, which the title must show as 1:05 with 09 as
  // the small seconds.
  clock.Set(T0 + TimeConstant::OneDayInSec - (3600 + 5 * 60 + 9));
  g->Menu()->Popup_DailyReward();
  g->Frames(1);
  Item* today = popup->todayItem;
  ASSERT_NE(today, nullptr);
  // Days are numbered from 0 inside, so number 1 is the one titled "Day 2" once it opens.
  EXPECT_EQ(today->dayNumber, 1);
  EXPECT_EQ(today->Title->text, "1:05.<sub>09</sub>");
  // The very second a day has gone by the claim rule still says no; the day opens after it.
  clock.Set(T0 + TimeConstant::OneDayInSec);
  g->Frames(1);
  EXPECT_EQ(today->Title->text, "0:00.<sub>00</sub>");
  EXPECT_FALSE(today->ClaimButton->interactable);
  // The rule asks for more than a day since the last claim, so one second past it is the earliest
  // moment that works. The frame after it turns the entry claimable while the popup stays open.
  clock.Set(T0 + TimeConstant::OneDayInSec + 1);
  g->Frames(1);
  EXPECT_EQ(today->state, Item::State::S2_CanClaim);
  EXPECT_TRUE(today->ClaimButton->interactable);
  EXPECT_EQ(today->Title->text, "Day 2");
  today->ClaimButton->Press();
  EXPECT_EQ(Save().DailyReward->RewardClaimed, 2);
}

TEST_F(DailyRewardPane, TheLastDayIsClaimableAndThenNothingIsDue) {
  const int32_t last = static_cast<int32_t>(schedule->DailyRewardList.size()) - 1;
  // The claimed count starts at StartDay, not at 0, so adding the last index makes the final entry
  // the one that is due.
  Save().DailyReward->RewardClaimed = schedule->StartDay + last;
  // Two days back is comfortably past the one day wait, so only the position in the schedule
  // matters here.
  Save().DailyReward->LastRewardClaimDT = T0 - 2 * TimeConstant::OneDayInSec;
  g->Menu()->Popup_DailyReward();
  ASSERT_NE(popup->todayItem, nullptr);
  EXPECT_EQ(popup->todayItem->state, Item::State::S2_CanClaim);
  EXPECT_TRUE(popup->ClaimToday());
  EXPECT_EQ(popup->todayItem, nullptr) << "past the end of the schedule";
  for (Item* i : Shown()) EXPECT_EQ(i->state, Item::State::S1_Claimed);
  // Waiting longer must not bring anything back: after the last entry, a claim is refused for want
  // of a day, not because of the time.
  clock.Set(T0 + 2 * TimeConstant::OneDayInSec);
  g->Menu()->Popup_DailyReward();
  EXPECT_FALSE(popup->ClaimToday());
  EXPECT_EQ(Save().DailyReward->RewardClaimed, schedule->StartDay + last + 1);
}

TEST(DailyRewardRemote, ASevenDaySchedulePaysOneDayAtATimeToItsEnd) {
  if (!ugtest::MenuBoot::PackageBuilt()) GTEST_SKIP() << "package not built";
  ugtest::TempDir data;
  // The remote settings carry a week of paper and gold instead of the built-in 28 days.
  std::string week;
  // The string ends in seven pairs of type and amount, 1 for paper and 2 for gold: 1:100, 2:5,
  // 1:200, 2:10, 1:300, 2:15, 1:1500. It is packed into the encoded form before going into the
  // settings file.
  GDCompressStringData::CSI_To_CSIABHCB64("1:0:0:0:0:1:100:2:5:1:200:2:10:1:300:2:15:1:1500:", week);
  // Has to be in the data folder before the game boots below, as the schedule is expected to be in
  // force by the time the menu is up.
  ugtest::WriteText(data / "remote-settings.json", "{\"DRwdPS\": \"" + week + "\"}");
  PDClockPin clock{T0};
  ugtest::MenuBoot g(data.Path());
  ASSERT_TRUE(g.ToMenu());
  MMPDailyReward* popup = g.Menu()->DailyRewardPopup;
  PDPack& pd = g.Player().GetData();
  g.Menu()->Popup_DailyReward();
  int shown = 0;
  for (Item* i : popup->ItemList) shown += i->gameObject().activeSelf();
  EXPECT_EQ(shown, 7);
  // Seven entries fill three rows, the last only in part. Each row counts its height plus one
  // spacing, and a margin is added at the top and bottom.
  EXPECT_EQ(popup->ContentRT->GetComponent<engine::RectTransform>()->rect().height,
            3 * (Item::Height + MMPDailyReward::Spacing) + 2 * MMPDailyReward::Margin) << "three rows";
  // The last day's amount stays hidden behind question marks until it is claimed; its icon already
  // gives away that it is paper. The backslashes keep the question marks from being read as
  // trigraphs.
  EXPECT_EQ(popup->ItemList[6]->Detail->text, "\?\?\?\?<sprite=5>");
  const int32_t paper = pd.Paper.Value(), gold = pd.Gold.Value();
  for (int day = 0; day < 7; ++day) {
    ASSERT_NE(popup->todayItem, nullptr) << day;
    EXPECT_EQ(popup->todayItem->dayNumber, day);
    EXPECT_TRUE(popup->ClaimToday()) << day;
    EXPECT_FALSE(popup->ClaimToday()) << "once a day";
    // One second more than a day, since a claim after exactly one day is still refused. The frames
    // that follow let the open popup move on to the next entry.
    clock.Advance(TimeConstant::OneDayInSec + 1);
    g.Frames(2);
  }
  // Paper comes to 2100 over four days and gold to 30 over three; a refused second claim that paid
  // anyway would push the sums higher.
  EXPECT_EQ(pd.Paper.Value() - paper, 100 + 200 + 300 + 1500);
  EXPECT_EQ(pd.Gold.Value() - gold, 5 + 10 + 15);
  EXPECT_EQ(popup->todayItem, nullptr) << "the week is used up";
  EXPECT_FALSE(popup->ClaimToday());
  EXPECT_EQ(popup->ItemList[6]->Detail->text, "1,500<sprite=5>");
}
