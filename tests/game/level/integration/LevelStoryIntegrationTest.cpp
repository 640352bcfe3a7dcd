// The story levels on the real package, booted as the executable boots: each level's
// own script runs from its first event to its last. The test plays the part of the
// player for the story: it dismisses each dialogue line and info popup once it is
// fully shown and presses next wave when asked. The trunk is made to hold out, so the
// story, not the fight, decides the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "engine/app/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "game/avatar/PlayerAvatarController.h"
#include "game/combat/TowerPlacement.h"
#include "game/core/GameEngine.h"
#include "game/core/LevelReplaySession.h"
#include "game/hud/HUD_Dialog.h"
#include "game/hud/HUD_DialogInfo.h"
#include "game/hud/HUD_Tower.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"
#include "game/level/LE_Dialog_Info.h"
#include "game/level/LE_Dialog_TalkingHead.h"
#include "game/level/LE_ItemUnlock.h"
#include "game/level/LE_Level_TowerPlacement.h"
#include "game/level/LE_Level_TowerPlacementMoveHere.h"
#include "game/player/PDManager.h"
#include "tests/support/game/BootedGame.h"

using namespace ug;

namespace {

constexpr int64_t kFrameCap = 30 * 60 * 60;

// What the player saw and did on the way through a level.
struct StoryRun {
  int dialogueTaps = 0;
  int popupTaps = 0;
  int nextWavePresses = 0;
  int arrivals = 0;
  int moveHereSent = 0;
  int64_t frames = 0;
  bool spotsGrownBeforeAvatarArrived = false;
  bool towerOfferedBeforeTheEnd = false;  // the unlocked tower was on the menu during play
  std::set<int32_t> finished;             // event ids seen finished
};

class LevelStoryIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ugtest::BootedGame::PackageBuilt()) GTEST_SKIP() << "package not built";
    game = std::make_unique<ugtest::BootedGame>();
    ASSERT_TRUE(game->ok) << game->error;
    loop = &game->loop;
    session = &game->Session();
  }
  PDPack& Save() { return GameEngine::Instance()->Player()->GetData(); }
  PDPack SavedOnDisk() {
    PDManager reread(PDCatalogue::FromGDManager(), game->DataDir());
    EXPECT_TRUE(reread.Load());
    return reread.GetData();
  }

  // Plays the level's own script to its end; `unlockedTower` is checked on the menu.
  StoryRun Play(const std::string& level, int32_t unlockedTower = 0) {
    StoryRun run;
    std::string error;
    EXPECT_TRUE(session->Open(level, "1", &error)) << error;
    LEManager* r = session->Runner();
    if (!r) return run;
    loop->RunFrames(1);  // set-up
    r->Economy().SetTrunkMaxHP(1e6f), r->Economy().SetTrunkHP(1e6f);
    PlayerAvatarController* ula = dynamic_cast<PlayerAvatarController*>(r->avatarService);
    EXPECT_NE(ula, nullptr);
    LE_Level_TowerPlacement* grow = nullptr;
    for (const auto& le : r->List().allLE) {
      if (le->GetLEType() == GDLEType::LEVEL_TowerPlacement && !grow)
        grow = static_cast<LE_Level_TowerPlacement*>(le.get());
    }
    if (ula) {
      ula->ArriveListeners.Add([&run, grow](LESpotHooks*) {
        ++run.arrivals;
        if (grow && !grow->tpTransTime.empty() && grow->tpTransTime.back().time >= 1)
          run.spotsGrownBeforeAvatarArrived = true;
      });
    }
    while (!r->IsLevelCompleted() && run.frames < kFrameCap) {
      loop->RunFrames(1);
      ++run.frames;
      if (HUD_Dialog* box = HUD_Dialog::Of(*r); box && box->IsWaitingForPlayer() && box->Dismiss())
        ++run.dialogueTaps;
      if (HUD_DialogInfo* popup = HUD_DialogInfo::Of(*r);
          popup && popup->IsWaitingForDismiss() && popup->Dismiss())
        ++run.popupTaps;
      // A marked move-here spot: send Ula there from the tower menu, once.
      for (const auto& le : r->List().allLE) {
        auto* mh = dynamic_cast<LE_Level_TowerPlacementMoveHere*>(le.get());
        if (mh && mh->GetStatus() == LEStatus::Running && mh->targetTP &&
            r->avatarService->GetCurrentTowerPlacement() != mh->targetTP) {
          r->TowerRules().SendAvatarTo(mh->targetTP);
          ++run.moveHereSent;
        }
      }
      if (r->WaitingAnnouncer()) {
        r->OnNextWaveButton();
        ++run.nextWavePresses;
      }
      if (unlockedTower && r->TowerRules().CacheEntry(unlockedTower))
        run.towerOfferedBeforeTheEnd = true;
      for (const auto& le : r->List().allLE)
        if (le->GetStatus() == LEStatus::Finished) run.finished.insert(le->Id());
    }
    return run;
  }

  std::unique_ptr<ugtest::BootedGame> game;
  engine::FrameLoop* loop = nullptr;
  LevelReplaySession* session = nullptr;
};

