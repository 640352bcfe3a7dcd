#pragma once
// What the end-of-level screens reach for, for a test's level runner: a story pack of
// two levels (8 energy each) with the first one active and unlocked in a fresh save on
// disk, a chance table whose every video offers x2.5, and the rewarded videos over a
// local ad service, given to the host (not started).
#include <memory>

#include "engine/platform/AdService.h"
#include "game/data/GDManager.h"
#include "game/level/LEEngineHost.h"
#include "game/player/PDManager.h"
#include "game/services/AdManager.h"
#include "tests/support/TempDir.h"

namespace ugtest {

struct EndScreenWorld {
  void SetUp(ug::LELocalHost& host) {
    gd = ug::GDManager::Create();
    for (int id : {1, 2}) {
      ug::GDLevelItem level;
      level.ParentId = ug::LevelPackIds::Story;
      level.Id = id;
      level.EnergyRequired = 8;
      gd->storyPack.levelList.push_back(level);
    }
    gd->storyPack.Id = ug::LevelPackIds::Story;
    gd->dLevelPack[ug::LevelPackIds::Story] = &gd->storyPack;
    gd->GetRandomChancePack().InitDefault();
    for (auto& set : gd->GetRandomChancePack().starChances) set->Init(100, 25);
    host.gd = gd.get();
    pd = std::make_unique<ug::PDManager>(ug::PDCatalogue{}, dir.Path());
    ASSERT_TRUE(pd->LoadOrCreate(ug::LevelPackIds::Story));
    host.pd = pd.get();
    for (const ug::GDLevelItem& level : gd->storyPack.levelList) pd->GetData().UnlockLevelItem(level);
    pd->GetData().SetActiveLevel(gd->storyPack, gd->storyPack.levelList[0]);
    host.ads = &adManager;
  }
  void TearDown(ug::LELocalHost& host) {
    host.ads = nullptr;
    host.pd = nullptr;
    host.gd = nullptr;
  }
  // What is in the save file now.
  ug::PDPack OnDisk() {
    ug::PDManager reread(ug::PDCatalogue{}, dir.Path());
    EXPECT_TRUE(reread.Load());
    return reread.pdData;
  }

  ugtest::TempDir dir;
  std::unique_ptr<ug::GDManager> gd;
  std::unique_ptr<ug::PDManager> pd;
  engine::LocalAdService ads;
  ug::AdManager adManager{&ads};
};

}  // namespace ugtest
