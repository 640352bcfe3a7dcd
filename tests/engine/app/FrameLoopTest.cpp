// The order of one frame and the routines the frame loop resumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// The log belongs to the test and is used without a null check, so it must be set before the first
// frame runs.
struct Recorder : Component {
  Log* log = nullptr;
  void Start() override { log->push_back("Start"); }
  void FixedUpdate() override { log->push_back("FixedUpdate"); }
  void Update() override {
    log->push_back("Update");
    // Without this guard the second Update would start another routine and add a second "routine
    // begins".
    if (!started) {
      started = true;
      StartRoutine(Waits());
    }
  }
  void LateUpdate() override { log->push_back("LateUpdate"); }
  Routine Waits() {
    log->push_back("routine begins");  // runs at once, inside Update
    co_await NextFrame{};
    log->push_back("next frame");
    co_await EndOfFrame{};
    log->push_back("end of frame");
  }
  bool started = false;
};

struct Doomed : Component {
  Log* log = nullptr;
  void OnDestroy() override { log->push_back("OnDestroy"); }
};

// Hooks and component callbacks write to one log, so comparing the whole vector checks order,
// repeats and omissions together.
TEST(FrameLoopTest, OneFrameRunsThePhasesInOrder) {
  World world;
  FrameLoop loop(world);
  Log log;
  loop.AddInputHook([&] { log.push_back("input"); });
  loop.AddPhysicsStepHook([&](float dt) {
    EXPECT_FLOAT_EQ(dt, 0.02f);
    log.push_back("physics");
  });
  loop.AddRenderHook([&] { log.push_back("render"); });
  loop.AddAudioHook([&](float) { log.push_back("audio"); });
  loop.AddEndOfFrameHook([&] { log.push_back("frame end"); });
  GameObject* go = world.CreateGameObject("R");
  // Setting the log after AddComponent is early enough because Start waits for the first frame.
  go->AddComponent<Recorder>()->log = &log;

  // 0.02 s is exactly one fixed step, hence one FixedUpdate and one physics entry.
  loop.RunFrame(0.02);
  EXPECT_EQ(log, (Log{"input", "Start", "FixedUpdate", "physics", "Update", "routine begins", "LateUpdate",
                      "render", "audio", "frame end"}));
  log.clear();
  Doomed* d = world.CreateGameObject("D")->AddComponent<Doomed>();
  d->log = &log;
  // Destroy only marks the object here: OnDestroy is logged after the end-of-frame routines, so d
  // must not be used once the frame has run.
  Destroy(&d->gameObject());
  loop.RunFrame(0.0);  // no fixed step at zero time
  // The routine begun in the previous frame resumes between Update and LateUpdate, then again
  // after audio.
  EXPECT_EQ(log, (Log{"input", "Update", "next frame", "LateUpdate", "render", "audio", "end of frame",
                      "OnDestroy", "frame end"}));
  EXPECT_EQ(loop.framesRun(), 2);
  EXPECT_EQ(loop.fixedStepsRun(), 1);
}

struct Ticker : Component {
  int ticks = 0;
  bool finishedAfterDeactivating = false;
  // The wait comes before the increment, so a routine started between frames has one tick per
  // frame run since.
  Routine Count() {
    for (;;) {
      co_await NextFrame{};
      ++ticks;
    }
  }
  Routine HideThenWait() {
    gameObject().SetActive(false);
    finishedAfterDeactivating = true;  // the body runs on to its next wait
    co_await NextFrame{};
    ticks = -1000;  // never reached
  }
};

TEST(Routines, StopWithTheirObjectButNotWithADisabledComponent) {
  World world;
  FrameLoop loop(world);
  GameObject* go = world.CreateGameObject("T");
  Ticker* t = go->AddComponent<Ticker>();
  RoutineHandle h = t->StartRoutine(t->Count());
  loop.RunFrames(3);
  EXPECT_EQ(t->ticks, 3);
  EXPECT_TRUE(h.IsRunning());

  t->SetEnabled(false);  // a disabled component's routines carry on
  loop.RunFrames(2);
  EXPECT_EQ(t->ticks, 5);

  go->SetActive(false);  // deactivation ends them for good
  EXPECT_FALSE(h.IsRunning());
  go->SetActive(true);
  // The handle already reports the routine ended, and switching the object back on does not revive
  // it: ticks stay at 5.
  loop.RunFrames(2);
  EXPECT_EQ(t->ticks, 5);

  {
    LogCapture log;
    go->SetActive(false);
    // Starting on an inactive object yields an invalid handle and a log message, not an exception.
    EXPECT_FALSE(t->StartRoutine(t->Count()).valid());
    EXPECT_TRUE(log.Has("Routine couldn't be started because the game object 'T' is inactive!"));
    go->SetActive(true);
  }

  // The component is still disabled from the earlier step, so this also shows that a disabled
  // component can start routines.
  t->StartRoutine(t->HideThenWait());
  EXPECT_TRUE(t->finishedAfterDeactivating);
  EXPECT_EQ(world.routines().RunningCount(), 0u);
  go->SetActive(true);
  // Had the routine survived its own deactivation, these frames would have set ticks to -1000.
  loop.RunFrames(2);
  EXPECT_EQ(t->ticks, 5);

  RoutineHandle again = t->StartRoutine(t->Count());
  Destroy(go);
  loop.RunFrame(1.0 / 60);
  // The handle can still be asked after its object is gone, unlike t and go, which are dead from
  // here on.
  EXPECT_FALSE(again.IsRunning());
  EXPECT_EQ(world.routines().RunningCount(), 0u);
}

