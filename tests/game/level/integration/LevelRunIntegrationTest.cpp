// Headless level runs on the real package: a level scene built from its baked data,
// the real catalogues and a player save in a temporary folder.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/FrameLoop.h"
#include "engine/scene/World.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/data/GDLoader.h"
#include "game/data/GDManager.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"
#include "game/level/LE_Level_HoldBack.h"
#include "game/player/PDManager.h"
#include "tests/support/game/LevelSession.h"
#include "tests/support/game/Records.h"

using namespace ug;

namespace {

class LevelRunIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!level.Ready()) GTEST_SKIP() << level.Missing();
  }

  // Opens level 1000:1's scene with the given script; the runner sets up on the next frame.
  LEManager& Open(std::vector<GDLEItem> script) { return level.OpenStory(0, std::move(script)); }
  // The level's record in the save on disk.
  PDLevelItem* SavedRecord() {
    reread = level.ReadSave();
    return reread->pdData.GetLevelItem(LevelPackIds::Story, Level().Id);
  }
  const GDLevelItem& Level() const { return level.StoryLevel(0); }

  ugtest::LevelSession level{{.audioCatalogue = true}};
  engine::FrameLoop& loop = level.loop;
  std::unique_ptr<PDManager> reread;
};

// The level's start with trunk health 10.
GDLEItem Start() { return ugtest::LevelStart().Next(2).Health(10).Mana(40).ManaRegen(1).Seed("1000-1"); }

TEST_F(LevelRunIntegration, StartHoldBackAndAudioEventsChainAndWinAndTheSaveKeepsTheResult) {
  using H = ugtest::HoldBack::Type;
  LEManager& r = Open({Start(), ugtest::Event(GDLEType::AUDIO_Init, 2).Next(3).Strings({"MusicCalm", "MusicBattle"}),
                       ugtest::AudioTrack(3, 1, 1).Next(4), ugtest::HoldBack(4, H::Time, 2).Next(5),
                       ugtest::AudioTrack(5, 1, 0, false).Next(0)});
  loop.RunFrames(1);
  ASSERT_NE(r.LevelData(), nullptr);
  EXPECT_GT(r.LevelData()->TheCylinderGrid->NodeCount(), 0);
  EXPECT_EQ(r.Audio().Clips().size(), 2u);
  loop.RunFrames(60);
  EXPECT_EQ(r.Audio().Music().clip.key, "MusicBattle");
  EXPECT_FALSE(r.IsLevelCompleted());
  loop.RunFrames(130);
  ASSERT_TRUE(r.IsLevelCompleted());
  EXPECT_TRUE(LEManagerHUD::Of(r)->endScreenIsWin);
  loop.RunFrames(60);
  EXPECT_FALSE(r.Audio().Music().IsPlaying());  // fades go on after the end

  const PDLevelItem* saved = SavedRecord();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->StarsAchieved, 3);
  EXPECT_EQ(saved->HiScore, r.LevelStatus()->TotalScore());
  EXPECT_GE(saved->HiScore, 2000);
  EXPECT_EQ(saved->Rank, static_cast<int32_t>(r.LevelStatus()->Ranking));
  EXPECT_EQ(saved->GameWon, 1);
  EXPECT_EQ(saved->GameStarted, 1);
  const PDLevelItem* next = reread->pdData.GetLevelItem(LevelPackIds::Story, Level().Id + 1);
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->IsLocked);
}

TEST_F(LevelRunIntegration, TrunkDamageToZeroLosesOnce) {
  LEManager& r = Open({Start(), ugtest::HoldBack(2, ugtest::HoldBack::Type::Time, 100).Next(0)});
  loop.RunFrames(2);
  for (int i = 0; i < 3; ++i) r.TrunkTakeDamage(4);
  ASSERT_TRUE(r.IsLevelCompleted());
  EXPECT_FALSE(LEManagerHUD::Of(r)->endScreenIsWin);
  r.TrunkTakeDamage(4);
  r.LevelHasBeenVictoried();
  loop.RunFrames(10);
  EXPECT_FALSE(LEManagerHUD::Of(r)->endScreenIsWin);
  const PDLevelItem* saved = SavedRecord();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->GameLost, 1);
  EXPECT_EQ(saved->GameWon, 0);
  EXPECT_EQ(saved->StarsAchieved, 0);
  EXPECT_EQ(reread->pdData.GetLevelItem(LevelPackIds::Story, Level().Id + 1), nullptr);
}

TEST_F(LevelRunIntegration, TwoEventsFinishingInOneFrameStartTheirSuccessorsLastActivatedFirst) {
  using ugtest::HoldBack;
  using H = HoldBack::Type;
  LEManager& r = Open({Start(), HoldBack(2, H::None, 0).Next(4), HoldBack(3, H::None, 0).Next(5),
                       HoldBack(4, H::Time, 100).Next(0), HoldBack(5, H::Time, 100).Next(0)});
  r.InitialiseAfterStart();   // event 2 starts
  ASSERT_TRUE(r.StartLE(3));  // a second chain beside it
  loop.RunFrames(1);          // both finish in this frame
  LEManagerList& list = r.List();
  ASSERT_EQ(list.activeLE.size(), 2u);
  EXPECT_EQ(list.activeLE[0]->Id(), 5);
  EXPECT_EQ(list.activeLE[1]->Id(), 4);
  EXPECT_EQ(list.GetLastLEventId(), 4);
  // The successors first run in the next frame.
  EXPECT_FLOAT_EQ(static_cast<LE_Level_HoldBack*>(list.GetLE(4))->cdt, 100);
  loop.RunFrames(1);
  EXPECT_LT(static_cast<LE_Level_HoldBack*>(list.GetLE(4))->cdt, 100);
}

}  // namespace
