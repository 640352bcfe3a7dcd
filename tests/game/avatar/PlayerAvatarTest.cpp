// The heroine in a level runner on a small grid: she comes from her builder, walks
// to spots (the walked distance counts only while a wave runs), refuses orders she
// cannot or need not follow, slows while a creature touches her, powers the spots in
// her range and fades her ring.
#include <gtest/gtest.h>

#include <cmath>

#include "../level/LevelRunnerFixture.h"
#include "AvatarTestSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/avatar/AvatarPrefabs.h"
#include "game/avatar/PlayerAvatarController.h"
#include "game/avatar/PlayerAvatarLantern.h"
#include "game/avatar/PlayerAvatarRange.h"
#include "game/data/GDManager.h"
#include "game/level/LEPrefabs.h"
#include "game/level/LESpecificData.h"
#include "game/nav/CylinderGridLayout.h"

using avatartest::AvatarTestSpot;
using avatartest::MakeAvatarTestSpot;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int Cols = 10;
constexpr int Rows = 20;

class AvatarLevelTest : public ugtest::LevelRunnerTest {
 protected:
  void SetUp() override {
    LevelRunnerTest::SetUp();
    physics.MakeCurrent();
    physics.AttachTo(loop);
    ug::RegisterAvatarPrefabs(session.Prefabs());
    ug::CylinderGridLayout::Lay(grid, 1.0f, 0.0f, 10.0f, Cols, Rows);
  }

  // A running level with the avatar; she stands on the grid's start node (column 9, row 18).
  ug::PlayerAvatarController& StartLevel(std::vector<ug::GDLEItem> script = {}) {
    if (script.empty()) {
      script = {ugtest::Step(2, -1, -1)};
    }
    script.insert(script.begin(), ugtest::LevelStart().Next(2).Avatar(true));
    Build(std::move(script));
    engine::GameObject* levelData = world.CreateGameObject("LevelData", &runner->transform());
    auto* data = levelData->AddComponent<ug::LESpecificData>();
    data->TheCylinderGrid = &grid;
    runner->SetLevelData(data);
    Frames(1);
    auto* avatar = dynamic_cast<ug::PlayerAvatarController*>(runner->avatarService);
    EXPECT_NE(avatar, nullptr);
    avatar->ArriveListeners.Add([this](ug::LESpotHooks* tp) { arrivals.push_back(tp); });
    return *avatar;
  }

  AvatarTestSpot* SpotAt(int c, int r) {
    Vector3 p, n;
    EXPECT_TRUE(grid.SubGridPositionAndNormal(Vector2(c, r), Vector2(0.5f, 0.5f), p, n));
    return MakeAvatarTestSpot(Vector2(c, r), p, n);
  }

  // Frames until she arrives (or `cap`); the number of frames, -1 when she never does.
  int WalkUntilArrived(ug::PlayerAvatarController& /*avatar*/, int cap = 3000) {
    const size_t before = arrivals.size();
    for (int i = 1; i <= cap; ++i) {
      Frames(1);
      if (arrivals.size() > before) {
        return i;
      }
    }
    return -1;
  }

  engine::PhysicsWorld physics;
  ug::CylinderNavGrid grid;
  std::vector<ug::LESpotHooks*> arrivals;
};

TEST_F(AvatarLevelTest, BuilderMakesHerAndTheRunnerKnowsHer) {
  ug::PlayerAvatarController& a = StartLevel();
  EXPECT_EQ(runner->avatarService, &a);
  EXPECT_EQ(runner->AvatarObject(), &a.gameObject());
  EXPECT_TRUE(a.gameObject().CompareTag("Player"));
  ASSERT_NE(a.AvatarRange, nullptr);
  // She snapped to the start node and her transform follows the agent.
  EXPECT_EQ(a.Agent().NodeId(), grid.GridIdToNodeId(Vector2(9, 18)));
  EXPECT_LT(engine::Vec3::Distance(a.transform().position(), grid.Node(Vector2(9, 18))->position), 1e-5f);
}

