#pragma once
// A hidden SDL window with a current OpenGL ES 3.0 context, for screenshots,
// render tests and benchmarks (use SDL_VIDEODRIVER=offscreen without a display).
#include <memory>
#include <string>

namespace engine {

class OffscreenSurface {
 public:
  // Null (with a logged reason) when no GL ES 3 context can be made.
  static std::unique_ptr<OffscreenSurface> Create(int width, int height);
  ~OffscreenSurface();
  OffscreenSurface(const OffscreenSurface&) = delete;
  OffscreenSurface& operator=(const OffscreenSurface&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  void Swap();
  std::string glRenderer() const;

 private:
  OffscreenSurface() = default;
  static std::unique_ptr<OffscreenSurface> CreateInner(int width, int height);
  void* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
