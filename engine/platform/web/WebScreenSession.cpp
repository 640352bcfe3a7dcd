// A run on screen in the browser: the same session as on the desktop, but the
// frames run on the browser's animation frames. Run hands the loop to the browser
// and never returns to its caller (whose objects stay alive: the page keeps the
// program running after main). When a frame limit or a screenshot frame is reached,
// the frames stop and the page is told (Module.ugFramesDone(frame, screenshotPath)).
#include <emscripten.h>

#include "engine/app/FrameLoop.h"
#include "engine/app/ScreenSession.h"
#include "engine/app/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/ScreenRenderer.h"

namespace engine {

ScreenSession::ScreenSession() = default;

ScreenSession::~ScreenSession() {
  if (Input::Current() == input_.get()) Input::SetCurrent(nullptr);
  renderer_.reset();
  if (window_) window_->Close();
}

bool ScreenSession::Open(FrameLoop& loop, const LaunchOptions& options, std::string* error,
                         const std::string& title) {
  loop_ = &loop;
  options_ = options;
  placementFolder_.clear();  // the page decides the canvas's size
  WindowPlacement placement;
  placement.width = options.windowWidth;
  placement.height = options.windowHeight;
  window_ = std::make_unique<SdlWindow>();
  if (!window_->Open(title, placement, error)) {
    window_.reset();
    return false;
  }
  renderer_ = std::make_unique<ScreenRenderer>(true);
  if (renderer_->isNull()) {
    if (error) *error = "the WebGL 2 renderer could not start";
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
    if (frameLimit_ < 0) frameLimit_ = screenshotFrame_;
  }
  World& world = loop.world();
  window_->onFocusChanged = [&world](bool focus) { world.SendApplicationFocus(focus); };
  window_->onPauseChanged = [&world](bool paused) { world.SendApplicationPause(paused); };
  loop.AddInputHook([this] { renderer_->ProcessInput(*input_); });
  loop.AddRenderHook([this] {
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    input_->SetScreenSize(w, h);
    renderer_->Render(w, h);
  });
  return true;
}

namespace {

struct WebRun {
  ScreenSession* session;
  FrameLoop* loop;
  SdlWindow* window;
  Input* input;
  ScreenRenderer* renderer;
  std::function<bool()> keepRunning;
  bool firstFrame = true;
  bool fixedStep = false;
  int64_t frameLimit = -1;
  int64_t screenshotFrame = -1;
  std::string screenshot;
};

void Finish(WebRun& run, const char* shot) {
  emscripten_cancel_main_loop();
  run.loop->world().SendApplicationFocus(false);  // components get to save
  MAIN_THREAD_EM_ASM({
    if (Module.ugFramesDone) Module.ugFramesDone($0, $1 ? UTF8ToString($1) : "");
  }, static_cast<double>(run.loop->framesRun()), shot);
}

void Frame(void* arg) {
  WebRun& run = *static_cast<WebRun*>(arg);
  if (run.firstFrame && run.fixedStep) {
    // A screenshot run goes as fast as the browser draws, as on the desktop (and a
    // headless browser need not give animation frames at all).
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  }
  run.input->BeginFrame();
  run.window->PollEvents();
  if ((run.frameLimit >= 0 && run.loop->framesRun() >= run.frameLimit) || (run.keepRunning && !run.keepRunning())) {
    Finish(run, nullptr);
    return;
  }
  const double measured = run.window->MeasureFrameSeconds();
  // As on the desktop: the first frame and screenshot runs count one nominal frame.
  run.loop->RunFrame(run.fixedStep || run.firstFrame ? FrameLoop::DefaultHeadlessFrameSeconds : measured);
  run.firstFrame = false;
  if (run.screenshotFrame >= 0 && run.loop->framesRun() >= run.screenshotFrame) {
    const bool saved = run.renderer->SaveScreenshot(run.screenshot);
    if (saved) {
      LogInfo("Screenshot saved: " + run.screenshot + " (frame " + std::to_string(run.loop->framesRun()) + ")");
    } else {
      LogError("Screenshot could not be saved: " + run.screenshot);
    }
    Finish(run, saved ? run.screenshot.c_str() : "");
  }
}

}  // namespace

int ScreenSession::Run(const std::function<bool()>& keepRunning) {
  if (!window_ || !loop_) return ExitOk;
  static WebRun run{};
  run.session = this;
  run.loop = loop_;
  run.window = window_.get();
  run.input = input_.get();
  run.renderer = renderer_.get();
  run.keepRunning = keepRunning;
  run.fixedStep = screenshotFrame_ >= 0;
  run.frameLimit = frameLimit_;
  run.screenshotFrame = screenshotFrame_;
  run.screenshot = options_.screenshot;
  window_->MeasureFrameSeconds();
  // 0 frames per second: on the browser's animation frames. The last argument
  // unwinds the caller's stack without running its destructors.
  emscripten_set_main_loop_arg(Frame, &run, 0, 1);
  return ExitOk;  // not reached
}

}  // namespace engine
