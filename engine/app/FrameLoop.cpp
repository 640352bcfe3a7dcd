/*
 * Turns elapsed real time into one frame of the World: the clock says how many fixed steps are
 * due, and the hooks of each kind run in the order they were added.
 */
#include "engine/app/FrameLoop.h"

namespace engine {
namespace {
FrameLoop* g_loop = nullptr;
}

FrameLoop* FrameLoop::Current() {
  return g_loop;
}
void FrameLoop::SetCurrent(FrameLoop* loop) {
  g_loop = loop;
}

void FrameLoop::RunFrame(double realSeconds) {
  FrameClock& clock = world_.clock();
  const int steps = clock.BeginFrame(realSeconds);

  for (auto& hook : input_) {
    hook();
  }

  world_.RunStarts();
  for (int i = 0; i < steps; ++i) {
    clock.BeginFixedStep();
    world_.RunFixedUpdate();
    const float dt = clock.fixedDeltaTime();
    for (auto& hook : physics_) {
      hook(dt);
    }
    clock.EndFixedStep();
  }
  fixedStepsRun_ += steps;

  // Needed again because a fixed step may have enabled components, and Start must come before
  // their first Update.
  world_.RunStarts();
  world_.RunUpdate();
  world_.routines().ResumeAfterUpdate();
  world_.RunLateUpdate();

  for (auto& hook : render_) {
    hook();
  }
  const float unscaled = clock.unscaledDeltaTime();
  for (auto& hook : audio_) {
    hook(unscaled);
  }

  world_.routines().ResumeEndOfFrame();
  world_.EndFrame();
  for (auto& hook : endOfFrame_) {
    hook();
  }
  // Counted last, so code running inside a frame reads the number of finished frames: 0 during the
  // first.
  ++framesRun_;
}

void FrameLoop::RunFrames(int64_t count, double frameSeconds) {
  for (int64_t i = 0; i < count; ++i) {
    RunFrame(frameSeconds);
  }
}

}  // namespace engine
