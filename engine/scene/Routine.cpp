/*
 * Runs routines by passing control between their awaiters and a scheduler that keeps one
 * RoutineState per started coroutine frame. An awaiter records in that state what the routine
 * waits for; the passes after Update and at end of frame test the records and resume what is
 * ready. A child is entered directly from its parent and hands control straight back when it
 * finishes. Stopping only marks a state, and Sweep destroys the frames later, when nothing is
 * being resumed. Promises, parents and children point at states, so these live on the heap and
 * keep their address while the lists change.
 */
#include "engine/scene/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/scene/Component.h"
#include "engine/time/FrameClock.h"

namespace engine {
namespace {

// Game-time comparisons tolerate the rounding of summed frame times.
constexpr double TimeEpsilon = 1e-9;

// Needs the promise's state pointer, which Start and StartChild set before the frame first runs;
// routines are created suspended, so no awaiter can get here earlier.
RoutineScheduler& SchedulerOf(Routine::Handle h) {
  return *h.promise().state->scheduler;
}

}  // namespace

// ---------------------------------------------------------------- Routine

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) {
      handle_.destroy();
    }
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

// Only a routine that was neither started nor awaited still holds a frame here; Release empties
// the handle when the scheduler takes over.
Routine::~Routine() {
  if (handle_) {
    handle_.destroy();
  }
}

// An exception that escapes a routine ends the program, so none can leave Resume with its depth
// count unbalanced.
void Routine::promise_type::unhandled_exception() const noexcept {
  std::terminate();
}

// The returned handle is what runs next: a waiting parent, or a no-op that returns control to
// Resume. The finished frame stays suspended until Sweep destroys it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  RoutineState* state = h.promise().state;
  if (!state) {
    return std::noop_coroutine();
  }
  return state->scheduler->Finish(*state);
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) {
  Handle c = child;
  child = {};
  return SchedulerOf(parent).StartChild(parent, c);
}

// ---------------------------------------------------------------- awaiters

bool RoutineHandle::IsRunning() const {
  return scheduler && scheduler->IsRunning(id);
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).SuspendOnHandle(h, id);
}
void NextFrame::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).Suspend(h, RoutineWait::NextFrame);
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).Suspend(h, RoutineWait::EndOfFrame);
}
void WaitSeconds::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).Suspend(h, RoutineWait::Seconds, seconds);
}
void WaitSecondsRealtime::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).Suspend(h, RoutineWait::SecondsRealtime, seconds);
}
// Gets here only if await_ready found the condition not yet met, so the predicate can be moved out
// of the awaiter; its next check is in a later frame.
void WaitUntil::await_suspend(Routine::Handle h) {
  SchedulerOf(h).SuspendUntil(h, RoutineWait::Until, std::move(predicate));
}
void WaitWhile::await_suspend(Routine::Handle h) {
  SchedulerOf(h).SuspendUntil(h, RoutineWait::While, std::move(predicate));
}

// ---------------------------------------------------------------- scheduler

RoutineScheduler::~RoutineScheduler() {
  StopEverything();
  // Sweep does nothing while the depth is above zero, so it is cleared to make sure the frames are
  // destroyed.
  resumeDepth_ = 0;
  Sweep();
}

std::unique_ptr<RoutineState> RoutineScheduler::TakeState() {
  if (!spare_.empty()) {
    std::unique_ptr<RoutineState> state = std::move(spare_.back());
    spare_.pop_back();
    return state;
  }
  // The sweep's lists have room for every state made, so a sweep never allocates.
  ++made_;
  // Growing at least twofold keeps reallocations rare: with room for 8, the ninth state reserves
  // max(9, 16) = 16 places.
  for (auto* list : {&states_, &dead_, &spare_}) {
    if (list->capacity() < made_) {
      list->reserve(std::max(made_, 2 * list->capacity()));
    }
  }
  return std::make_unique<RoutineState>();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  if (!routine.valid()) {
    return {};
  }
  std::unique_ptr<RoutineState> fresh = TakeState();
  RoutineState& state = *fresh;
  state.handle = routine.Release();
  state.handle.promise().state = &state;
  state.scheduler = this;
  state.owner = owner;
  // Ids start at 1 and are not reused, even when the state object is, so an old handle cannot
  // match a newer routine; 0 means no routine.
  state.id = nextId_++;
  if (owner) {
    ++owner->routineCount_;
  }
  // Listed before it first runs, so that the routine can already be found and stopped, even by its
  // own code.
  states_.push_back(std::move(fresh));
  const uint64_t id = state.id;
  Resume(state);
  return RoutineHandle{id, this};
}

