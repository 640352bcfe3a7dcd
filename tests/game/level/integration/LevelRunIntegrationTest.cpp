// Headless level runs on the real package: a level scene built from its baked data,
// the real catalogues and a player save in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/app/FrameLoop.h"
#include "engine/io/Paths.h"
#include "engine/scene/World.h"
#include "game/core/LevelComposition.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/data/GDLoader.h"
#include "game/data/GDManager.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LELevelScene.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"
#include "game/level/LE_Level_HoldBack.h"
#include "game/player/PDManager.h"
#include "tests/support/TempDir.h"

using namespace ug;

namespace {

const std::filesystem::path PackageDir = std::filesystem::path(UG_BINARY_DIR) / "package";

GDLEItem Rec(int32_t id, int32_t next, GDLEType type, float durationToNext = -1) {
  GDLEItem r;
  r.Id = id;
  r.NextId = next;
  r.GType = type;
  r.DurationToNextId = durationToNext;
  return r;
}

GDLEItem StartRec(int32_t next, float hp) {
  GDLEItem r = Rec(1, next, GDLEType::LEVEL_Start);
  r.SetB(LEVEL_Start::B_HasAvatar, false);
  r.SetF(LEVEL_Start::F_HP, hp);
  r.SetF(LEVEL_Start::F_MaxHP, hp);
  r.SetF(LEVEL_Start::F_Mana, 40);
  r.SetF(LEVEL_Start::F_ManaRegen, 1);
  r.SetS(LEVEL_Start::S_RandomSeed, "1000-1");
  return r;
}

GDLEItem Hold(int32_t id, int32_t next, LE_Level_HoldBack::HoldTypeEnum type, float value,
              float durationToNext = -1) {
  GDLEItem r = Rec(id, next, GDLEType::LEVEL_HoldBack, durationToNext);
  r.SetI(LEVEL_HoldBack::I_HoldType, static_cast<int>(type));
  r.SetF(LEVEL_HoldBack::F_TypeValue, value);
  return r;
}

GDLEItem Track(int32_t id, int32_t next, bool play, int track, int clip) {
  GDLEItem r = Rec(id, next, GDLEType::AUDIO_Track);
  r.SetB(AUDIO_Track::B_Play, play);
  r.SetI(AUDIO_Track::I_TrackId, track);
  r.SetI(AUDIO_Track::I_ClipIdx, clip);
  return r;
}

class LevelRunIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(PackageDir / "assets" / "tower.bin"))
      GTEST_SKIP() << "no package at " << PackageDir << " (build the package_assets target)";
    engine::SetPackageFolder(PackageDir);
    world.MakeCurrent();
    gd = GDManager::Create();
    ASSERT_TRUE(gd && gd->Load());
    ASSERT_TRUE(GDLoader::LoadGameData(engine::PackageUrl("GDAAudio.bin"), audio));
    audio.UpdateInternalData();
    pd = std::make_unique<PDManager>(PDCatalogue::FromGDManager(), dir.Path());
    ASSERT_TRUE(pd->LoadOrCreate(LevelPackIds::Story));
    host.gd = gd.get();
    host.pd = pd.get();
    host.audio = &audio;
    LEEngineHost::SetCurrent(&host);
    LELevelScene::RegisterLevelScenes(world, *gd, MakeLevelSession(host));
  }
  void TearDown() override {
    LEEngineHost::SetCurrent(nullptr);
    engine::SetPackageFolder({});
  }

  // Opens level 1000:1's scene with the given script; the runner sets up on the next frame.
  LEManager& Open(std::vector<GDLEItem> script) {
    const GDLevelPack& story = gd->GetStoryLevelPack();
    level = &story.levelList.front();
    pd->GetData().SetActiveLevel(story, *level);
    EXPECT_TRUE(world.LoadScene(level->SceneName));
    world.EndFrame();
    LEManager* r = LEManager::Instance();
    EXPECT_NE(r, nullptr);
    GDLEPack pack;
    pack.eventList = std::move(script);
    r->scriptOverride = std::move(pack);
    return *r;
  }
  PDLevelItem* SavedRecord(int32_t levelId) {
    reread = std::make_unique<PDManager>(PDCatalogue::FromGDManager(), dir.Path());
    EXPECT_TRUE(reread->Load());
    return reread->pdData.GetLevelItem(LevelPackIds::Story, levelId);
  }

  ugtest::TempDir dir;
  engine::World world;
  engine::FrameLoop loop{world};
  LELocalHost host;
  std::unique_ptr<GDManager> gd;
  std::unique_ptr<PDManager> pd, reread;
  GDAssetAudio audio;
  const GDLevelItem* level = nullptr;
};

