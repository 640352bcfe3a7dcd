/*
 * Lets wave events release creatures that do nothing by themselves, so a test decides when each
 * one wins, loses or finishes. SetUp fills the creature table and registers the prefab builders,
 * BuildWithPool creates the runner with its pool and display, and the record helpers at the end
 * script the waves. Each release is written to a shared log, while the creatures themselves are
 * reached through the pool. Tests that use the pool or the display must call BuildWithPool rather
 * than Build.
 */
#pragma once
// A level runner with a creature pool of stand-in creatures, a wave progress display
// and a small creature table: kinds A (id 101) and B (id 201) and C (id 301), built
// by the prefab keys "TestCreatureA", "TestCreatureB" and "TestCreatureC".
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/creatures/CreatureBase.h"
#include "game/data/GDManager.h"
#include "game/hud/HUD_WaveProgressGroup2.h"
#include "game/creatures/LEManagerPool.h"
#include "game/level/LEPrefabs.h"
#include "game/level/LE_WaveBase.h"
#include "tests/game/level/LevelRunnerFixture.h"

namespace ugtest {

constexpr int32_t KindA = 101, KindB = 201, KindC = 301;

// A creature that only records how its wave released it; it stays where it is until
// the test makes it win or lose.
class StandInCreature : public ug::CreatureBase {
 public:
  // What was known at the moment of release. The wave's timer and the frame number let a test
  // check spacing and spot releases that share a frame; the flag tells which of the two
  // initialisers was called.
  struct Release {
    int32_t creatureId;
    float waveTime;
    int64_t frame;
    bool random;
    float speed;
    float offset;
  };
  static std::vector<Release>& Releases() {
    static std::vector<Release> list;
    return list;
  }

  void InitialiseForWave(const ug::GDCreatureItem& data, ug::LE_WaveBase* wave,
                         const ug::Vantor::VNTLinearSplineW*) override {
    Take(data, wave);
    // A plain release has no variation to report, so it logs a neutral speed of 1 and offset of 0.
    Releases().push_back({data.Id, wave->GetTotalWaveTimer(), engine::Time::frameCount(), false, 1, 0});
  }
  void InitialiseForWaveRandom(const ug::GDCreatureItem& data, ug::LE_WaveBase* wave,
                               const ug::Vantor::VNTLinearSplineW*, float speed, float offset) override {
    Take(data, wave);
    Releases().push_back(
        {data.Id, wave->GetTotalWaveTimer(), engine::Time::frameCount(), true, speed, offset});
  }
  // Both updates are empty so that no base class behaviour moves the creature or ends its run
  // between the test's own calls.
  void FixedUpdate() override {}
  void Update() override {}

  // The wave's callbacks as a real creature makes them.
  void Win() { GetWave()->CreatureWin(this); }
  // The wave is set by Take, so these callbacks are for creatures that have already been released.
  void Lose() { GetWave()->CreatureLose(this); }
  void Finish() { GetWave()->CreatureAnimFinished(this); }

 private:
  void Take(const ug::GDCreatureItem& data, ug::LE_WaveBase* wave) {
    theData = data;
    hasData = true;
    theWave = wave;
  }
};

class WaveTest : public LevelRunnerTest {
 protected:
  void SetUp() override {
    LevelRunnerTest::SetUp();
    StandInCreature::Releases().clear();
    // Assignment alone would create the new manager before destroying the old one; resetting first
    // means two never exist side by side.
    gd.reset();
    gd = ug::GDManager::Create();
    ASSERT_NE(gd, nullptr);
    // HP and points differ between the kinds, so a sum shows what went into it: one A and one B
    // add up to 30 HP and 8 points.
    creatures = {Creature(KindA, "TestCreatureA", 10, 3), Creature(KindB, "TestCreatureB", 20, 5),
                 Creature(KindC, "TestCreatureC", 40, 7)};
    // The table keeps addresses of the vector's elements, so the vector must not grow or be
    // refilled while the manager is in use.
    for (const ug::GDCreatureItem& c : creatures) gd->dCreature[c.Id] = &c;
    host.gd = gd.get();
    for (const char* key : {"TestCreatureA", "TestCreatureB", "TestCreatureC"}) {
      session.Prefabs().Register(key, [](engine::GameObject* parent) {
        engine::GameObject* go =
            engine::GameObject::Create("StandIn", parent ? &parent->transform() : nullptr);
        go->AddComponent<StandInCreature>();
        return go;
      });
    }
  }

  void TearDown() override {
    LevelRunnerTest::TearDown();
    // The host drops its pointer before the manager goes. Resetting here also destroys the manager
    // while the creatures it points to still exist; as members, the creatures would be destroyed
    // first.
    host.gd = nullptr;
    gd.reset();
  }

