#include "engine/app/ScreenSession.h"

#include "engine/app/FrameLoop.h"
#include "engine/app/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/Paths.h"
#include "engine/scene/World.h"
#include "engine/ui/ScreenRenderer.h"

namespace engine {

ScreenSession::ScreenSession() = default;

ScreenSession::~ScreenSession() {
  if (Input::Current() == input_.get()) {
    Input::SetCurrent(nullptr);
  }
  // The device goes before the context it draws with.
  renderer_.reset();
  if (window_) {
    window_->Close();
  }
}

bool ScreenSession::Open(FrameLoop& loop, const LaunchOptions& options, std::string* error,
                         const std::string& title) {
  loop_ = &loop;
  options_ = options;
  if (!options.screenshot.empty()) {
    placementFolder_.clear();
  }
  WindowPlacement placement;
  if (!placementFolder_.empty()) {
    placement = WindowPlacement::Load(placementFolder_).value_or(placement);
  }
  if (placementFolder_.empty() || options.Has("--window")) {
    placement.width = options.windowWidth;
    placement.height = options.windowHeight;
    placement.maximised = false;
  }
  placement.fullscreen = placement.fullscreen || options.fullscreen;
  window_ = std::make_unique<SdlWindow>();
  if (!window_->Open(title, placement, error)) {
    window_.reset();
    return false;
  }
  renderer_ = std::make_unique<ScreenRenderer>(true);
  if (renderer_->isNull()) {
    if (error) {
      *error = "the GL ES renderer could not start";
    }
    renderer_.reset();
    window_.reset();
    return false;
  }
  input_ = std::make_unique<Input>();
  Input::SetCurrent(input_.get());
  input_->SetScreenSize(window_->drawableWidth(), window_->drawableHeight());

  frameLimit_ = options.frames;
  if (!options.screenshot.empty()) {
    screenshotFrame_ = options.frames >= 0 ? options.frames : DefaultScreenshotFrames;
    if (frameLimit_ < 0) {
      frameLimit_ = screenshotFrame_;
    }
    // As fast as the machine draws: frame time is fixed instead (see Run).
    window_->SetTargetFrameRate(0);
  }

  World& world = loop.world();
  window_->AddEventListener([this](const SDL_Event& e) { input_->HandleEvent(e); });
  window_->onFocusChanged = [&world](bool focus) { world.SendApplicationFocus(focus); };
  window_->onPauseChanged = [&world](bool paused) { world.SendApplicationPause(paused); };
  loop.AddInputHook([this] {
    if (!suspended_) {
      renderer_->ProcessInput(*input_);
    }
  });
  loop.AddRenderHook([this] {
    if (suspended_) {
      return;
    }
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    input_->SetScreenSize(w, h);
    renderer_->Render(w, h);
  });
  return true;
}

int ScreenSession::Run(const std::function<bool()>& keepRunning) {
  if (!window_ || !loop_) {
    return ExitOk;
  }
  const bool fixedStep = screenshotFrame_ >= 0;
  window_->MeasureFrameSeconds();
  bool firstFrame = true;
  while (true) {
    input_->BeginFrame();
    if (!window_->PollEvents()) {
      break;
    }
    if (frameLimit_ >= 0 && loop_->framesRun() >= frameLimit_) {
      break;
    }
    if (keepRunning && !keepRunning()) {
      break;
    }
    const double measured = window_->MeasureFrameSeconds();
    // The first frame has no frame before it to measure (the clock started a moment
    // ago), so it counts as one nominal frame: a game-time step of a few microseconds
    // would set the pace of whatever takes its per-frame step from it (a screen fade).
    loop_->RunFrame(fixedStep || firstFrame ? FrameLoop::DefaultHeadlessFrameSeconds : measured);
    firstFrame = false;
    // The frame is read back before it is presented (the back buffer is undefined after).
    if (!screenshotSaved_ && !screenshotFailed_ && screenshotFrame_ >= 0 &&
        loop_->framesRun() >= screenshotFrame_) {
      if (renderer_->SaveScreenshot(options_.screenshot)) {
        screenshotSaved_ = true;
        LogInfo("Screenshot saved: " + options_.screenshot + " (frame " + std::to_string(loop_->framesRun()) +
                ")");
      } else {
        screenshotFailed_ = true;
        LogError("Screenshot could not be saved: " + options_.screenshot);
      }
    }
    window_->Present();
  }
  // Leaving the window is leaving the application: components get to save.
  loop_->world().SendApplicationFocus(false);
  if (!placementFolder_.empty() && CreateFolder(placementFolder_)) {
    window_->Placement().Save(placementFolder_);
  }
  if (screenshotFrame_ >= 0 && !screenshotSaved_) {
    if (!screenshotFailed_) {
      LogError("Screenshot not taken: the run ended before frame " + std::to_string(screenshotFrame_));
    }
    return ExitScreenshotFailed;
  }
  return ExitOk;
}

}  // namespace engine
