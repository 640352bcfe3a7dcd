/*
 * Renders the UI into an offscreen GL ES surface of a test's chosen pixel size and reads it back,
 * so a test can look at single pixels. The constructor stops at the first thing it lacks and
 * leaves the reason in missing_, so Draw may run only once Ready is true. At turns canvas units
 * into an index into the bytes Draw returned.
 */
#include "tests/support/game/UICanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/render/GlesRenderDevice.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Font.h"
#include "engine/ui/UISystem.h"

namespace ugtest {

UICanvas::UICanvas(int w, int h) : width(w), height(h) {
  surface_ = engine::OffscreenSurface::Create(width, height);
  if (!surface_) {
    missing_ = "no GL ES context";
    return;
  }
  if (!engine::FontLibrary::Current().Primary()) {
    missing_ = "no fonts";
    return;
  }
  device_ = std::make_unique<engine::GlesRenderDevice>();
  if (!device_->ok()) {
    ADD_FAILURE() << "the GL ES render device did not start";
    missing_ = "no render device";
    return;
  }
  engine::RenderDevice::SetCurrent(device_.get());
}

UICanvas::~UICanvas() {
  // Cleared before device_ is destroyed, so the current device is not left pointing at freed
  // memory.
  if (device_) engine::RenderDevice::SetCurrent(nullptr);
}

std::vector<uint8_t> UICanvas::Draw(const std::string& shot) {
  engine::UISystem::SetScreenSize(width, height);
  engine::RenderPipeline::Render(*device_, width, height, [](engine::RenderDevice& d) { engine::UISystem::Draw(d); });
  std::vector<uint8_t> rgba;
  EXPECT_TRUE(device_->ReadPixels(width, height, rgba));
  engine::ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots" / (shot + ".png"), width, height,
                                  rgba);
  return rgba;
}

engine::Color UICanvas::At(const std::vector<uint8_t>& rgba, engine::Vector2 p) const {
  // Scales, then clamps: at width 270, x 20 gives pixel 10, and x 540 gives 270, held to 269.
  const int x = std::clamp(static_cast<int>(p.x * static_cast<float>(width) / CanvasWidth), 0, width - 1);
  const int y = std::clamp(static_cast<int>(p.y * static_cast<float>(height) / CanvasHeight), 0, height - 1);
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  // Alpha is fixed at full; the byte read back is ignored.
  return engine::Color(rgba[i], rgba[i + 1], rgba[i + 2], 255) / 255.0f;
}

}  // namespace ugtest
