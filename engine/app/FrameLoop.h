#pragma once
// Runs frames over a World, in a fixed order:
//   1. input hooks
//   2. Start of newly enabled components; fixed steps from the clock's accumulator,
//      each: FixedUpdate of every active component, then the physics-step hooks
//   3. Start of components enabled since; Update in creation order
//   4. routines waiting for the next frame, seconds, conditions
//   5. LateUpdate
//   6. render hooks, then audio hooks
//   7. routines waiting for the end of the frame
//   8. deferred destroys and scene loads, then end-of-frame hooks
// Other modules plug in through the hooks, so this module depends on none of them.
// The steady state allocates nothing per frame.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/World.h"

namespace engine {

class FrameLoop {
 public:
  using Hook = std::function<void()>;
  // Physics and audio hooks get the step they cover (fixed step; unscaled frame time).
  using StepHook = std::function<void(float seconds)>;

  static constexpr double DefaultHeadlessFrameSeconds = 1.0 / 60.0;

  explicit FrameLoop(World& world) : world_(world) {}

  void AddInputHook(Hook hook) { input_.push_back(std::move(hook)); }
  void AddPhysicsStepHook(StepHook hook) { physics_.push_back(std::move(hook)); }
  void AddRenderHook(Hook hook) { render_.push_back(std::move(hook)); }
  void AddAudioHook(StepHook hook) { audio_.push_back(std::move(hook)); }
  void AddEndOfFrameHook(Hook hook) { endOfFrame_.push_back(std::move(hook)); }

  // One frame of `realSeconds`.
  void RunFrame(double realSeconds);
  // `count` frames of a constant time (headless runs, tests).
  void RunFrames(int64_t count, double frameSeconds = DefaultHeadlessFrameSeconds);

  World& world() { return world_; }
  int64_t framesRun() const { return framesRun_; }
  int64_t fixedStepsRun() const { return fixedStepsRun_; }

  // The loop the running program drives (set by whoever owns it), for modules that
  // register hooks late. Null when none.
  static FrameLoop* Current();
  static void SetCurrent(FrameLoop* loop);

 private:
  World& world_;
  std::vector<Hook> input_;
  std::vector<StepHook> physics_;
  std::vector<Hook> render_;
  std::vector<StepHook> audio_;
  std::vector<Hook> endOfFrame_;
  int64_t framesRun_ = 0;
  int64_t fixedStepsRun_ = 0;
};

}  // namespace engine
