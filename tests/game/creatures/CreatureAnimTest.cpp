// The animation driver, the creature builders, the path walker, and repeatable
// creature positions for a seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/app/FrameLoop.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "game/creatures/CreaturePathWalker.h"
#include "game/creatures/RandomDirectionChange.h"
#include "game/fx/GroveArt.h"
#include "game/fx/LevelArt.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEPrefabs.h"
#include "game/splines/VNTLinearSpline.h"
#include "tests/game/creatures/CreatureFixture.h"

namespace ugtest {
namespace {

using ug::AnimState;

class CreatureAnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // `BuildCreature` is passed no world, so the one to build in must be made current first.
    world.MakeCurrent();
    go = ug::BuildCreature("CreatureBeetle", nullptr);
    // The creature has to be active before `Reset`, because an inactive one does not pass its
    // values on to the animator.
    go->SetActive(true);
    anim = go->GetComponent<ug::CreatureAnim>();
    animator = go->GetComponent<engine::Animator>();
    anim->Reset();
  }
  // Reads the value that reached the animator, not the field kept by `CreatureAnim`, so the tests
  // see what was really sent.
  float Param(const char* name) const { return animator->GetFloat(name); }

  engine::World world;
  engine::GameObject* go = nullptr;
  ug::CreatureAnim* anim = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(CreatureAnimTest, LightHitDoesNotRestartAndHeavyHitTakesOver) {
  anim->HitLight();
  EXPECT_FLOAT_EQ(Param("WalkSpeed"), anim->HitLightWalkSpeed);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(anim->hitLayerIdx), anim->HitLightAnimWeight);
  // The light hit lasts 0.5 s by default, so 0.2 s into it the ratio is 0.2 / 0.5 = 0.4.
  anim->StepFrame(0.2f);
  EXPECT_FLOAT_EQ(Param("HitLightRatio"), 0.4f);
  anim->HitLight();  // same state: the flinch goes on
  EXPECT_FLOAT_EQ(anim->timer, 0.2f);

  // A heavy hit is a different state, so it does interrupt the light one: the light ratio is
  // cleared, the walk stops and the hit layer gets full weight.
  anim->HitHeavy();
  EXPECT_FLOAT_EQ(Param("HitLightRatio"), 0);
  EXPECT_FLOAT_EQ(Param("WalkSpeed"), 0);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(anim->hitLayerIdx), 1);
  // The default heavy hit lasts 1 s, so half a second gives a ratio of 0.5. The next 0.6 s brings
  // the total to 1.1 s, which ends the hit and clears its ratio.
  anim->StepFrame(0.5f);
  EXPECT_FLOAT_EQ(anim->GetHitRatio(false), 0.5f);
  anim->StepFrame(0.6f);  // past the heavy duration: walking at speed 1
  EXPECT_EQ(anim->GetAnimState(), AnimState::Walking);
  EXPECT_FLOAT_EQ(Param("WalkSpeed"), 1);
  EXPECT_FLOAT_EQ(Param("HitHeavyRatio"), 0);
}

TEST_F(CreatureAnimTest, WalkingSpeedChangesOnlyThroughTheSpeedOnlyCall) {
  anim->Walking(0.3f);  // already walking: unchanged
  EXPECT_FLOAT_EQ(Param("WalkSpeed"), 1);
  anim->IfWalkingSetAnimSpeedOnly(0.3f);
  EXPECT_FLOAT_EQ(Param("WalkSpeed"), 0.3f);
  anim->Falling();
  EXPECT_FLOAT_EQ(Param("WalkSpeed"), 0.5f);
  // The creature is falling now, so the call must be ignored; 2 differs from the falling speed of
  // 0.5, so a change would show.
  anim->IfWalkingSetAnimSpeedOnly(2);
  EXPECT_FLOAT_EQ(Param("WalkSpeed"), 0.5f);
  anim->Shocking();
  EXPECT_FLOAT_EQ(Param("WalkSpeed"), 0);
}

TEST_F(CreatureAnimTest, InactiveCreatureKeepsTheStateButNotTheController) {
  go->SetActive(false);
  anim->HitHeavy();
  // The state is recorded even while the creature is inactive, but the animator keeps what `Reset`
  // gave it in `SetUp`: walk speed 1 and no hit layer. Code that reads only the animator would
  // miss the hit.
  EXPECT_EQ(anim->GetAnimState(), AnimState::HitHeavy);
  EXPECT_FLOAT_EQ(Param("WalkSpeed"), 1);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(anim->hitLayerIdx), 0);
}

