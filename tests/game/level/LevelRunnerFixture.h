#pragma once
// A level runner in a fresh world with a local engine host, scripted test events
// and a constant frame time.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/scene/World.h"
#include "game/hud/HUD_Game.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEFactory.h"
#include "game/level/LELevelSession.h"
#include "game/level/LEManager.h"
#include "tests/support/game/Records.h"

namespace ugtest {

// Type used by the test events (no game record has it).
constexpr ug::GDLEType TestType = static_cast<ug::GDLEType>(9000);

// Runs lInt[0] frames, then finishes (-1: never). Logs its calls to `Log()`.
class TestEvent : public ug::LE, public ug::LEWaveHooks {
 public:
  using LE::LE;
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  void PostLoad() override {
    if (Data().GetICount() > 1 && Data().GetI(1) == 1) SetStatus(ug::LEStatus::Finished);
  }
  void PreRun() override { Log().push_back("PreRun:" + std::to_string(Id())); }
  void Running() override {
    Log().push_back("Running:" + std::to_string(Id()));
    const int frames = Data().GetICount() > 0 ? Data().GetI(0) : 0;
    if (frames >= 0 && ++runs_ >= frames) SetStatus(ug::LEStatus::Finished);
  }
  void PostRun() override { Log().push_back("PostRun:" + std::to_string(Id())); }
  void LevelCompleted(bool hasWon) override {
    Log().push_back("LevelCompleted:" + std::to_string(Id()) + (hasWon ? ":won" : ":lost"));
  }
  // As a wave: measured with no creatures.
  void MeasureCreatures(engine::OrderedMap<std::string, int32_t>&) override {}
  float GetCreatureHPScore() const override { return 0; }
  float GetCreaturePointScore() const override { return 0; }
  int32_t GetPathId() const override { return 0; }

 private:
  int runs_ = 0;
};

inline ug::GDLEItem Record(int32_t id, int32_t next, ug::GDLEType type, float durationToNext = -1) {
  ug::GDLEItem r;
  r.Id = id;
  r.NextId = next;
  r.GType = type;
  r.DurationToNextId = durationToNext;
  return r;
}

// A test event running `frames` frames.
inline ug::GDLEItem Step(int32_t id, int32_t next, int frames, float durationToNext = -1,
                         ug::GDLEType type = TestType) {
  ug::GDLEItem r = Record(id, next, type, durationToNext);
  r.SetI(0, frames);
  return r;
}

// The start with the builder's defaults (LevelStart) and `next` after it.
inline ug::GDLEItem Start(int32_t next) {
  return LevelStart().Next(next);
}

class LevelRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    TestEvent::Log().clear();
    ug::RegisterLevelEvents(session.Events());
    session.Events().Register<TestEvent>(TestType);
  }
  // Test events also stand in for standard waves.
  void UseTestWaves() { session.Events().Register<TestEvent>(ug::GDLEType::WAVE_Standard); }

  // Builds the runner with its HUD over the script; Start runs on the first frame.
  ug::LEManager& Build(std::vector<ug::GDLEItem> records) {
    engine::GameObject* root = world.CreateGameObject("LEManager");
    engine::GameObject* hudObject = world.CreateGameObject("HUD", &root->transform());
    game = hudObject->AddComponent<ug::HUD_Game>();
    hud = hudObject->AddComponent<ug::LEManagerHUD>();
    runner = root->AddComponent<ug::LEManager>();
    runner->SetSession(&session);
    ug::GDLEPack pack;
    pack.eventList = std::move(records);
    runner->SetScriptOverride(std::move(pack));
    return *runner;
  }
  void Frames(int n, double seconds = 1.0 / 60.0) { loop.RunFrames(n, seconds); }
  const std::vector<std::string>& Calls() const { return TestEvent::Log(); }
  int IndexOf(const std::string& call) const {
    const auto& log = TestEvent::Log();
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i] == call) return static_cast<int>(i);
    return -1;
  }
  int CountOf(const std::string& call) const {
    int n = 0;
    for (const auto& c : TestEvent::Log()) n += c == call;
    return n;
  }

  engine::World world;
  engine::FrameLoop loop{world};
  ug::LELocalHost host;
  // The game's event classes and the test events; tests add their prefab builders.
  ug::LELevelSession session{host};
  ug::LEManager* runner = nullptr;
  ug::LEManagerHUD* hud = nullptr;
  ug::HUD_Game* game = nullptr;
};

}  // namespace ugtest