TEST_F(LevelStoryIntegration, FirstStoryLevelRunsItsWholeScriptAndSavesItsUnlockOnTheWin) {
  const PDTowerItem* before = Save().Tower.GetTower(1000201, false);
  ASSERT_TRUE(!before || before->IsHidden);
  const StoryRun run = Play("1000:1", 1000201);
  LEManager& r = *session->Runner();
  ASSERT_TRUE(r.IsLevelCompleted()) << "not ended after " << run.frames << " frames";
  EXPECT_TRUE(LEManagerHUD::Of(r)->endScreenIsWin);
  for (const auto& le : r.List().allLE) EXPECT_TRUE(run.finished.count(le->Id())) << "event " << le->Id();

  // The placement group grew in, then Ula walked to its last spot.
  const LESpecificData& level = *r.LevelData();
  engine::GameObject* group = level.TheTowerGroup.at(0);
  ASSERT_GT(group->childCount(), 0);
  for (int i = 0; i < group->childCount(); ++i) {
    TowerPlacement* tp = group->GetChild(i)->GetComponent<TowerPlacement>();
    ASSERT_NE(tp, nullptr);
    ASSERT_NE(tp->GetVisual(), nullptr);
    EXPECT_FLOAT_EQ(tp->GetVisual()->transform().localScale().x, 1.0f) << "spot " << i;
  }
  EXPECT_GE(run.arrivals, 1);
  EXPECT_TRUE(run.spotsGrownBeforeAvatarArrived);
  EXPECT_EQ(r.avatarService->GetCurrentTowerPlacement(),
            group->GetChild(group->childCount() - 1)->GetComponent<TowerPlacement>());

  // Two voice-over lines, each tapped once it was fully shown.
  EXPECT_GE(run.dialogueTaps, 2);
  EXPECT_EQ(r.TowerRules().TowerButtonIncludeMask, 1054);
  EXPECT_GE(run.nextWavePresses, 1);

  // The Slow tower was offered at once, and the win wrote it to the save.
  EXPECT_TRUE(run.towerOfferedBeforeTheEnd);
  PDPack onDisk = SavedOnDisk();
  const PDTowerItem* slow = onDisk.Tower.GetTower(1000201, false);
  ASSERT_NE(slow, nullptr);
  EXPECT_FALSE(slow->IsHidden);
  EXPECT_FALSE(slow->IsLocked);
}

TEST_F(LevelStoryIntegration, SecondStoryLevelShowsItsInfoPopupUntilDismissedAndPaysItsPaperOnTheWin) {
  const int32_t paperBefore = Save().Paper.Value();
  const StoryRun run = Play("1000:2", 1000301);
  LEManager& r = *session->Runner();
  ASSERT_TRUE(r.IsLevelCompleted()) << "not ended after " << run.frames << " frames";
  EXPECT_TRUE(LEManagerHUD::Of(r)->endScreenIsWin);
  EXPECT_GE(run.dialogueTaps, 1);
  EXPECT_EQ(run.popupTaps, 1);
  EXPECT_TRUE(run.towerOfferedBeforeTheEnd);
  bool paperListed = false;
  for (int i = 0; i < r.List().GetItemUnlockedForRewardScreenCount(); ++i) {
    auto* u = dynamic_cast<LE_ItemUnlock*>(r.List().GetItemUnlockedForRewardScreen(i));
    paperListed |= u && u->GetItemType() == ItemUnlockType::Paper && u->GetItemValue() == 200;
  }
  EXPECT_TRUE(paperListed);
  // 200 paper, with the star bonus on top.
  EXPECT_GE(SavedOnDisk().Paper.Value() - paperBefore, 200);
}

struct LevelCase {
  const char* level;
  int sentences;  // dialogue lines in the script
  int popups;     // info popups
  int32_t tower;  // tower unlocked during the level, 0 for none
  bool moveHere;  // a move-here challenge
};

class LevelStoryScripts : public LevelStoryIntegration, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelStoryScripts, LevelRunsFromFirstToLastEventAndWins) {
  const LevelCase& c = GetParam();
  const StoryRun run = Play(c.level, c.tower);
  LEManager& r = *session->Runner();
  ASSERT_TRUE(r.IsLevelCompleted()) << c.level << " not ended after " << run.frames << " frames";
  EXPECT_TRUE(LEManagerHUD::Of(r)->endScreenIsWin);
  for (const auto& le : r.List().allLE) {
    EXPECT_TRUE(run.finished.count(le->Id())) << c.level << " event " << le->Id();
  }
  EXPECT_GE(run.dialogueTaps, c.sentences);
  EXPECT_EQ(run.popupTaps, c.popups);
  EXPECT_GE(run.arrivals, 1);
  if (c.tower) {
    EXPECT_TRUE(run.towerOfferedBeforeTheEnd);
  }
  if (c.moveHere) {
    EXPECT_EQ(run.moveHereSent, 1);
    bool arrived = false;
    for (const auto& le : r.List().allLE) {
      if (auto* mh = dynamic_cast<LE_Level_TowerPlacementMoveHere*>(le.get())) arrived |= mh->arrivedOntime;
    }
    EXPECT_TRUE(arrived);
  }
}

INSTANTIATE_TEST_SUITE_P(StoryPack, LevelStoryScripts,
                         ::testing::Values(LevelCase{"1000:3", 2, 0, 1000401, false},
                                           LevelCase{"1000:4", 1, 1, 1000501, false},
                                           LevelCase{"1000:5", 0, 0, 0, true},
                                           LevelCase{"1000:6", 3, 0, 0, false}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                           std::string name = info.param.level;
                           for (char& ch : name) ch = ch == ':' ? '_' : ch;
                           return "Level" + name;
                         });

}  // namespace
