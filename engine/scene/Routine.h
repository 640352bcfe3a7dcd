#pragma once
// Routines: C++20 coroutines started by a component and resumed by the frame loop.
//
//   engine::Routine Blink(float period) {
//     for (;;) {
//       co_await engine::WaitSeconds{period};        // scaled game time
//       Toggle();
//     }
//   }
//   handle = StartRoutine(Blink(0.5f));               // runs at once up to its first wait
//
// Waits: NextFrame (after the next frame's Update), EndOfFrame (after rendering this
// frame), WaitSeconds (game time), WaitSecondsRealtime (unscaled time), WaitUntil /
// WaitWhile (checked once per frame after Update), another routine (`co_await
// Other();` runs it as a child and continues when it has finished) or a started
// routine's handle. A routine ends when its owner is destroyed or its object is
// deactivated, or by StopRoutine / StopAllRoutines. Stopped frames are destroyed at a
// safe point, never while they run: a routine that deactivates its own object runs on to
// its next wait and ends there.
// Write routines as member or free functions taking their inputs by value; a lambda
// coroutine must not capture (the captures die with the lambda object).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class FrameClock;
class RoutineScheduler;
struct RoutineState;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept;
  };

  // Awaiting a routine from inside another runs it as a child with the same owner.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  // Hands the coroutine frame over (to the scheduler).
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{Release()}; }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_{};
};

// Identifies a started routine. A handle to a finished or stopped routine is harmless.
struct RoutineHandle {
  uint64_t id = 0;
  RoutineScheduler* scheduler = nullptr;

  bool valid() const { return id != 0; }
  bool IsRunning() const;
  bool operator==(const RoutineHandle& o) const { return id == o.id && scheduler == o.scheduler; }

  // Waiting on a handle continues once that routine has ended (checked after Update).
  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitSecondsRealtime {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate || !predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

enum class RoutineWait : uint8_t {
  None,
  NextFrame,
  EndOfFrame,
  Seconds,
  SecondsRealtime,
  Until,
  While,
  Child,
  Handle
};

// Scheduler-side record of one started routine (internal to the scene module).
struct RoutineState {
  Routine::Handle handle{};
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  uint64_t id = 0;
  RoutineWait wait = RoutineWait::None;
  int64_t resumeFrame = 0;
  double resumeAt = 0;
  std::function<bool()> predicate;
  RoutineState* parent = nullptr;  // waiting for this one to finish
  RoutineState* child = nullptr;   // this one is waiting for it
  uint64_t awaitedId = 0;
  bool done = false;
  bool stopped = false;
};

// Owns the frames of every started routine and resumes them at the frame's routine points.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameClock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts the routine and runs it up to its first wait. `owner` may be null.
  RoutineHandle Start(Routine routine, Component* owner);
  void Stop(RoutineHandle handle);
  void StopAll(Component* owner);
  void StopEverything();
  bool IsRunning(uint64_t id) const;
  size_t RunningCount() const;

  // Frame points: after Update (next frame, seconds, conditions, handles) and after rendering.
  void ResumeAfterUpdate();
  void ResumeEndOfFrame();
  // Destroys the frames of finished and stopped routines (no-op while a routine runs).
  void Sweep();

  // Used by the awaiters.
  void Suspend(Routine::Handle h, RoutineWait wait, double seconds = 0);
  void SuspendUntil(Routine::Handle h, RoutineWait wait, std::function<bool()> predicate);
  void SuspendOnHandle(Routine::Handle h, uint64_t id);
  std::coroutine_handle<> StartChild(Routine::Handle parent, Routine::Handle child);
  std::coroutine_handle<> Finish(RoutineState& state);

 private:
  RoutineState* Find(uint64_t id) const;
  // A spare state, or a new one.
  std::unique_ptr<RoutineState> TakeState();
  void MarkStopped(RoutineState& state);
  void Resume(RoutineState& state);
  bool Ready(const RoutineState& state, bool endOfFrame) const;
  void ResumePass(bool endOfFrame);

  const FrameClock& clock_;
  std::vector<std::unique_ptr<RoutineState>> states_;
  std::vector<std::unique_ptr<RoutineState>> dead_;
  std::vector<std::unique_ptr<RoutineState>> spare_;
  uint64_t nextId_ = 1;
  size_t made_ = 0;  // states made so far (live, dead and spare)
  int64_t endOfFramePassFrame_ = -1;
  int resumeDepth_ = 0;
  bool needsSweep_ = false;
};

}  // namespace engine