// Each field holds the frame number in which its wait ended, or -1 while it is still pending.
struct Waiter : Component {
  int scaledDone = -1, realtimeDone = -1;
  Routine Scaled(float s) {
    co_await WaitSeconds{s};
    scaledDone = static_cast<int>(Time::frameCount());
  }
  Routine Realtime(float s) {
    co_await WaitSecondsRealtime{s};
    realtimeDone = static_cast<int>(Time::frameCount());
  }
};

TEST(Routines, ScaledWaitsFreezeAtTimeScaleZeroRealtimeWaitsDoNot) {
  World world;
  FrameLoop loop(world);
  Waiter* w = world.CreateGameObject("W")->AddComponent<Waiter>();
  // Set before the routines start, so the scaled wait makes no progress in the 60 frames that
  // follow.
  world.clock().SetTimeScale(0.0f);
  w->StartRoutine(w->Scaled(0.5f));
  w->StartRoutine(w->Realtime(0.5f));
  loop.RunFrames(60);
  EXPECT_EQ(w->scaledDone, -1);
  EXPECT_EQ(w->realtimeDone, 30);  // 30 frames of 1/60 s
  EXPECT_EQ(loop.fixedStepsRun(), 0);

  world.clock().SetTimeScale(2.0f);
  loop.RunFrames(15);  // 15 frames at double speed: a quarter second of real time
  // 15 frames of 1/60 s at scale 2 make 0.5 s of game time, so the wait ends in frame 60 + 15 =
  // 75.
  EXPECT_EQ(w->scaledDone, 75);
}

struct Nester : Component {
  Log log;
  Routine Inner() {
    log.push_back("inner");
    co_await NextFrame{};
    co_await NextFrame{};
    log.push_back("inner done " + std::to_string(Time::frameCount()));
  }
  Routine Outer() {
    // The outer routine resumes in the same frame in which the inner one ends, with no extra frame
    // between them.
    co_await Inner();
    log.push_back("outer resumes " + std::to_string(Time::frameCount()));
    // The lambda reads the flag through this, so the component must outlive the wait.
    co_await WaitUntil{[this] { return flag; }};
    log.push_back("flag seen " + std::to_string(Time::frameCount()));
  }
  Routine Forever() {
    for (;;) co_await NextFrame{};
  }
  bool flag = false;
};

TEST(Routines, AwaitingARoutineContinuesWhenItEnds) {
  World world;
  FrameLoop loop(world);
  Nester* n = world.CreateGameObject("N")->AddComponent<Nester>();
  loop.RunFrame(1.0 / 60);  // frame 1
  // Started after frame 1, so Inner logs at once, its two waits end in frames 2 and 3, and frame 4
  // passes with the flag still false.
  RoutineHandle outer = n->StartRoutine(n->Outer());
  loop.RunFrames(3);
  EXPECT_EQ(n->log, (Log{"inner", "inner done 3", "outer resumes 3"}));
  n->flag = true;
  loop.RunFrame(1.0 / 60);
  EXPECT_EQ(n->log.back(), "flag seen 5");
  EXPECT_FALSE(outer.IsRunning());

  // Stopping a routine ends the routine it awaits too; a handle can be awaited.
  RoutineHandle forever = n->StartRoutine(n->Forever());
  bool after = false;
  // Everything is passed as a parameter because parameters are copied into the coroutine, while
  // captures would stay in the lambda object. The bool behind the pointer must still outlive the
  // routine.
  auto waitFor = [](RoutineHandle h, bool* flag) -> Routine {
    co_await h;
    *flag = true;
  };
  n->StartRoutine(waitFor(forever, &after));
  loop.RunFrames(2);
  EXPECT_FALSE(after);
  // A stopped routine counts as ended for whoever awaits its handle, so the waiter goes on instead
  // of hanging.
  n->StopRoutine(forever);
  loop.RunFrame(1.0 / 60);
  EXPECT_TRUE(after);
  n->StopAllRoutines();
  EXPECT_EQ(world.routines().RunningCount(), 0u);
}

struct Counted : Component {
  int starts = 0, updates = 0;
  void Start() override { ++starts; }
  void Update() override { ++updates; }
};

struct Spawner : Component {
  const GameObject* source = nullptr;
  GameObject* spawned = nullptr;
  void Update() override {
    // The null check limits this to one copy, however many frames run.
    if (!spawned) spawned = Instantiate(*source);
  }
};

TEST(FrameLoopTest, ObjectsMadeDuringUpdateStartAndUpdateFromTheNextFrame) {
  World world;
  FrameLoop loop(world);
  GameObject* tmpl = world.CreateTemplate("Thing");
  tmpl->AddComponent<Counted>();
  Spawner* s = world.CreateGameObject("S")->AddComponent<Spawner>();
  s->source = tmpl;
  loop.RunFrame(1.0 / 60);
  ASSERT_NE(s->spawned, nullptr);
  Counted* c = s->spawned->GetComponent<Counted>();
  // Zero shows that the copy did not join the Update pass that was under way when it was made.
  EXPECT_EQ(c->starts, 0);
  EXPECT_EQ(c->updates, 0);
  loop.RunFrame(1.0 / 60);
  EXPECT_EQ(c->starts, 1);
  EXPECT_EQ(c->updates, 1);
}

TEST(FrameLoopTest, SceneLoadsHappenAfterTheFramesRoutines) {
  World world;
  FrameLoop loop(world);
  int built = 0;
  world.RegisterScene("Empty", [&](Scene&) { ++built; });
  // Only requests the load: the builder runs inside the next frame, so the running frame's objects
  // are not replaced midway.
  SceneManager::LoadScene("Empty");
  EXPECT_EQ(built, 0);
  loop.RunFrame(1.0 / 60);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Empty");
}

}  // namespace
}  // namespace engine
