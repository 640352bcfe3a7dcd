#include "engine/render/OffscreenSurface.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UG_HAS_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define UG_HAS_LSAN 1
#endif
#ifdef UG_HAS_LSAN
#include <sanitizer/lsan_interface.h>
// The GL driver keeps allocations it never frees (and may be unloaded before the
// leak check runs); they are not ours, so the surface's lifetime is not checked.
#define UG_LSAN_OFF() __lsan_disable()
#define UG_LSAN_ON() __lsan_enable()
#else
#define UG_LSAN_OFF() (void)0
#define UG_LSAN_ON() (void)0
#endif

namespace engine {

std::unique_ptr<OffscreenSurface> OffscreenSurface::Create(int width, int height) {
  UG_LSAN_OFF();
  std::unique_ptr<OffscreenSurface> made = CreateInner(width, height);
  if (!made) {
    UG_LSAN_ON();
  }
  return made;
}

std::unique_ptr<OffscreenSurface> OffscreenSurface::CreateInner(int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError(std::string("Offscreen surface: video init failed: ") + SDL_GetError());
    return nullptr;
  }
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
  std::unique_ptr<OffscreenSurface> s(new OffscreenSurface());
  s->window_ = window;
  s->context_ = context;
  s->width_ = width;
  s->height_ = height;
  return s;
}

OffscreenSurface::~OffscreenSurface() {
  if (context_) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) {
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  UG_LSAN_ON();
}

void OffscreenSurface::Swap() {
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

std::string OffscreenSurface::glRenderer() const {
  const GLubyte* r = glGetString(GL_RENDERER);
  return r ? reinterpret_cast<const char*>(r) : "";
}

}  // namespace engine
