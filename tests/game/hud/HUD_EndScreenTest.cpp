// The end of a level: the result played in steps, the loss screen's retry paid with
// energy and the top-up panel, the reward screen's items, gold and paper with the star
// bonus and the video multiplier (ready, not ready, failed, closed early), the ways on
// (menu, next level, again), and what each of them writes to the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/platform/AdService.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "game/data/GDManager.h"
#include "game/hud/HUD_Buttons.h"
#include "game/hud/HUD_EndScreen.h"
#include "game/hud/HUD_EndScreenReward.h"
#include "game/hud/HUD_EnergyTopup.h"
#include "game/level/LE_ItemUnlock.h"
#include "game/player/PDManager.h"
#include "game/services/AdManager.h"
#include "tests/game/hud/EndScreenFixture.h"
#include "tests/game/level/LEStoryFixture.h"
#include "tests/support/TempDir.h"

using namespace ug;
using namespace ugtest;

namespace {

using State = HUD_EndScreen::ShowResultState;
using T = ItemUnlockType;

GDLEItem Unlock(int32_t id, int32_t next, ItemUnlockType type, int32_t id1 = 0, int32_t val1 = 0) {
  GDLEItem r = Record(id, next, GDLEType::ITEM_Unlock);
  r.SetI(ITEM_Unlock::I_ItemType, static_cast<int32_t>(type));
  r.SetI(ITEM_Unlock::I_ItemId1, id1);
  r.SetI(ITEM_Unlock::I_ItemId2, 0);
  r.SetI(ITEM_Unlock::I_ItemId3, 0);
  r.SetI(ITEM_Unlock::I_ItemVal1, val1);
  r.SetI(ITEM_Unlock::I_ItemVal2, 0);
  return r;
}

// Every analytics event as one line of text.
class RecordingAnalytics : public engine::Analytics {
 public:
  void Initialise() override {}
  void Progression(engine::ProgressionStatus s, const std::string& a, const std::string& b,
                   std::optional<int>) override {
    events.push_back("progression:" + std::to_string(static_cast<int>(s)) + ":" + a + ":" + b);
  }
  void Design(const std::string& name, std::optional<float> value) override {
    events.push_back("design:" + name + (value ? ':' + std::to_string(static_cast<int>(*value * 10)) : ""));
  }
  void Resource(engine::ResourceFlow flow, const std::string& currency, float amount, const std::string& type,
                const std::string& id) override {
    events.push_back("resource:" + std::to_string(static_cast<int>(flow)) + ":" + currency + ":" +
                     std::to_string(static_cast<int>(amount)) + ":" + type + ":" + id);
  }
  void Ad(engine::AdAction action, engine::AdType, const std::string&, const std::string& placement) override {
    events.push_back("ad:" + std::to_string(static_cast<int>(action)) + ":" + placement);
  }
  bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
  std::vector<std::string> events;
};

class EndScreenTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    level.SetUp(host);
    engine::Platform().analytics = &analytics;
  }
  void TearDown() override {
    engine::Platform().analytics = nullptr;
    level.TearDown(host);
    StoryTest::TearDown();
  }
  PDPack& Save() { return pd->GetData(); }
  PDPack OnDisk() { return level.OnDisk(); }
  void UseEnergy(float energy) {
    Save().SetMenuVisible(MenuVisibilityType::Energy, true);
    Save().Energy.Energy = energy;
  }
  // Plays a script that ends at once: won with `damage` taken from a trunk of 10, or lost.
  void Play(bool win, std::vector<GDLEItem> unlocks = {}, float damage = 0) {
    std::vector<GDLEItem> script = {Start(unlocks.empty() ? 2 : 10), Step(2, 0, win ? 6 : -1)};
    for (size_t i = 0; i < unlocks.size(); ++i) {
      unlocks[i].Id = static_cast<int32_t>(10 + i);
      unlocks[i].NextId = i + 1 < unlocks.size() ? static_cast<int32_t>(11 + i) : 2;
      script.push_back(unlocks[i]);
    }
    BuildLevel(std::move(script));
    // The screens step only when the test says (Run), in real time.
    for (engine::Component* c : std::initializer_list<engine::Component*>{hud->hudEnd, hud->hudEnergyTopup})
      if (c) c->SetEnabled(false);
    if (hud->hudEnd) hud->hudEnd->EnsureReward()->SetEnabled(false);
    Frames(2);
    if (damage > 0) runner->TrunkTakeDamage(damage);
    if (!win) runner->TrunkTakeDamage(100);
    Frames(30);
    ASSERT_TRUE(runner->IsLevelCompleted());
    end = hud->hudEnd;
    ASSERT_NE(end, nullptr);
    reward = end->EnsureReward();
  }
  // Real time in frames of 1/100 s.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) {
      end->ManualUpdate(0.01f);
      reward->ManualUpdate(0.01f);
      hud->hudEnergyTopup->ManualUpdate(0.01f, 0.01f);
    }
  }
  bool Shown(const char* button) { return hud->ButtonShown(button); }
  bool Press(const char* button) { return Shown(button) && hud->PressButton(button); }
  void ToRewards() {
    Run(8);
    ASSERT_TRUE(Press("end.continue"));
  }
  void StartAds(engine::LocalAdOptions options) {
    ads.Options() = options;
    level.adManager.StartSDK(false, "");
  }

  EndScreenWorld level;
  std::unique_ptr<GDManager>& gd = level.gd;
  std::unique_ptr<PDManager>& pd = level.pd;
  engine::LocalAdService& ads = level.ads;
  RecordingAnalytics analytics;
  HUD_EndScreen* end = nullptr;
  HUD_EndScreenReward* reward = nullptr;
};