TEST_F(CreatureAnimTest, TimingsComeFromTheRecord) {
  ug::GDCreatureItem rec;
  rec.HitDurationLite = 0.25f;
  rec.HitDurationHard = 2;
  anim->InitFromData(rec);
  // Playback speed is the inverse of the duration, 1 / 0.25 = 4 and 1 / 2 = 0.5, so that one pass
  // of a clip fills the time given by the record.
  EXPECT_FLOAT_EQ(anim->hitLightAnimSpeed, 4);
  EXPECT_FLOAT_EQ(anim->hitHeavyAnimSpeed, 0.5f);
  anim->HitLight();
  EXPECT_FLOAT_EQ(Param("HitSpeed"), 4);
}

// ---------------------------------------------------------------- builders

TEST(CreaturePrefabsTest, EveryCreatureKeyOfTheCatalogueBuildsAWorkingCreature) {
  engine::World world;
  world.MakeCurrent();
  // The game's own catalogue is read rather than a test copy, so a creature key added there
  // without a registered builder fails here.
  std::ifstream file(UG_SOURCE_DIR "/content/catalogues/GDAPrefab.json");
  ASSERT_TRUE(file.good());
  const nlohmann::json catalogue = nlohmann::json::parse(file);
  ug::LELocalHost host;
  ug::LEPrefabs prefabs;
  ug::RegisterCreaturePrefabs(prefabs, host);
  int creatures = 0, props = 0;
  for (const auto& entry : catalogue.at("AssetList")) {
    struct {
      std::string key, tag;
    } asset{entry.at("key").get<std::string>(), entry.at("tag").get<std::string>()};
    if (asset.tag != "Creature" && asset.tag != "CreatureProp") {
      continue;
    }
    // Fatal checks are used where the next lines call through the result; the rest are ordinary
    // expectations, so one bad key can report several faults with its name.
    ASSERT_TRUE(prefabs.Has(asset.key)) << asset.key;
    engine::GameObject* go = prefabs.Create(asset.key, nullptr);
    ASSERT_NE(go, nullptr) << asset.key;
    EXPECT_FALSE(go->activeSelf()) << asset.key;  // pooled: shown by its wave
    // A prop only has to be built and hidden; the parts checked below belong to walking creatures.
    if (asset.tag == "CreatureProp") {
      ++props;
      continue;
    }
    ++creatures;
    auto* cb = go->GetComponent<ug::CreatureBase>();
    ASSERT_NE(cb, nullptr) << asset.key;
    EXPECT_EQ(go->layer(), ug::CreatureLayer::Creature);
    EXPECT_EQ(go->tag(), "Enemy");
    ASSERT_NE(cb->theCollider, nullptr);
    ASSERT_NE(cb->theRigidBody, nullptr);
    // While it walks, a creature is placed by the path code and not by physics, so its body must
    // start out kinematic.
    EXPECT_TRUE(cb->theRigidBody->isKinematic);
    EXPECT_NE(cb->audioSource, nullptr);
    EXPECT_NE(cb->healthBarRender, nullptr);
    ASSERT_NE(cb->theCreatureAnim, nullptr);
    // A negative index would mean that the animator has no hit layer to blend in.
    EXPECT_GE(cb->theCreatureAnim->hitLayerIdx, 0);
    auto* animator = go->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // These are the names the animation driver writes to; each must exist in the controller of
    // every creature model.
    for (const char* p : {"WalkSpeed", "HitSpeed", "HitLightRatio", "HitHeavyRatio"}) {
      EXPECT_TRUE(animator->HasParameter(engine::Animator::StringToHash(p))) << asset.key << " " << p;
    }
    // Checks both directions: the boss key gives the boss class, and no other key does.
    EXPECT_EQ(dynamic_cast<ug::CreatureETaro*>(cb) != nullptr, asset.key == "CreatureETaro");
    // Found by a blast on the creature layer.
    EXPECT_EQ(ug::CombatCreature::FromCollider(*cb->theCollider), cb);
  }
  // Exact totals also catch a loop that matched no entries at all. They have to be changed
  // whenever the catalogue gains or loses a creature or prop.
  EXPECT_EQ(creatures, 10);
  EXPECT_EQ(props, 3);
}