TEST_F(AvatarLevelTest, WalksToASpotAndTheDistanceCountsOnlyWhileAWaveRuns) {
  // 600 frames of set-up, then a wave that runs on.
  UseTestWaves();
  ug::PlayerAvatarController& a =
      StartLevel({ugtest::Step(2, 3, 600), ugtest::Step(3, -1, -1, -1, ug::GDLEType::WAVE_Standard)});
  AvatarTestSpot* first = SpotAt(8, 17);
  ASSERT_TRUE(a.GotoTowerPlacement(first));
  ASSERT_GT(WalkUntilArrived(a), 0);
  EXPECT_FALSE(runner->IsManaRegenActive());
  EXPECT_EQ(a.GetCummulativeDistanceTravelled(), 0.0f);

  for (int i = 0; i < 700 && !runner->IsManaRegenActive(); ++i) {
    Frames(1);
  }
  ASSERT_TRUE(runner->IsManaRegenActive());
  AvatarTestSpot* spot = SpotAt(4, 12);
  const Vector3 from = a.transform().position();
  ASSERT_TRUE(a.GotoTowerPlacement(spot));
  EXPECT_EQ(a.GetCurrentTowerPlacement(), spot);
  EXPECT_TRUE(runner->IsDestinationIndicatorOn());
  ASSERT_GT(WalkUntilArrived(a), 0);
  ASSERT_EQ(arrivals.back(), spot);
  EXPECT_FALSE(runner->IsDestinationIndicatorOn());
  EXPECT_LT(engine::Vec3::Distance(a.transform().position(), spot->pos), 0.02f);
  const float walked = a.GetCummulativeDistanceTravelled();
  EXPECT_GT(walked, engine::Vec3::Distance(from, spot->pos));
  EXPECT_LT(walked, a.Agent().GetTotalDistance() * 1.3f);
}

TEST_F(AvatarLevelTest, CrossesTheSeamRatherThanGoingRoundTheTrunk) {
  UseTestWaves();
  ug::PlayerAvatarController& a = StartLevel({ugtest::Step(2, -1, -1, -1, ug::GDLEType::WAVE_Standard)});
  AvatarTestSpot* spot = SpotAt(0, 18);  // one column away across the seam
  runner->SetManaRegenActive(true);
  ASSERT_TRUE(a.GotoTowerPlacement(spot));
  ASSERT_GT(WalkUntilArrived(a), 0);
  EXPECT_LT(engine::Vec3::Distance(a.transform().position(), spot->pos), 0.02f);
  const float column = 2.0f * engine::Mathf::PI / Cols;
  EXPECT_LT(a.GetCummulativeDistanceTravelled(), 2.0f * column);
}

TEST_F(AvatarLevelTest, OrdersSheCannotOrNeedNotFollowLeaveHerStopped) {
  ug::PlayerAvatarController& a = StartLevel();
  // A blocked ring of the trunk cuts the top from the bottom.
  for (int c = 0; c < Cols; ++c) {
    grid.Node(Vector2(c, 10))->nodeType = ug::NodeType_NBLOCK;
  }
  const Vector3 start = a.transform().position();
  AvatarTestSpot* unreachable = SpotAt(3, 4);
  EXPECT_FALSE(a.GotoTowerPlacement(unreachable));
  EXPECT_FALSE(a.IsMoving());
  EXPECT_FALSE(runner->IsDestinationIndicatorOn());
  Frames(30);
  EXPECT_EQ(a.transform().position(), start);
  EXPECT_TRUE(arrivals.empty());

  // At a spot, the order to that same spot is refused and shows no marker.
  AvatarTestSpot* here = SpotAt(7, 16);
  ASSERT_TRUE(a.GotoTowerPlacement(here));
  ASSERT_GT(WalkUntilArrived(a), 0);
  a.Agent().position = here->pos;  // exactly on it
  EXPECT_FALSE(a.GotoTowerPlacement(here));
  EXPECT_FALSE(runner->IsDestinationIndicatorOn());
  EXPECT_FALSE(a.GotoTowerPlacement(nullptr));
}

