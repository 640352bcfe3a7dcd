#pragma once
// An offscreen GL ES surface that draws the UI canvas (540 x 960 units) at a pixel
// size of its own and reads it back, for the screens' render tests. It makes its render
// device the current one for its life.
//
//   ugtest::UICanvas canvas{270, 480};          // a test fixture's member
//   if (!canvas.Ready()) GTEST_SKIP() << canvas.Missing();
//   const auto rgba = canvas.Draw("end_screen_win");  // also shots/end_screen_win.png
//   canvas.Count(rgba, {20, 24}, {520, 174}, [](engine::Color c) { return c.r > 0.8f; });
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Maths.h"

namespace engine {
class GlesRenderDevice;
class OffscreenSurface;
}  // namespace engine

namespace ugtest {

class UICanvas {
 public:
  static constexpr float CanvasWidth = 540, CanvasHeight = 960;

  UICanvas(int width, int height);
  ~UICanvas();
  UICanvas(const UICanvas&) = delete;
  UICanvas& operator=(const UICanvas&) = delete;

  // False without a GL ES context or without fonts; Missing() says which.
  bool Ready() const { return missing_.empty(); }
  const std::string& Missing() const { return missing_; }

  // Draws the UI, writes it to shots/<shot>.png in the build folder and returns its
  // RGBA pixels (rows from the bottom).
  std::vector<uint8_t> Draw(const std::string& shot);
  // The pixel at canvas point p (y up from the bottom).
  engine::Color At(const std::vector<uint8_t>& rgba, engine::Vector2 p) const;
  // Canvas points of the rectangle [from, to), every second unit, whose pixel passes `test`.
  template <class Test>
  int Count(const std::vector<uint8_t>& rgba, engine::Vector2 from, engine::Vector2 to, Test test) const {
    int n = 0;
    for (float y = from.y; y < to.y; y += 2) {
      for (float x = from.x; x < to.x; x += 2) n += test(At(rgba, {x, y})) ? 1 : 0;
    }
    return n;
  }

  const int width, height;

 private:
  std::string missing_;
  std::unique_ptr<engine::OffscreenSurface> surface_;
  std::unique_ptr<engine::GlesRenderDevice> device_;
};

}  // namespace ugtest