  static ug::GDCreatureItem Creature(int32_t id, const std::string& key, float hp, float points) {
    ug::GDCreatureItem c;
    c.Id = id;
    c.PrefabKey = key;
    c.SpriteKey = "Sprite" + std::to_string(id);
    c.HP = hp;
    c.Points = points;
    c.Damage = 1;
    return c;
  }

  // The runner with a pool child and a wave progress display on its HUD.
  ug::LEManager& BuildWithPool(std::vector<ug::GDLEItem> records) {
    ug::LEManager& r = Build(std::move(records));
    engine::GameObject* poolObject = world.CreateGameObject("Pool", &r.gameObject().transform());
    pool = poolObject->AddComponent<ug::LEManagerPool>();
    // Attached before any frame has run, so the pool is in place when the first wave starts.
    pool->AttachTo(&r);
    waves = hud->gameObject().AddComponent<ug::HUD_WaveProgressGroup2>();
    return r;
  }

  // The released stand-ins in release order.
  std::vector<StandInCreature*> Active() const {
    std::vector<StandInCreature*> out;
    for (ug::CreatureBase* cb : pool->GetActiveCreatures()) out.push_back(static_cast<StandInCreature*>(cb));
    return out;
  }
  // Read from the log, so it still includes creatures that have since left the pool's active list.
  std::vector<int32_t> ReleasedIds() const {
    std::vector<int32_t> ids;
    for (const auto& r : StandInCreature::Releases()) ids.push_back(r.creatureId);
    return ids;
  }
  ug::LE* Event(int32_t id) const { return runner->List().GetLE(id); }
  // Gives null when the event is not a real wave, which includes a TestEvent registered in place
  // of one.
  ug::LE_WaveBase* Wave(int32_t id) const { return dynamic_cast<ug::LE_WaveBase*>(Event(id)); }

  std::unique_ptr<ug::GDManager> gd;
  std::vector<ug::GDCreatureItem> creatures;
  ug::LEManagerPool* pool = nullptr;
  ug::HUD_WaveProgressGroup2* waves = nullptr;
};

// Bonus points are fixed at 0 so they add nothing to a wave's score. The path id is passed as a
// float because the record keeps it among its float fields.
inline ug::GDLEItem StandardWave(int32_t id, int32_t next, std::vector<int32_t> ids, float start,
                                 float interval, float toNext = -1, float path = 0, float intervalVar = 0) {
  ug::GDLEItem r = Record(id, next, ug::GDLEType::WAVE_Standard);
  r.SetIArray(std::move(ids));
  r.SetF(ug::WAVE_Standard::F_StartTime, start);
  r.SetF(ug::WAVE_Standard::F_UnitInterval, interval);
  r.SetF(ug::WAVE_Standard::F_TimeToNextWave, toNext);
  r.SetF(ug::WAVE_Standard::F_BonusPoints, 0);
  r.SetF(ug::WAVE_Standard::F_PathId, path);
  r.SetF(ug::WAVE_Standard::F_UnitIntervalVar, intervalVar);
  return r;
}

// The three variations default to 0, so timing, speed and offset spread only when a test asks for
// it. The creature count is a float field too, like the path id.
inline ug::GDLEItem RandomWave(int32_t id, int32_t next, int32_t kind0, int32_t kind1, float count,
                               float start, float interval, float intervalVar = 0, float toNext = -1,
                               float path = 0, float offsetVar = 0, float speedVar = 0) {
  ug::GDLEItem r = Record(id, next, ug::GDLEType::WAVE_Random1);
  r.SetIArray({kind0, kind1});
  r.SetF(ug::WAVE_Random1::F_StartTime, start);
  r.SetF(ug::WAVE_Random1::F_UnitInterval, interval);
  r.SetF(ug::WAVE_Random1::F_UnitIntervalVar, intervalVar);
  r.SetF(ug::WAVE_Random1::F_SpeedVar, speedVar);
  r.SetF(ug::WAVE_Random1::F_OffsetVar, offsetVar);
  r.SetF(ug::WAVE_Random1::F_CreatureCount, count);
  r.SetF(ug::WAVE_Random1::F_TimeToNextWave, toNext);
  r.SetF(ug::WAVE_Random1::F_BonusPoints, 0);
  r.SetF(ug::WAVE_Random1::F_PathId, path);
  return r;
}

// Only the pause flag is left to the caller; the time to the next event stays at Record's default
// of -1.
inline ug::GDLEItem Announcer(int32_t id, int32_t next, bool pause) {
  ug::GDLEItem r = Record(id, next, ug::GDLEType::WAVE_Announcer);
  r.SetB(ug::WAVE_Announcer::B_Pause, pause);
  r.SetS(ug::WAVE_Announcer::S_Info, "");
  return r;
}

}  // namespace ugtest
