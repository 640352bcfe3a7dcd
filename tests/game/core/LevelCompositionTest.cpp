// The composition root: one session holds every family of the level, a scene built
// with it gets the session's registries, host and companions, and nothing leaks from
// one session into another.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/combat/Bullet.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/avatar/InputDispatcher2.h"
#include "game/core/LevelComposition.h"
#include "game/data/GDLEItem.h"
#include "game/level/LEEngineHost.h"
#include "game/core/LELevelScene.h"
#include "game/level/LELevelSession.h"
#include "game/level/LEManager.h"
#include "game/creatures/LEManagerPool.h"

using namespace ug;

namespace {

TEST(LevelComposition, TheSessionHoldsEveryEventClassAndEveryFamilysBuilders) {
  LELocalHost host;
  std::shared_ptr<LELevelSession> session = MakeLevelSession(host);
  using T = GDLEType;
  for (T type : {T::LEVEL_Start, T::LEVEL_CylinderCamera, T::LEVEL_TowerPlacement, T::LEVEL_CreaturePath,
                 T::LEVEL_TowerPlacementMoveHere, T::LEVEL_TowerPlacementControl, T::LEVEL_HoldBack,
                 T::AUDIO_Init, T::AUDIO_Track, T::CUTSCENE, T::DIALOG_TalkingHead, T::DIALOG_Info,
                 T::WAVE_Standard, T::WAVE_Random1, T::WAVE_Announcer, T::UI_Fade, T::ITEM_Unlock})
    EXPECT_TRUE(session->Events().Has(type)) << static_cast<int>(type);
  // Types without an event class stay unregistered, so their records are skipped.
  for (T type : {T::LEVEL_TowerUnlock, T::LEVEL_TowerBuild, T::WAVE_Random2, T::UI_Control})
    EXPECT_FALSE(session->Events().Has(type)) << static_cast<int>(type);
  for (const char* key :
       {"Ula", "TowerPeashooter", "TowerChain", "BulletCannon", "DamageTextSS", "PropShell"})
    EXPECT_TRUE(session->Prefabs().Has(key)) << key;
  // Level art, the camera rig, its goal markers, the pool with the wave progress display.
  EXPECT_EQ(session->Companions().size(), 4u);
  EXPECT_EQ(&session->Host(), &host);
}

TEST(LevelComposition, AScenesRunnerUsesItsSessionAndASecondSessionStartsEmpty) {
  engine::World world;
  world.MakeCurrent();
  LELocalHost host;
  std::shared_ptr<LELevelSession> game = MakeLevelSession(host);
  game->Prefabs().Register("OnlyHere", [](engine::GameObject*) { return nullptr; });
  LELevelSceneParts parts = LELevelScene::BuildFromData(*game, std::make_shared<LevelSceneData>());
  ASSERT_NE(parts.runner, nullptr);
  EXPECT_EQ(&parts.runner->Host(), &host);
  EXPECT_TRUE(parts.runner->Prefabs().Has("OnlyHere"));
  EXPECT_NE(parts.root->GetComponentInChildren<LEManagerPool>(true), nullptr);
  EXPECT_NE(parts.root->GetComponent<InputDispatcher2>(), nullptr);

  // A bare session in a new world: no builders, no companions, whatever was composed before.
  engine::World next;
  next.MakeCurrent();
  LELevelSession bare(host);
  LELevelSceneParts plain = LELevelScene::BuildFromData(bare, std::make_shared<LevelSceneData>());
  EXPECT_FALSE(plain.runner->Prefabs().Has("Ula"));
  EXPECT_EQ(plain.root->GetComponentInChildren<LEManagerPool>(true), nullptr);
  EXPECT_EQ(plain.root->GetComponent<InputDispatcher2>(), nullptr);
}

// The chain shots' tuning is read from the host's curves when the session is composed;
// each session keeps its own.
TEST(LevelComposition, BulletsCarryTheChainTuningOfTheirSessionsCurves) {
  engine::World world;
  world.MakeCurrent();
  auto chainSet = [](std::vector<GDAnimCurve> curves, std::vector<float> floats) {
    GDAssetAnimCurveData data;
    AssetData_AnimCurveSet set;
    set.key = "ChainTower";
    set.CurveList = std::move(curves);
    set.FloatList = std::move(floats);
    data.AssetList = {set};
    data.UpdateInternalData();
    return data;
  };
  const GDAssetAnimCurveData full = chainSet({GDAnimCurve::Linear(0, 1, 1, 0)}, {0.5f, 20});
  const GDAssetAnimCurveData durationOnly = chainSet({}, {0.8f});
  const struct {
    const GDAssetAnimCurveData* curves;
    float duration, damageDelay;
    bool fade;
  } cases[] = {{&full, 0.5f, 20, true}, {nullptr, 1.2f, 10, false}, {&durationOnly, 0.8f, 10, false}};
  for (const auto& c : cases) {
    LELocalHost host;
    host.animCurves = c.curves;
    std::shared_ptr<LELevelSession> session = MakeLevelSession(host);
    engine::GameObject* go = session->Prefabs().Create("BulletChain", nullptr);
    ASSERT_NE(go, nullptr);
    const ChainTuning& chain = go->GetComponent<Bullet>()->Chain();
    EXPECT_FLOAT_EQ(chain.duration, c.duration) << c.duration;
    EXPECT_FLOAT_EQ(chain.damageDelay, c.damageDelay) << c.duration;
    EXPECT_EQ(chain.fade.has_value(), c.fade) << c.duration;
  }
}

}  // namespace