// The shown figure as a number ("1,234" -> 1234).
int Figure(std::string text) {
  std::erase(text, ',');
  return std::stoi(text);
}

TEST_F(EndScreenTest, AWinPlaysStarsScoresAndRankInStepsThenOffersTheRewards) {
  Play(true);  // an untouched trunk: three stars and the 2,000 HP score
  EXPECT_TRUE(end->winPaneShown);
  EXPECT_EQ(end->starCount, 3);
  EXPECT_EQ(end->scoreValueHP, 2000);
  EXPECT_EQ(end->HPScoreHeader, "Tree <size=-10>(10/10 HP)</size>");
  EXPECT_EQ(end->HPScore, "0");
  Run(0.99f);
  EXPECT_EQ(end->resultState, State::Start);
  EXPECT_FALSE(end->starGroupShown);
  Run(0.02f);
  EXPECT_EQ(end->resultState, State::Star);
  // Each star starts 0.4 s after the one before: after a second the first has faded in
  // and overshot its size, the third has not begun.
  Run(1.0f);
  EXPECT_TRUE(end->starGroupShown);
  EXPECT_NEAR(end->starAlpha[0], 1.0f, 1e-4f);
  EXPECT_GT(end->starScale[0], 1.2f);
  EXPECT_GT(end->starScale[0], end->starScale[1]);
  EXPECT_FLOAT_EQ(end->starAlpha[2], 0.0f);
  Run(1.98f);
  EXPECT_EQ(end->resultState, State::Star);
  Run(0.04f);  // the third timer reaches 1 after 3 s of stars
  EXPECT_EQ(end->resultState, State::Score);
  EXPECT_NEAR(end->starScale[2], 1.0f, 1e-3f);
  // The HP line starts 0.4 s after the first: 0.9 s in it shows about half.
  Run(0.9f);
  EXPECT_NEAR(Figure(end->HPScore), 1000, 40);
  // The total counts with the third line, 0.8 s behind the first: a tenth of it.
  EXPECT_NEAR(Figure(end->TotalScore), end->scoreValueTotal / 10, end->scoreValueTotal / 50 + 1);
  Run(1.0f);
  EXPECT_EQ(end->resultState, State::Rank);
  EXPECT_EQ(Figure(end->TotalScore), end->scoreValueTotal);
  EXPECT_EQ(end->HPScore, "2,000");
  EXPECT_FALSE(Shown("end.continue"));
  Run(1.0f);
  EXPECT_EQ(end->resultState, State::Done);
  EXPECT_TRUE(end->rankGroupShown);
  EXPECT_FLOAT_EQ(end->rankScale, 1.0f);
  Run(0.01f);
  EXPECT_TRUE(Shown("end.continue"));
  EXPECT_FALSE(Shown("end.retry"));
  // One sound per earned star, then the score and the rank.
  auto played = [this](const std::string& clip) { return std::count(hud->sfxPlayed.begin(), hud->sfxPlayed.end(), clip); };
  EXPECT_EQ(played("EndStar_1") + played("EndStar_2") + played("EndStar_3"), 3);
  EXPECT_EQ(played("EndCount"), 1);
  EXPECT_EQ(played("EndRank"), 1);
}

