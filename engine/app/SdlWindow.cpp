#include "engine/app/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlDriverLeakCheck.h"

namespace engine {

SdlWindow::~SdlWindow() {
  Close();
}

bool SdlWindow::Open(const std::string& title, int width, int height, std::string* error) {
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
  ownsVideo_ = true;
  GlDriverLeakPause driverCalls;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // No high-DPI drawable: mouse and touch positions arrive in window units, and the
  // frame is drawn in the same units, so a tap lands where it is drawn.
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!window_) {
    return fail(std::string("no window: ") + SDL_GetError());
  }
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
  if (ownsVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  ownsVideo_ = false;
  vsync_ = false;
}

bool SdlWindow::PollEvents() {
  bool keepGoing = true;
  SDL_Event e;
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
    if (e.type == SDL_WINDOWEVENT) {
      const auto ev = e.window.event;
      if (onFocusChanged && ev == SDL_WINDOWEVENT_FOCUS_GAINED) {
        onFocusChanged(true);
      }
      if (onFocusChanged && ev == SDL_WINDOWEVENT_FOCUS_LOST) {
        onFocusChanged(false);
      }
      if (onPauseChanged && ev == SDL_WINDOWEVENT_MINIMIZED) {
        onPauseChanged(true);
      }
      if (onPauseChanged && ev == SDL_WINDOWEVENT_RESTORED) {
        onPauseChanged(false);
      }
    }
  }
  return keepGoing;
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
    if (left > 0.001) {
      SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }
  }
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

double SdlWindow::MeasureFrameSeconds() {
  const unsigned long long now = SDL_GetPerformanceCounter();
  const double seconds = lastCounter_ == 0 ? 0.0
                                           : static_cast<double>(now - lastCounter_) /
                                                 static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  return seconds;
}

}  // namespace engine
