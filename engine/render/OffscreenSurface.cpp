/*
 * Sets up SDL video, a hidden window and a GL ES 3 context in that order, and each failure undoes
 * the steps before it. The destructor takes the same things down in reverse. Creation and
 * destruction each run with a GlDriverLeakPause in scope.
 */
#include "engine/render/OffscreenSurface.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/GlDriverLeakCheck.h"

namespace engine {

std::unique_ptr<OffscreenSurface> OffscreenSurface::Create(int width, int height) {
  // Lives until CreateInner has returned, so it spans the early failure returns too.
  GlDriverLeakPause driverCalls;
  return CreateInner(width, height);
}

std::unique_ptr<OffscreenSurface> OffscreenSurface::CreateInner(int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError(std::string("Offscreen surface: video init failed: ") + SDL_GetError());
    return nullptr;
  }
  // SDL reads these attributes when it makes the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                        height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    LogError(std::string("Offscreen surface: no window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    LogError(std::string("Offscreen surface: no GL ES 3 context: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, context);
  PinGlDriver();
  // The constructor is private, so std::make_unique couldn't call it.
  std::unique_ptr<OffscreenSurface> s(new OffscreenSurface());
  s->window_ = window;
  s->context_ = context;
  s->width_ = width;
  s->height_ = height;
  return s;
}

OffscreenSurface::~OffscreenSurface() {
  GlDriverLeakPause driverCalls;
  if (context_) {
    // The context goes before the window it was made for.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) {
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  }
  // SDL counts subsystem starts, so this gives back only this surface's own and leaves other users
  // of video running.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenSurface::Swap() {
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

std::string OffscreenSurface::glRenderer() const {
  // glGetString can return null, for instance with no current context, and a std::string can't be
  // built from null.
  const GLubyte* r = glGetString(GL_RENDERER);
  return r ? reinterpret_cast<const char*>(r) : "";
}

}  // namespace engine