// A creature touching her body slows her; one merely inside her range sphere does not.
TEST_F(AvatarLevelTest, CreatureTouchingHerSlowsHerButOneInHerRangeDoesNot) {
  auto walkFrames = [this](const char* creatureTag, float sideOffset, bool trigger) {
    ug::PlayerAvatarController& a = StartLevel();
    AvatarTestSpot* spot = SpotAt(9, 12);  // straight down her column
    engine::GameObject* creature = nullptr;
    if (creatureTag) {
      // On her column's nodes, lifted to her waist, or `sideOffset` along the bark.
      const Vector3 p = grid.Node(Vector2(9, 15))->position;
      const Vector3 n = grid.Node(Vector2(9, 15))->normal;
      creature = engine::GameObject::Create("Creature");
      creature->SetTag(creatureTag);
      creature->SetLayer(9);
      creature->transform().SetPosition(p + n * 0.3f + sideOffset * engine::Vec3::Cross(n, engine::Vec3::Up));
      auto* s = creature->AddComponent<engine::SphereCollider>();
      s->SetRadius(0.3f);
      s->isTrigger = trigger;
    }
    EXPECT_TRUE(a.GotoTowerPlacement(spot));
    const int frames = WalkUntilArrived(a);
    EXPECT_GT(frames, 0);
    // Tear the level down for the next walk.
    world.Destroy(&runner->gameObject());
    if (creature) {
      world.Destroy(creature);
    }
    Frames(1);
    return frames;
  };
  const int free = walkFrames(nullptr, 0, false);
  EXPECT_GT(walkFrames("Enemy", 0, false), free + 20);  // solid creature on her path
  EXPECT_GT(walkFrames("Enemy", 0, true), free + 20);   // trigger creature on her path
  // Walks that start at another phase of the fixed step may take a frame more or less.
  EXPECT_NEAR(walkFrames("Untagged", 0, false), free, 1);  // not a creature
  EXPECT_NEAR(walkFrames("Enemy", 1.0f, true), free, 1);   // in her range, not touching her
  EXPECT_NEAR(walkFrames("Enemy", -1.0f, false), free, 1);
}

TEST_F(AvatarLevelTest, SpotsInHerRangeArePoweredAndUnpoweredAsSheMoves) {
  ug::PlayerAvatarController& a = StartLevel();
  AvatarTestSpot* nearStart = SpotAt(8, 18);
  AvatarTestSpot* far = SpotAt(4, 8);
  AvatarTestSpot* destination = SpotAt(4, 9);
  Frames(2);
  EXPECT_TRUE(nearStart->power);
  EXPECT_FALSE(far->power);
  EXPECT_TRUE(a.AvatarRange->IsTowerPlacementInList(nearStart));

  // A spot's touch collider switched off (as the spot she is sent to does) has not left her range.
  nearStart->touch->SetEnabled(false);
  Frames(2);
  EXPECT_TRUE(nearStart->power);
  nearStart->touch->SetEnabled(true);

  // Her destination takes no taps while she is sent there; standing on it, she powers it.
  destination->touch->SetEnabled(false);
  ASSERT_TRUE(a.GotoTowerPlacement(destination));
  ASSERT_GT(WalkUntilArrived(a), 0);
  EXPECT_TRUE(destination->power);
  EXPECT_TRUE(a.IsTowerPlacementInList(destination));
  Frames(2);
  EXPECT_FALSE(nearStart->power);
  EXPECT_FALSE(a.AvatarRange->IsTowerPlacementInList(nearStart));
  EXPECT_TRUE(far->power);
  EXPECT_TRUE(destination->power);
  EXPECT_EQ(nearStart->powerChanges, 2);
  EXPECT_FALSE(a.IsTowerPlacementInList(nearStart));  // what a finished build asks
  EXPECT_TRUE(a.IsTowerPlacementInList(far));

  // Reset forgets the list but leaves the power-ups; IsWithinRange lists without powering.
  a.AvatarRange->Reset();
  EXPECT_FALSE(a.AvatarRange->IsTowerPlacementInList(far));
  EXPECT_TRUE(far->power);
  EXPECT_TRUE(a.AvatarRange->IsWithinRange(far));
  EXPECT_TRUE(a.AvatarRange->IsTowerPlacementInList(far));
  EXPECT_FALSE(a.AvatarRange->IsWithinRange(nearStart));
  EXPECT_EQ(far->powerChanges, 1);
}

