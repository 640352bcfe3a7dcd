/*
 * Owns an SDL window and its OpenGL ES 3 context from opening to closing, and handles events, mode
 * switches and frame pacing in between. windowed_ ties the placement code together: it is
 * refreshed only while the window is in its plain state, so leaving full screen and saving the
 * placement both find the last windowed geometry. Open has to succeed before drawing has any
 * effect; without a window the size queries give 0 and Present returns at once.
 */
#include "engine/app/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlDriverLeakCheck.h"

namespace engine {

SdlWindow* SdlWindow::current_ = nullptr;

namespace {
// A remembered position is used when at least this much of the window's top edge lies on
// a display (the title bar can be grabbed), so a window never opens where none shows it.
constexpr int VisibleEdge = 64;

bool OnSomeDisplay(int x, int y, int width) {
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect b;
    if (SDL_GetDisplayBounds(d, &b) != 0) {
      continue;
    }
    const int left = std::max(x, b.x), right = std::min(x + width, b.x + b.w);
    // Each display is tested alone. On a 1920x1080 display at 0,0, a window 540 wide at x = 1850
    // shows 70 pixels and passes, but at x = 1870 it shows 50 and fails; y may run from 0 to 1047.
    // A window narrower than VisibleEdge must show its full width.
    if (right - left >= std::min(VisibleEdge, width) && y >= b.y && y < b.y + b.h - VisibleEdge / 2) {
      return true;
    }
  }
  return false;
}
}  // namespace

SdlWindow::~SdlWindow() {
  Close();
}

bool SdlWindow::Open(const std::string& title, int width, int height, std::string* error) {
  WindowPlacement placement;
  placement.width = width;
  placement.height = height;
  return Open(title, placement, error);
}