std::coroutine_handle<> RoutineScheduler::StartChild(Routine::Handle parent, Routine::Handle child) {
  RoutineState& parentState = *parent.promise().state;
  if (!child) {
    return parent;
  }
  std::unique_ptr<RoutineState> fresh = TakeState();
  RoutineState& state = *fresh;
  state.handle = child;
  child.promise().state = &state;
  state.scheduler = this;
  state.owner = parentState.owner;
  state.id = nextId_++;
  if (state.owner) {
    ++state.owner->routineCount_;
  }
  states_.push_back(std::move(fresh));
  // A parent stopped while running can still reach a co_await. The child is then registered but
  // never run, and both frames go at the next sweep.
  if (parentState.stopped) {
    MarkStopped(state);
    return std::noop_coroutine();
  }
  parentState.wait = RoutineWait::Child;
  parentState.child = &state;
  state.parent = &parentState;
  return child;  // runs the child at once, up to its first wait
}

// Ends a routine that ran to completion. The owner's count drops here only if MarkStopped has not
// already lowered it. A waiting parent resumes within the same Resume call as the child, so the
// depth count covers it too.
std::coroutine_handle<> RoutineScheduler::Finish(RoutineState& state) {
  if (!state.stopped && !state.done && state.owner) {
    --state.owner->routineCount_;
  }
  state.done = true;
  needsSweep_ = true;
  RoutineState* parent = state.parent;
  state.parent = nullptr;
  if (parent && parent->child == &state) {
    parent->child = nullptr;
    if (!parent->stopped && parent->wait == RoutineWait::Child) {
      parent->wait = RoutineWait::None;
      return parent->handle;  // the parent continues at once
    }
  }
  return std::noop_coroutine();
}

void RoutineScheduler::Suspend(Routine::Handle h, RoutineWait wait, double seconds) {
  RoutineState& state = *h.promise().state;
  const int64_t frame = clock_.frameCount();
  state.wait = wait;
  switch (wait) {
    case RoutineWait::EndOfFrame:
      // If this frame's end-of-frame pass has begun, the wait moves to the next one: in frame 10
      // the result is 10 before the pass and 11 during or after it.
      state.resumeFrame = endOfFramePassFrame_ >= frame ? frame + 1 : frame;
      break;
    case RoutineWait::Seconds:
      // Both the frame and the time must be reached, so a wait of zero seconds still lasts until
      // the next frame.
      state.resumeFrame = frame + 1;
      state.resumeAt = clock_.time() + seconds;
      break;
    case RoutineWait::SecondsRealtime:
      state.resumeFrame = frame + 1;
      state.resumeAt = clock_.unscaledTime() + seconds;
      break;
    default:
      state.resumeFrame = frame + 1;
      break;
  }
}

void RoutineScheduler::SuspendUntil(Routine::Handle h, RoutineWait wait, std::function<bool()> predicate) {
  RoutineState& state = *h.promise().state;
  state.wait = wait;
  state.resumeFrame = clock_.frameCount() + 1;
  state.predicate = std::move(predicate);
}

void RoutineScheduler::SuspendOnHandle(Routine::Handle h, uint64_t id) {
  RoutineState& state = *h.promise().state;
  state.wait = RoutineWait::Handle;
  // The current frame is enough here: if the awaited routine ends before this one is checked, it
  // can continue in the same frame.
  state.resumeFrame = clock_.frameCount();
  state.awaitedId = id;
}

RoutineState* RoutineScheduler::Find(uint64_t id) const {
  for (const auto& s : states_) {
    if (s->id == id) {
      return s.get();
    }
  }
  return nullptr;
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
  if (id == 0) {
    return false;
  }
  const RoutineState* s = Find(id);
  return s && !s->done && !s->stopped;
}

size_t RoutineScheduler::RunningCount() const {
  size_t n = 0;
  for (const auto& s : states_) {
    n += (!s->done && !s->stopped) ? 1 : 0;
  }
  return n;
}