TEST_F(EndScreenTest, StarsNotEarnedStayUndrawn) {
  Play(true, {}, 2);  // 8 of 10 left: two stars
  EXPECT_EQ(end->starCount, 2);
  Run(5);
  EXPECT_FLOAT_EQ(end->starAlpha[1], 1.0f);
  EXPECT_FLOAT_EQ(end->starAlpha[2], 0.0f);
  EXPECT_FLOAT_EQ(end->starScale[2], 0.0f);
}

TEST_F(EndScreenTest, ALossWithoutEnergyRetriesForFree) {
  Play(false);
  Run(8);
  ASSERT_EQ(end->resultState, State::Done);
  EXPECT_FALSE(end->rankGroupShown);
  EXPECT_TRUE(Shown("end.menu"));
  EXPECT_TRUE(end->loseRetryButtonShown);
  EXPECT_FALSE(end->energyGroupShown);
  const float energy = Save().Energy.Energy;
  ASSERT_TRUE(Press("end.retry"));
  EXPECT_EQ(host.sceneRequests, std::vector<std::string>{"RestartLevel"});
  EXPECT_FLOAT_EQ(Save().Energy.Energy, energy);
  EXPECT_EQ(hud->exitTaken, "retry");
  EXPECT_TRUE(analytics.Has("design:Retry:1000:1"));
}

TEST_F(EndScreenTest, ALossWithEnergyRetriesPaidOrOpensTheTopUpWhichRefusesTooLittleGold) {
  UseEnergy(3);
  Save().Gold.ResetValueTo(10);
  Play(false);
  EXPECT_EQ(end->RetryEnergyText, "4");  // half of the level's 8
  Run(8);
  EXPECT_TRUE(end->energyGroupShown);
  EXPECT_FALSE(end->loseRetryButtonShown);
  EXPECT_EQ(end->EnergyTextBar, "3");
  // Too little energy: the top-up opens instead of the retry.
  ASSERT_TRUE(Press("end.retry"));
  EXPECT_EQ(hud->sfxPlayed.back(), "acButtonDenied");
  EXPECT_TRUE(host.sceneRequests.empty());
  HUD_EnergyTopup* topup = hud->hudEnergyTopup;
  ASSERT_TRUE(topup->IsOpen());
  EXPECT_FALSE(Shown("end.retry"));  // the panel is over the end screen
  Run(0.1f);
  ASSERT_TRUE(Shown("topup.ok"));
  EXPECT_EQ(topup->price, 49);  // (1 - 3/100) x 50, rounded up
  EXPECT_EQ(topup->GoldText, "10<sprite=2>");
  // Refused: the gold figure shakes, nothing changes, nothing is saved.
  ASSERT_TRUE(Press("topup.ok"));
  EXPECT_TRUE(topup->goldShaking);
  Run(0.1f);
  EXPECT_NE(topup->goldOffsetX, 0.0f);
  EXPECT_EQ(Save().Gold.Value(), 10);
  EXPECT_FLOAT_EQ(Save().Energy.Energy, 3);
  EXPECT_FLOAT_EQ(OnDisk().Energy.Energy, 3);  // the save as it was written at the level's end
  Run(0.5f);
  EXPECT_FALSE(topup->goldShaking);
  EXPECT_EQ(topup->goldOffsetX, 0.0f);

  // Accepted: the gold is taken, the energy is full, the save is written at once.
  Save().Gold.ResetValueTo(60);
  ASSERT_TRUE(Press("topup.ok"));
  EXPECT_EQ(Save().Gold.Value(), 11);
  EXPECT_FLOAT_EQ(Save().Energy.Energy, 100);
  EXPECT_EQ(OnDisk().Gold.Value(), 11);
  EXPECT_FLOAT_EQ(OnDisk().Energy.Energy, 100);
  EXPECT_TRUE(analytics.Has("resource:2:Gold:49:Gold2Energy:InGame"));
  Run(0.2f);
  EXPECT_FALSE(topup->IsOpen());
  // The end screen sees the new energy and the retry goes through, paid.
  Run(0.2f);
  EXPECT_EQ(end->EnergyTextBar, "100");
  ASSERT_TRUE(Press("end.retry"));
  EXPECT_EQ(host.sceneRequests, std::vector<std::string>{"RestartLevel"});
  EXPECT_FLOAT_EQ(Save().Energy.Energy, 96);
}

