#pragma once
// A level runner with a straight test path and creatures built by the game's own
// creature builders. Creatures are stepped directly on the fixed step, so a test
// controls every step; the runner supplies mana, trunk health and the mechanic
// random numbers.
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/creatures/CreatureAnim.h"
#include "game/creatures/CreatureBase.h"
#include "game/creatures/CreatureETaro.h"
#include "game/creatures/CreaturePrefabs.h"
#include "game/data/GDTypes.h"
#include "game/level/LE_WaveBase.h"
#include "game/level/LE_WaveStandard.h"
#include "game/player/LevelStatusInfo.h"
#include "game/splines/VNTLinearSplineW.h"
#include "tests/game/level/LevelRunnerFixture.h"

namespace ugtest {

constexpr float Step02 = 0.02f;

// A straight path from the origin along +z, `length` long, 1 wide, up +y.
inline ug::Vantor::VNTLinearSplineW StraightPath(float length, int segments = 4) {
  ug::Vantor::VNTLinearSplineW s;
  const float seg = length / static_cast<float>(segments);
  for (int i = 0; i <= segments; ++i) {
    ug::Vantor::VNTLinearSplineWCP cp;
    const float z = seg * static_cast<float>(i);
    cp.Position = engine::Vector3(0.0f, 1.0f, z);
    cp.Normal = engine::Vector3(0.0f, 1.0f, 0.0f);
    cp.Tangent = engine::Vector3(0.0f, 0.0f, 1.0f);
    cp.Width = 1.0f;
    cp.PositionL = engine::Vector3(-0.5f, 1.0f, z);
    cp.PositionR = engine::Vector3(0.5f, 1.0f, z);
    cp.StartLength = z;
    cp.LocalLength = i < segments ? seg : 0.0f;
    s.CPList.push_back(cp);
  }
  s.SetInternalData(length, seg);
  return s;
}

inline ug::GDCreatureItem CreatureRecord(float hp = 100, float speed = 1,
                                         ug::CreatureAbility ability = ug::CreatureAbility::None,
                                         float value = 0) {
  ug::GDCreatureItem c;
  c.Id = 3000101;
  c.HP = hp;
  c.Speed = speed;
  c.Damage = 2;
  c.Points = 7;
  c.SpiritMana = 5;
  c.DirectHitMultiplier = 1;
  c.AreaHitMultiplier = 1;
  c.ElectroHitMultiplier = 1;
  c.SlowMultiplier = 1;
  c.PoisonMultiplier = 1;
  c.ShockMultiplier = 1;
  c.ImpactForceMultiplier = 1;
  c.HitDurationLite = 0.5f;
  c.HitDurationHard = 1.0f;
  c.Ability1 = static_cast<int32_t>(ability);
  c.Ability1Value = value;
  c.PrefabKey = "CreatureBeetle";
  return c;
}

inline ug::GDTowerItem Tower(float damage, int32_t bulletKind = 0, float splash = 0) {
  ug::GDTowerItem t;
  t.Id = 1000101;
  t.Level = 1;
  t.Damage = damage;
  t.Splash = splash;
  t.BoostMultiplier = 2;
  t.BulletVisualId = bulletKind;
  return t;
}

class CreatureTest : public LevelRunnerTest {
 protected:
  void SetUp() override {
    LevelRunnerTest::SetUp();
    path = StraightPath(4.0f);
    // A script that keeps running, so the level never ends under the test.
    Build({LevelStart().Next(2).ManaRegen(0).Seed("creatures"), Step(2, -1, -1)});
    Frames(1);  // the runner sets itself up
    waveRecord = Record(50, -1, ug::GDLEType::WAVE_Standard);
    wave = std::make_unique<ug::LE_WaveBase>(waveRecord);
    wave->SetRunner(runner);
  }

  // A new creature from the builder of `key`, initialised and walking.
  ug::CreatureBase* Spawn(const ug::GDCreatureItem& data, const std::string& key = "CreatureBeetle",
                          bool withWave = true) {
    engine::GameObject* go = ug::BuildCreature(key, nullptr);
    auto* cb = go->GetComponent<ug::CreatureBase>();
    cb->SetRunner(runner);
    cb->InitialiseForWave(data, withWave ? wave.get() : nullptr, &path);
    cb->Go();
    return cb;
  }
  static void Steps(ug::CreatureBase* cb, int n) {
    for (int i = 0; i < n; ++i) {
      cb->StepCreature(Step02);
    }
  }
  // Steps until the state changes from `from` (at most `limit` steps); returns the count.
  static int StepsWhile(ug::CreatureBase* cb, ug::CreatureState from, int limit = 10000) {
    int n = 0;
    while (cb->GetState() == from && n < limit) {
      cb->StepCreature(Step02);
      ++n;
    }
    return n;
  }
  float Mana() const { return runner->SpiritMana(); }

  ug::Vantor::VNTLinearSplineW path;
  ug::GDLEItem waveRecord;
  std::unique_ptr<ug::LE_WaveBase> wave;
};

}  // namespace ugtest