TEST_F(CreatureTest, WithArtTheModelIsDressedForTheRecordsElement) {
  auto art = ug::GroveArt::Load(std::filesystem::path(UG_SOURCE_DIR) / "content/art/models.json");
  ASSERT_TRUE(art);
  // `LevelArt` is handed a pointer to this local, which is why it is set back to null on the last
  // line, before `art` goes out of scope.
  ug::LevelArt::Use(&*art);
  ug::GDCreatureItem rec = CreatureRecord();
  rec.ElementalType = static_cast<int32_t>(ug::ElementalType::Fire);
  ug::CreatureBase* cb = Spawn(rec, "CreatureAnt");
  ASSERT_EQ(cb->CreatureVariant.RendererList.size(), 1u);
  auto* renderer = dynamic_cast<engine::MeshRenderer*>(cb->CreatureVariant.RendererList.front());
  ASSERT_NE(renderer, nullptr);
  // Kept to compare by identity: after a change to water and back to fire, the renderer must hold
  // this very mesh again and not an equal new one.
  const auto fire = renderer->mesh;
  rec.ElementalType = static_cast<int32_t>(ug::ElementalType::Water);
  cb->InitialiseForWave(rec, wave.get(), &path);
  EXPECT_NE(renderer->mesh, fire);
  rec.ElementalType = static_cast<int32_t>(ug::ElementalType::Fire);
  cb->InitialiseForWave(rec, wave.get(), &path);
  EXPECT_EQ(renderer->mesh, fire);  // built once, at load
  ug::LevelArt::Use(nullptr);
}

TEST(CreaturePrefabsTest, ACopyLinksToItsOwnParts) {
  engine::World world;
  world.MakeCurrent();
  // One ordinary creature and the boss, whose class has an extra link to its blob emitter.
  for (const char* key : {"CreatureBeetle", "CreatureETaro"}) {
    engine::GameObject* source = ug::BuildCreature(key, nullptr);
    engine::GameObject* copy = engine::Instantiate(*source);
    auto* cb = copy->GetComponent<ug::CreatureBase>();
    ASSERT_NE(cb, nullptr);
    // Each link must lead into the copy. One that still pointed at the source would make the copy
    // move, scale or hide the parts of another creature.
    EXPECT_EQ(&cb->theCollider->gameObject(), copy);
    EXPECT_EQ(&cb->theCreatureAnim->gameObject(), copy);
    EXPECT_EQ(cb->healthBarObject->parent(), copy);
    EXPECT_EQ(cb->ShockScaleTarget->parent(), copy);
    // The model scaler hangs below the shock target, so the shock wobble and the size of the look
    // variant multiply instead of overwriting each other.
    EXPECT_EQ(cb->CreatureVariant.ObjectScaler->parent(), cb->ShockScaleTarget);
    if (auto* boss = dynamic_cast<ug::CreatureETaro*>(cb)) {
      EXPECT_EQ(boss->SplashBlob->gameObject().parent(), copy);
    }
  }
}

// ---------------------------------------------------------------- path walker

struct Listener : ug::CreaturePathWalkerListener {
  // A counter rather than a flag, so that a second notification would be noticed.
  int calls = 0;
  void NotifyCameraFollowCompleted() override { ++calls; }
};

TEST(CreaturePathWalkerTest, WalksThePathRevealsItAndNotifiesOnce) {
  engine::World world;
  world.MakeCurrent();
  ug::Vantor::VNTLinearSplineW creaturePath = StraightPath(4.0f);
  ug::Vantor::VNTLinearSpline cameraPath;
  for (int i = 0; i <= 2; ++i) {
    ug::Vantor::VNTLinearSplineCP cp;
    cp.Position = engine::Vector3(5, 1, i * 1.0f);
    cp.StartLength = static_cast<float>(i);
    // `LocalLength` is the distance to the next point, hence zero for the last one. `StartLength`
    // adds these up: 0, 1, 2, which matches the total of 2 given to `SetInternalData`.
    cp.LocalLength = i < 2 ? 1.0f : 0.0f;
    cameraPath.CPList.push_back(cp);
  }
  cameraPath.SetInternalData(2.0f, 1.0f);

  engine::GameObject* go = world.CreateGameObject("Walker");
  auto* walker = go->AddComponent<ug::CreaturePathWalker>();
  walker->VirtualCamera = world.CreateGameObject("Rig");
  // Hidden first, so that the check after `StartMove` proves the walker turned the camera on
  // itself.
  walker->VirtualCamera->SetActive(false);
  engine::Material line;
  Listener listener;
  walker->Set(&creaturePath, &cameraPath, 2.0f, &listener, &line);
  EXPECT_FALSE(walker->isMoving);  // idle until asked
  walker->StartMove();
  EXPECT_TRUE(walker->VirtualCamera->activeSelf());

  float lastReveal = 0;
  int frames = 0;
  // The frame limit, about 33 s of walking, makes a walker that never arrives fail on `isMoving`
  // below instead of hanging the test run.
  while (walker->isMoving && frames < 2000) {
    walker->StepFrame(1.0f / 60.0f);
    ++frames;
    const float reveal = line.GetFloat(engine::Shader::PropertyToID("_Reveal"));
    // The line may pause but must not be hidden again, so each value is compared with the one
    // before.
    ASSERT_GE(reveal, lastReveal);
    lastReveal = reveal;
  }
  EXPECT_FALSE(walker->isMoving);
  EXPECT_EQ(listener.calls, 1);
  EXPECT_FALSE(walker->VirtualCamera->activeSelf());
  EXPECT_GT(lastReveal, 0.95f);
  // Slower at both ends: over 2 units at 2 x 0.5 it takes more than 2 s.
  EXPECT_GT(frames, 120);
}