bool SdlWindow::Open(const std::string& title, const WindowPlacement& placement, std::string* error) {
  // Every failure ends in Close, which gives back whatever was already created. The message is
  // built before that, so SDL calls made while closing can't replace the error text.
  auto fail = [&](const std::string& why) {
    if (error) {
      *error = why;
    }
    Close();
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return fail(std::string("no display: ") + SDL_GetError());
  }
  // Set only after the init succeeded, so Close never quits a subsystem this window did not start.
  ownsVideo_ = true;
  GlDriverLeakPause driverCalls;
  // These must be set before the window is created, because SDL chooses the window's pixel format
  // from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  windowed_ = placement;
  // A known position that no display shows is dropped as a pair, and value_or below then centres
  // the window; the size is kept.
  if (placement.x && placement.y && !OnSomeDisplay(*placement.x, *placement.y, placement.width)) {
    windowed_.x.reset();
    windowed_.y.reset();
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  if (placement.maximised) {
    flags |= SDL_WINDOW_MAXIMIZED;
  }
  if (placement.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  // No high-DPI drawable: mouse and touch positions arrive in window units, and the
  // frame is drawn in the same units, so a tap lands where it is drawn.
  window_ = SDL_CreateWindow(title.c_str(), windowed_.x.value_or(SDL_WINDOWPOS_CENTERED),
                             windowed_.y.value_or(SDL_WINDOWPOS_CENTERED), placement.width, placement.height, flags);
  if (!window_) {
    return fail(std::string("no window: ") + SDL_GetError());
  }
  current_ = this;
  // Picks up the position SDL really chose. If the window opened maximised or in full screen this
  // changes nothing, and the requested geometry stays as the one to return to.
  TrackPlacement();
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    return fail(std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  PinGlDriver();
  vsync_ = SDL_GL_SetSwapInterval(1) == 0;  // vsync where the driver offers it
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  LogInfo(std::string("Window: video driver ") + SDL_GetCurrentVideoDriver() + ", " +
          (version ? version : "GL"));
  return true;
}

// Releases in the reverse order of Open: context, window, then video. Each handle is cleared, so
// the destructor can run after an explicit Close without releasing anything twice.
void SdlWindow::Close() {
  GlDriverLeakPause driverCalls;
  if (context_) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  context_ = nullptr;
  if (window_) {
    SDL_DestroyWindow(window_);
  }
  window_ = nullptr;
  // Another window may have become the current one since; its entry must survive this close.
  if (current_ == this) {
    current_ = nullptr;
  }
  if (ownsVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  ownsVideo_ = false;
  vsync_ = false;
}

bool SdlWindow::PollEvents() {
  bool keepGoing = true;
  SDL_Event e;
  // The queue is drained even after a quit request, so listeners still get the remaining events.
  while (SDL_PollEvent(&e)) {
    for (auto& l : listeners_) {
      l(e);
    }
    if (e.type == SDL_QUIT) {
      keepGoing = false;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) {
      keepGoing = false;
    }
    // Repeats are ignored, or holding F11 would keep flipping the mode.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
      ToggleFullscreen();
    }
    if (e.type == SDL_WINDOWEVENT) {
      const auto ev = e.window.event;
      if (ev == SDL_WINDOWEVENT_MOVED || ev == SDL_WINDOWEVENT_SIZE_CHANGED || ev == SDL_WINDOWEVENT_RESTORED) {
        TrackPlacement();
      }
      if (onFocusChanged && ev == SDL_WINDOWEVENT_FOCUS_GAINED) {
        onFocusChanged(true);
      }
      if (onFocusChanged && ev == SDL_WINDOWEVENT_FOCUS_LOST) {
        onFocusChanged(false);
      }
      if (onPauseChanged && ev == SDL_WINDOWEVENT_MINIMIZED) {
        onPauseChanged(true);
      }
      // SDL also reports a restore when a maximised window returns to normal size, so false can
      // arrive with no true before it.
      if (onPauseChanged && ev == SDL_WINDOWEVENT_RESTORED) {
        onPauseChanged(false);
      }
    }
  }
  return keepGoing;
}

void SdlWindow::TrackPlacement() {
  if (!window_) {
    return;
  }
  const Uint32 flags = SDL_GetWindowFlags(window_);
  // In these modes the size and position are not the ones to come back to, so the last plain
  // values are kept.
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) {
    return;
  }
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  windowed_.x = x;
  windowed_.y = y;
  windowed_.width = std::clamp(w, WindowPlacement::MinSize, WindowPlacement::MaxSize);
  windowed_.height = std::clamp(h, WindowPlacement::MinSize, WindowPlacement::MaxSize);
}

bool SdlWindow::isFullscreen() const {
  // The desktop flag has several bits and includes SDL_WINDOW_FULLSCREEN, so a non-zero test would
  // also accept exclusive full screen; the whole mask must match.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::SetFullscreen(bool on) {
  if (!window_ || on == isFullscreen()) {
    return;
  }
  TrackPlacement();  // the windowed size to come back to
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LogWarning(std::string("Window: full screen could not be switched: ") + SDL_GetError());
    return;
  }
  // Not every video driver gives the window its size back on leaving full screen.
  if (!on && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) {
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
  }
}

// Joins the last plain geometry with the mode of the moment, so a full-screen window still reports
// its windowed size. After Close, the mode flags are those given to Open.
WindowPlacement SdlWindow::Placement() const {
  WindowPlacement p = windowed_;
  if (window_) {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    p.fullscreen = isFullscreen();
    p.maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  }
  return p;
}

void SdlWindow::Clear() {
  if (!context_) {
    return;
  }
  glViewport(0, 0, drawableWidth(), drawableHeight());
  glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SdlWindow::Present() {
  if (!window_) {
    return;
  }
  SDL_GL_SwapWindow(window_);
  // Some drivers accept vsync and still return at once: hold the frame to the target
  // rate instead of spinning.
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const unsigned long long now = SDL_GetPerformanceCounter();
  if (lastPresent_ != 0) {
    const double spent = static_cast<double>(now - lastPresent_) / freq;
    const double left = targetFrameSeconds_ - spent;
    // With a target of 16.67 ms and 10 ms spent, 6.67 ms is left and the delay is 6, the fraction
    // being cut. A millisecond or less is not waited for, as SDL_Delay takes whole milliseconds.
    if (left > 0.001) {
      SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }
  }
  // Read again after the delay; keeping now would count this wait as part of the next frame's
  // time.
  lastPresent_ = SDL_GetPerformanceCounter();
}

int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  if (window_) {
    SDL_GL_GetDrawableSize(window_, &w, &h);
  }
  return w;
}

int SdlWindow::drawableHeight() const {
  int w = 0, h = 0;
  if (window_) {
    SDL_GL_GetDrawableSize(window_, &w, &h);
  }
  return h;
}

// Gives the time since the previous call, or 0 on the first. Every call moves the mark, so an
// extra call within a frame shortens what the next one reports.
double SdlWindow::MeasureFrameSeconds() {
  const unsigned long long now = SDL_GetPerformanceCounter();
  const double seconds = lastCounter_ == 0 ? 0.0
                                           : static_cast<double>(now - lastCounter_) /
                                                 static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  return seconds;
}

}  // namespace engine