TEST_F(AvatarLevelTest, RingFadesInWhileWalkingAndOutWhileStanding) {
  ug::PlayerAvatarController& a = StartLevel();
  ASSERT_NE(a.rangeRenderer, nullptr);
  ASSERT_NE(a.rangeMaterial, nullptr);
  EXPECT_FALSE(a.rangeRenderer->enabled());
  EXPECT_EQ(a.RangeIntensity(), 0.0f);
  ASSERT_TRUE(a.GotoTowerPlacement(SpotAt(2, 3)));  // a long walk
  Frames(60);                                       // 1 s: 50 steps of 0.02 at 0.5 per second
  EXPECT_NEAR(a.RangeIntensity(), 0.5f, 1e-4f);
  EXPECT_TRUE(a.rangeRenderer->enabled());
  EXPECT_FLOAT_EQ(a.rangeMaterial->GetFloat(engine::Shader::PropertyToID("_RangeVisibilty")),
                  a.RangeIntensity());
  a.Agent().StopMovement();
  Frames(60);  // 1 s standing at 0.2 per second
  EXPECT_NEAR(a.RangeIntensity(), 0.3f, 1e-4f);
  Frames(120);
  EXPECT_EQ(a.RangeIntensity(), 0.0f);
  EXPECT_FALSE(a.rangeRenderer->enabled());
  // Sitting at 0 the ring is left alone (only a change of the value touches it).
  a.rangeRenderer->SetEnabled(true);
  Frames(30);
  EXPECT_TRUE(a.rangeRenderer->enabled());
}

TEST(PlayerAvatarRange, SetRangeAddsOnlyAPositiveBonusToTheBase) {
  engine::World world;
  world.MakeCurrent();
  engine::GameObject* go = world.CreateGameObject("Range");
  auto* range = go->AddComponent<ug::PlayerAvatarRange>();
  const struct { float bonus, scale; } cases[] = {{-0.5f, 1.2f}, {0.0f, 1.2f}, {0.3f, 1.5f}};
  for (const auto& c : cases) {
    range->SetRange(c.bonus);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, c.scale) << c.bonus;
    EXPECT_FLOAT_EQ(go->transform().localScale().z, c.scale) << c.bonus;
  }
}

TEST_F(AvatarLevelTest, LanternsKeepTheSpacingOfTheEquippedCountWhenOneCannotBeMade) {
  ug::PlayerAvatarController& a = StartLevel();
  std::unique_ptr<ug::GDManager> gd = ug::GDManager::Create();
  ASSERT_NE(gd, nullptr);
  ug::GDLanternItem l1, l2;
  l1.Id = 50000101;
  l2.Id = 50010101;
  gd->dLantern[l1.Id] = &l1;
  gd->dLantern[l2.Id] = &l2;
  host.gd = gd.get();
  // Three equipped; the middle one has no record.
  a.CreateLanterns({l1.Id, 77, l2.Id, -1, -1}, 3);
  ASSERT_EQ(a.Lanterns().size(), 2u);
  const float r = ug::PlayerAvatarController::LanternCircleRadius;
  const float a120 = 2.0f * engine::Mathf::PI / 3.0f;
  EXPECT_LT(engine::Vec3::Distance(a.Lanterns()[0]->circularDistance, Vector3(0, 0, r)), 1e-6f);
  EXPECT_LT(engine::Vec3::Distance(a.Lanterns()[1]->circularDistance,
                                   Vector3(r * std::sin(a120), 0, r * std::cos(a120))),
            1e-6f);
  EXPECT_EQ(a.Lanterns()[0]->followTranform, a.LanternTrackingTrans);
  // Made beside her, hidden and shown with her.
  EXPECT_EQ(a.Lanterns()[0]->gameObject().parent(), a.gameObject().parent());
  a.HideFromScene();
  EXPECT_FALSE(a.Lanterns()[1]->gameObject().activeSelf());
  a.ShowOnScene();
  EXPECT_TRUE(a.Lanterns()[1]->gameObject().activeSelf());
  host.gd = nullptr;
}

}  // namespace