// Ends a routine without destroying its frame, which may be the one executing. Children are
// stopped with it, and links are cut before the recursion so that a child does not wake the parent
// being stopped. Repeated calls return early, which keeps the owner's count right.
void RoutineScheduler::MarkStopped(RoutineState& state) {
  if (state.stopped || state.done) {
    return;
  }
  state.stopped = true;
  needsSweep_ = true;
  if (state.owner) {
    --state.owner->routineCount_;
  }
  if (RoutineState* child = state.child) {
    state.child = nullptr;
    child->parent = nullptr;
    MarkStopped(*child);
  }
  if (RoutineState* parent = state.parent) {
    // A parent waiting on a stopped child carries on after the next Update.
    state.parent = nullptr;
    parent->child = nullptr;
    if (parent->wait == RoutineWait::Child) {
      parent->wait = RoutineWait::NextFrame;
      parent->resumeFrame = clock_.frameCount();
    }
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  // Ids are unique only within one scheduler, so a handle from another could otherwise stop an
  // unrelated routine.
  if (handle.scheduler != this || !handle.valid()) {
    return;
  }
  if (RoutineState* s = Find(handle.id)) {
    MarkStopped(*s);
  }
}

void RoutineScheduler::StopAll(Component* owner) {
  // The count covers running routines, children included, so owners with none skip the search.
  if (!owner || owner->routineCount_ <= 0) {
    return;
  }
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i]->owner == owner) {
      MarkStopped(*states_[i]);
    }
  }
}

void RoutineScheduler::StopEverything() {
  for (size_t i = 0; i < states_.size(); ++i) {
    MarkStopped(*states_[i]);
  }
}

void RoutineScheduler::Resume(RoutineState& state) {
  ++resumeDepth_;
  // With the wait cleared, Ready refuses a routine that is already running; its next awaiter
  // records a new wait.
  state.wait = RoutineWait::None;
  state.handle.resume();
  --resumeDepth_;
}

// Tells whether a pass may resume this routine. The frame test comes first, so predicates are not
// called before their frame. Waits of kind None and Child match no case: a parent is continued by
// Finish, not by a pass.
bool RoutineScheduler::Ready(const RoutineState& s, bool endOfFrame) const {
  if (s.done || s.stopped) {
    return false;
  }
  const int64_t frame = clock_.frameCount();
  if (s.resumeFrame > frame) {
    return false;
  }
  if (endOfFrame) {
    return s.wait == RoutineWait::EndOfFrame;
  }
  switch (s.wait) {
    case RoutineWait::NextFrame:
      return true;
    case RoutineWait::Seconds:
      // Ten steps of 0.1 add up to slightly less than 1.0; the tolerance lets a one-second wait
      // started at 0 end on the tenth step, not the eleventh.
      return clock_.time() + TimeEpsilon >= s.resumeAt;
    case RoutineWait::SecondsRealtime:
      return clock_.unscaledTime() + TimeEpsilon >= s.resumeAt;
    case RoutineWait::Until:
      return !s.predicate || s.predicate();
    case RoutineWait::While:
      return !s.predicate || !s.predicate();
    case RoutineWait::Handle:
      return !IsRunning(s.awaitedId);
    default:
      return false;
  }
}

void RoutineScheduler::ResumePass(bool endOfFrame) {
  // Routines started during the pass have already run to their first wait.
  const size_t count = states_.size();
  for (size_t i = 0; i < count && i < states_.size(); ++i) {
    RoutineState& s = *states_[i];
    if (Ready(s, endOfFrame)) {
      // Cleared before resuming, because the routine may store a new predicate at its next wait
      // and clearing afterwards would erase it.
      s.predicate = nullptr;
      Resume(s);
    }
  }
  Sweep();
}

void RoutineScheduler::ResumeAfterUpdate() {
  ResumePass(false);
}

void RoutineScheduler::ResumeEndOfFrame() {
  // Set before the pass, so a routine that awaits EndOfFrame again while being resumed gets the
  // next frame's number.
  endOfFramePassFrame_ = clock_.frameCount();
  ResumePass(true);
}

void RoutineScheduler::Sweep() {
  // A coroutine may be destroyed only while suspended, hence no sweeping inside a Resume.
  if (resumeDepth_ > 0 || !needsSweep_) {
    return;
  }
  // Reset before any frame is destroyed: a destructor that stops another routine sets it again for
  // the next sweep.
  needsSweep_ = false;
  size_t keep = 0;
  // Live states close up in their original order: with A done, B live and C stopped, B moves to
  // the front and A and C go to the dead list.
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i]->done || states_[i]->stopped) {
      dead_.push_back(std::move(states_[i]));
    } else {
      states_[keep++] = std::move(states_[i]);
    }
  }
  states_.resize(keep);
  // Destroying a frame runs its locals' destructors; keep any routine work they start
  // from being swept under them.
  ++resumeDepth_;
  for (auto& d : dead_) {
    if (d->handle) {
      d->handle.destroy();
    }
  }
  --resumeDepth_;
  // States become spare only after all the frames are gone, so a routine started by a destructor
  // cannot be given a state whose frame is still waiting to be destroyed.
  for (auto& d : dead_) {
    *d = RoutineState{};
    spare_.push_back(std::move(d));
  }
  dead_.clear();
}

}  // namespace engine