TEST_F(LevelRunIntegration, StartHoldBackAndAudioEventsChainAndWinAndTheSaveKeepsTheResult) {
  GDLEItem init = Rec(2, 3, GDLEType::AUDIO_Init);
  init.SetSArray({"MusicCalm", "MusicBattle"});
  LEManager& r = Open({StartRec(2, 10), init, Track(3, 4, true, 1, 1),
                       Hold(4, 5, LE_Level_HoldBack::HoldTypeEnum::Time, 2), Track(5, 0, false, 1, 0)});
  loop.RunFrames(1);
  ASSERT_NE(r.LevelSpecificData, nullptr);
  EXPECT_GT(r.LevelSpecificData->TheCylinderGrid->NodeCount(), 0);
  EXPECT_EQ(r.musicClipList.size(), 2u);
  loop.RunFrames(60);
  EXPECT_EQ(r.AudioMusic.clip.key, "MusicBattle");
  EXPECT_FALSE(r.levelCompleted);
  loop.RunFrames(130);
  ASSERT_TRUE(r.levelCompleted);
  EXPECT_TRUE(LEManager::HUD()->endScreenIsWin);
  loop.RunFrames(60);
  EXPECT_FALSE(r.AudioMusic.IsPlaying());  // fades go on after the end

  const PDLevelItem* saved = SavedRecord(level->Id);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->StarsAchieved, 3);
  EXPECT_EQ(saved->HiScore, r.LevelStatus()->TotalScore());
  EXPECT_GE(saved->HiScore, 2000);
  EXPECT_EQ(saved->Rank, static_cast<int32_t>(r.LevelStatus()->Ranking));
  EXPECT_EQ(saved->GameWon, 1);
  EXPECT_EQ(saved->GameStarted, 1);
  const PDLevelItem* next = reread->pdData.GetLevelItem(LevelPackIds::Story, level->Id + 1);
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->IsLocked);
}

TEST_F(LevelRunIntegration, TrunkDamageToZeroLosesOnce) {
  LEManager& r = Open({StartRec(2, 10), Hold(2, 0, LE_Level_HoldBack::HoldTypeEnum::Time, 100)});
  loop.RunFrames(2);
  for (int i = 0; i < 3; ++i) r.TrunkTakeDamage(4);
  ASSERT_TRUE(r.levelCompleted);
  EXPECT_FALSE(LEManager::HUD()->endScreenIsWin);
  r.TrunkTakeDamage(4);
  r.LevelHasBeenVictoried();
  loop.RunFrames(10);
  EXPECT_FALSE(LEManager::HUD()->endScreenIsWin);
  const PDLevelItem* saved = SavedRecord(level->Id);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->GameLost, 1);
  EXPECT_EQ(saved->GameWon, 0);
  EXPECT_EQ(saved->StarsAchieved, 0);
  EXPECT_EQ(reread->pdData.GetLevelItem(LevelPackIds::Story, level->Id + 1), nullptr);
}

TEST_F(LevelRunIntegration, TwoEventsFinishingInOneFrameStartTheirSuccessorsLastActivatedFirst) {
  using H = LE_Level_HoldBack::HoldTypeEnum;
  LEManager& r = Open({StartRec(2, 10), Hold(2, 4, H::None, 0), Hold(3, 5, H::None, 0),
                       Hold(4, 0, H::Time, 100), Hold(5, 0, H::Time, 100)});
  r.InitialiseAfterStart();   // event 2 starts
  ASSERT_TRUE(r.StartLE(3));  // a second chain beside it
  loop.RunFrames(1);          // both finish in this frame
  LEManagerList& list = *LEManager::List();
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