TEST(RandomDirectionChangeTest, TurnsWithinItsRangeUntilDestroyed) {
  engine::World world;
  world.MakeCurrent();
  engine::FrameLoop loop{world};
  engine::GameObject* go = world.CreateGameObject("Spinner");
  auto* turn = go->AddComponent<ug::RandomDirectionChange>();
  // Both limits have y at zero, which keeps every turn level; x and z stay positive, so the result
  // always points into one quarter of the plane.
  turn->minDir = engine::Vector3(0.5f, 0.0f, 0.5f);
  turn->maxDir = engine::Vector3(1.0f, 0.0f, 1.0f);
  turn->delayRange = 0.2f;
  std::vector<engine::Vector3> seen;
  for (int i = 0; i < 30; ++i) {
    loop.RunFrames(1);
    const engine::Vector3 f = go->transform().forward();
    // Most frames may repeat the last direction, so a new one is stored only when it differs by
    // more than rounding.
    if (seen.empty() || glm::length(f - seen.back()) > 1e-4f) {
      seen.push_back(f);
    }
  }
  EXPECT_TRUE(turn->isRunning);
  EXPECT_GT(seen.size(), 3u);
  for (const engine::Vector3& f : seen) {
    if (seen.front() == f && f == engine::Vector3(0, 0, 1)) {
      continue;  // before the first turn
    }
    // The smallest part a direction in this range can have after normalising is 0.5 / sqrt(0.25 +
    // 1), about 0.45, so 0.3 leaves some margin.
    EXPECT_GT(f.x, 0.3f);
    EXPECT_GT(f.z, 0.3f);
    EXPECT_NEAR(f.y, 0, 1e-4f);
  }
  engine::Destroy(turn);
  // One frame is run after the destroy request so that the removal has taken effect before the
  // direction is sampled; after that it must stay exactly the same.
  loop.RunFrames(1);
  const engine::Vector3 f = go->transform().forward();
  loop.RunFrames(30);
  EXPECT_EQ(go->transform().forward(), f);
}

// ---------------------------------------------------------------- determinism

class CreatureSeedTest : public CreatureTest {
 protected:
  // Three creatures with abilities that draw random numbers, hit by blasts; the
  // positions after a while.
  std::vector<engine::Vector3> Run() {
    // The order of these three matters, since each spawn draws random numbers. A braced list is
    // evaluated from left to right, so both runs draw them in the same order.
    std::vector<ug::CreatureBase*> list = {
        Spawn(CreatureRecord(500, 0.5f, ug::CreatureAbility::RandomSpeedBoost, 2)),
        Spawn(CreatureRecord(500, 0.4f, ug::CreatureAbility::ChargeNDash, 2.5f)),
        Spawn(CreatureRecord(500, 0.3f, ug::CreatureAbility::SpeedBoostOnSplash, 1)),
    };
    for (int i = 0; i < 300; ++i) {
      for (ug::CreatureBase* cb : list) {
        cb->StepCreature(Step02);
        // Blasts land on steps 0, 40, 80 and so on up to 280, eight per creature, so the abilities
        // set off by splash hits draw numbers during the run as well.
        if (i % 40 == 0) {
          cb->TakeSplashDamage(Tower(5, 1, 1), 0.5f, false, false, engine::Vector3(1, 0, 1), true);
        }
      }
    }
    std::vector<engine::Vector3> out;
    for (ug::CreatureBase* cb : list) {
      out.push_back(cb->Position());
    }
    return out;
  }
};

TEST_F(CreatureSeedTest, SameSeedGivesTheSamePositions) {
  const std::vector<engine::Vector3> first = Run();
  // Initialising the level again with the same seed text restarts the random sequence; without it
  // the second run would carry on where the first stopped.
  runner->InitLevel(10, 10, 20, 0, "creatures", false);
  const std::vector<engine::Vector3> again = Run();
  // Compared exactly, without a tolerance: the replay must repeat every draw and every sum in the
  // same order.
  EXPECT_EQ(first, again);
  runner->InitLevel(10, 10, 20, 0, "another seed", false);
  // Guards against a pass for the wrong reason: if the seed had no effect, the comparison above
  // would hold as well.
  EXPECT_NE(first, Run());
}

}  // namespace
}  // namespace ugtest