TEST_F(EndScreenTest, TheRewardScreenShowsTheHighestTowerOfAFamilyAndTheOtherItemsOneByOne) {
  Play(true, {Unlock(0, 0, T::Tower, 1000201), Unlock(0, 0, T::Tower, 1000202), Unlock(0, 0, T::Gold, 0, 10),
              Unlock(0, 0, T::EnergyUpgradeCode, 302), Unlock(0, 0, T::Level, 2001),
              Unlock(0, 0, T::TowerBoost)});
  ToRewards();
  EXPECT_FALSE(end->winPaneShown);
  ASSERT_TRUE(reward->itemShown);
  EXPECT_EQ(reward->shownItemId, 1000202);
  EXPECT_EQ(reward->TextTitleName, "nil-~RewardTitleTower");  // no language loaded here
  EXPECT_FALSE(Shown("reward.menu"));
  Run(0.6f);
  EXPECT_EQ(reward->itemSounds, 1);
  ASSERT_TRUE(Press("reward.item"));
  EXPECT_FALSE(Shown("reward.item"));  // leaving
  Run(0.3f);
  EXPECT_EQ(reward->shownItemType, static_cast<int32_t>(T::EnergyUpgradeCode));
  EXPECT_EQ(reward->TextItemName, "nil-~RewardDescEnergyRate");
  EXPECT_EQ(reward->imageItemSprite, "EnergyIcon");
  ASSERT_TRUE(Press("reward.item"));
  Run(0.3f);
  EXPECT_EQ(reward->shownItemType, static_cast<int32_t>(T::Level));
  EXPECT_EQ(reward->TextItemName, "nil-~RewardDescNewQuest");
  EXPECT_FALSE(reward->imageItemShown);
  ASSERT_TRUE(Press("reward.item"));
  Run(0.3f);
  // The boost is not shown; the gold comes last, with the three-star bonus.
  EXPECT_FALSE(reward->itemShown);
  EXPECT_TRUE(reward->goldAndPaperShown);
  EXPECT_EQ(reward->baseGold, 10);
  EXPECT_EQ(reward->TextGold, "18<sprite=2>");
  EXPECT_TRUE(Shown("reward.menu"));
  EXPECT_TRUE(Shown("reward.next"));
}

// The video offer by what the ad service does; 10 base gold with two stars shows 14.
struct VideoCase;
void PrintTo(const VideoCase& c, std::ostream* os);
struct VideoCase {
  const char* name;
  bool started;  // the service runs
  engine::LocalAdOptions options;
  bool closeEarly;
  int goldAfter;  // shown and added (above the 14 already paid)
  const char* designEvent;
};

