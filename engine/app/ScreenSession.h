#pragma once
// A run on screen: the window (a real display, or SDL_VIDEODRIVER=offscreen), input
// from its events, the renderer drawing every camera and the UI each frame, and the
// launch options that concern the screen: --window WxH, --frames N (stop after N
// frames), --fullscreen and --screenshot FILE (save frame N as a PNG; N defaults to
// DefaultScreenshotFrames). With --screenshot every frame counts as 1/60 s, so the
// picture shows the same moment of play on any machine. A session told to remember
// its window opens it where it was last time and keeps where it is at the end of Run.
//
//   engine::ScreenSession screen;
//   if (screen.Open(loop, options, &why)) exitCode = screen.Run();
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/LaunchOptions.h"

namespace engine {

class FrameLoop;
class Input;
class ScreenRenderer;
class SdlWindow;

class ScreenSession {
 public:
  static constexpr int64_t DefaultScreenshotFrames = 120;
  // Exit codes of Run.
  static constexpr int ExitOk = 0;
  static constexpr int ExitScreenshotFailed = 4;

  ScreenSession();
  ~ScreenSession();
  ScreenSession(const ScreenSession&) = delete;
  ScreenSession& operator=(const ScreenSession&) = delete;

  // Before Open: the window's placement is read from and kept in `folder` (window.json).
  // Size and full screen asked on the command line win over the kept ones; screenshot
  // runs neither read nor keep it (their picture has the asked size).
  void RememberPlacementIn(const std::filesystem::path& folder) { placementFolder_ = folder; }

  // Opens the window and hooks input and drawing into `loop`. False, with the reason,
  // when no window with a GL ES 3 context can be had.
  bool Open(FrameLoop& loop, const LaunchOptions& options, std::string* error,
            const std::string& title = "Ula's Grove");
  // Runs frames until the player closes the window, the frame count is reached or
  // `keepRunning` says false; saves the screenshot when asked. Returns an exit code.
  int Run(const std::function<bool()>& keepRunning = {});

  // The frame at which the screenshot is taken (-1: none asked).
  int64_t screenshotFrame() const { return screenshotFrame_; }
  // The last frame count to run (-1: until closed).
  int64_t frameLimit() const { return frameLimit_; }
  bool screenshotSaved() const { return screenshotSaved_; }
  ScreenRenderer* renderer() { return renderer_.get(); }
  // While suspended, frames the loop runs outside Run (a headless stretch, such as a
  // level played again to where it stopped) neither read the screen's input nor draw.
  void SetSuspended(bool on) { suspended_ = on; }

 private:
  FrameLoop* loop_ = nullptr;
  LaunchOptions options_;
  std::filesystem::path placementFolder_;  // empty: not remembered
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<ScreenRenderer> renderer_;
  int64_t screenshotFrame_ = -1;
  int64_t frameLimit_ = -1;
  bool screenshotSaved_ = false;
  bool screenshotFailed_ = false;
  bool suspended_ = false;
};

}  // namespace engine
