#pragma once
// The desktop window: SDL2 with an OpenGL ES 3.0 context (GL calls through libepoxy).
// Until the renderer draws, each frame is cleared to a calm dark green. F11 switches
// between the window and full screen (at the desktop's resolution).
#include <functional>
#include <string>
#include <vector>

#include "engine/app/WindowPlacement.h"
#include "engine/core/Maths.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False, with the reason in `error`, when no display or no GLES 3 context can be had.
  bool Open(const std::string& title, int width, int height, std::string* error);
  // Opens where the placement says: a position no display shows any more is centred instead.
  bool Open(const std::string& title, const WindowPlacement& placement, std::string* error);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  // The open window (the last one opened), for settings that switch full screen.
  static SdlWindow* Current() { return current_; }
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!isFullscreen()); }
  bool isFullscreen() const;
  // Where the window is now, to open it there next time.
  WindowPlacement Placement() const;

  // Handles pending events. False once the player asked to quit (window closed or Escape).
  bool PollEvents();
  // Every event goes to these first (input, UI).
  void AddEventListener(std::function<void(const SDL_Event&)> listener) {
    listeners_.push_back(std::move(listener));
  }
  // Called with true/false when the window gains or loses focus.
  std::function<void(bool)> onFocusChanged;
  // Called with true when the window is minimised and false when it is restored.
  std::function<void(bool)> onPauseChanged;

  void SetClearColor(const Color& c) { clearColor_ = c; }
  // Frames never run faster than this (default 60 per second; 0 lifts the limit).
  void SetTargetFrameRate(int fps) { targetFrameSeconds_ = fps > 0 ? 1.0 / fps : 0.0; }
  bool vsync() const { return vsync_; }
  void Clear();
  void Present();
  int drawableWidth() const;
  int drawableHeight() const;
  // Seconds since the previous call (the first call gives 0), from the performance counter.
  double MeasureFrameSeconds();

 private:
  // Keeps the windowed position and size up to date (not while full screen or maximised).
  void TrackPlacement();

  static SdlWindow* current_;
  SDL_Window* window_ = nullptr;
  WindowPlacement windowed_;
  void* context_ = nullptr;
  bool ownsVideo_ = false;
  bool vsync_ = false;
  unsigned long long lastCounter_ = 0;
  unsigned long long lastPresent_ = 0;
  double targetFrameSeconds_ = 1.0 / 60.0;
  Color clearColor_{0.08f, 0.20f, 0.13f, 1.0f};
  std::vector<std::function<void(const SDL_Event&)>> listeners_;
};

}  // namespace engine