void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class EndScreenVideo : public EndScreenTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(EndScreenVideo, MultipliesTheRewardOnlyForAWatchedVideo) {
  const VideoCase& c = GetParam();
  if (c.started) StartAds(c.options);
  Play(true, {Unlock(0, 0, T::Gold, 0, 10)}, 2);
  const int goldBefore = Save().Gold.Value();
  ToRewards();
  ASSERT_TRUE(reward->goldAndPaperShown);
  EXPECT_EQ(reward->TextGold, "14<sprite=2>");
  const bool offered = c.started && c.options.videoReady;
  EXPECT_EQ(Shown("reward.ad"), offered);
  EXPECT_TRUE(analytics.Has(offered ? "ad:6:LevelAdReward" : "ad:3:LevelAdReward"));
  if (offered) {
    EXPECT_EQ(reward->TextMultiplier, "x2.5");
    ASSERT_TRUE(Press("reward.ad"));
    EXPECT_FALSE(Shown("reward.menu")) << "the way out waits for the video";
    if (c.closeEarly) {
      ASSERT_TRUE(Press("ad.close"));
    } else {
      ads.Update(c.options.videoSeconds + 0.1f);
    }
    Run(1.1f);
  }
  EXPECT_EQ(reward->TextGold, std::to_string(c.goldAfter) + "<sprite=2>");
  EXPECT_EQ(Save().Gold.Value() - goldBefore, c.goldAfter - 14);
  EXPECT_EQ(Save().GetLevelItem(1000, 1)->GoldCollected, c.goldAfter);
  // The video's reward is saved at once; otherwise the save holds the level's end.
  EXPECT_EQ(OnDisk().Gold.Value(), c.goldAfter == 35 ? Save().Gold.Value() : goldBefore);
  ASSERT_TRUE(Press("reward.menu"));
  EXPECT_EQ(host.sceneRequests, std::vector<std::string>{"LoadMainMenu"});
  EXPECT_EQ(analytics.Has(c.designEvent), offered) << c.designEvent;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndScreenVideo,
    ::testing::Values(VideoCase{"Watched", true, {true, false, 2}, false, 35, "design:RewardMultiply:AnoAd:Started:Finished:25"},
                      VideoCase{"NotReady", true, {false, false, 2}, false, 14, ""},
                      VideoCase{"ServiceNotStarted", false, {}, false, 14, ""},
                      VideoCase{"Failed", true, {true, true, 2}, false, 14, "design:RewardMultiply:AnoAd:Started:NA:25"},
                      VideoCase{"ClosedEarly", true, {true, false, 5}, true, 14,
                                "design:RewardMultiply:AnoAd:Started:NA:25"}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

TEST_F(EndScreenTest, AVideoOfferedButNotWatchedIsReportedOnLeaving) {
  StartAds({true, false, 2});
  Play(true, {Unlock(0, 0, T::Gold, 0, 10)});
  ToRewards();
  ASSERT_TRUE(Press("reward.menu"));
  EXPECT_TRUE(analytics.Has("design:RewardMultiply:AnoAd:NA:NA:25"));
}

TEST_F(EndScreenTest, AWinWithNothingToPayOffersTheWayOnAndTheNextLevelCostsItsEnergy) {
  UseEnergy(5);
  Save().Gold.ResetValueTo(0);
  Play(true);
  ToRewards();
  EXPECT_FALSE(reward->goldAndPaperShown);
  ASSERT_TRUE(Shown("reward.next"));
  // 8 energy for the next level, 5 held: refused, the top-up opens.
  ASSERT_TRUE(Press("reward.next"));
  EXPECT_TRUE(host.sceneRequests.empty());
  EXPECT_TRUE(hud->hudEnergyTopup->IsOpen());
  Run(0.1f);
  ASSERT_TRUE(Press("topup.cancel"));
  Run(0.2f);
  Save().Energy.Energy = 20;
  ASSERT_TRUE(Press("reward.next"));
  EXPECT_EQ(host.sceneRequests, std::vector<std::string>{"LoadNextLevel"});
  EXPECT_FLOAT_EQ(Save().Energy.Energy, 12);
  EXPECT_EQ(Save().GetActiveLevel().gdLevelItem, &gd->storyPack.levelList[1]);
  EXPECT_EQ(hud->exitTaken, "next");
  EXPECT_FALSE(Shown("reward.menu")) << "the level was left";
}

TEST_F(EndScreenTest, ReplayingAWonLevelChargesTheRetryPrice) {
  UseEnergy(50);
  Play(true);
  ToRewards();
  ASSERT_TRUE(Press("reward.replay"));
  EXPECT_EQ(host.sceneRequests, std::vector<std::string>{"RestartLevel"});
  EXPECT_FLOAT_EQ(Save().Energy.Energy, 46);
}

TEST_F(EndScreenTest, TheLastLevelOfAPackOffersNoNextLevel) {
  Save().SetActiveLevel(gd->storyPack, gd->storyPack.levelList[1]);
  Play(true);
  ToRewards();
  EXPECT_TRUE(Shown("reward.menu"));
  EXPECT_FALSE(Shown("reward.next"));
}

}  // namespace
