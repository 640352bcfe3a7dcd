/*
 * Owns the render device and drives one frame: input goes to the UI, then the pipeline draws with
 * the UI in its callback.
 */
#include "engine/ui/ScreenRenderer.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/GlesRenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/UISystem.h"

namespace engine {

ScreenRenderer::ScreenRenderer(bool useGl) {
  if (useGl) {
    auto gl = std::make_unique<GlesRenderDevice>();
    if (gl->ok()) {
      device_ = std::move(gl);
    } else {
      LogError("Renderer: falling back to the null device");
    }
  }
  // Reached without GL or after a failed start, so device_ is never null once construction ends.
  if (!device_) {
    device_ = std::make_unique<NullRenderDevice>();
  }
  RenderDevice::SetCurrent(device_.get());
}

ScreenRenderer::~ScreenRenderer() {
  // Another renderer may have installed its device since; only our own pointer is cleared before
  // the device is destroyed.
  if (RenderDevice::Current() == device_.get()) {
    RenderDevice::SetCurrent(nullptr);
  }
}

void ScreenRenderer::ProcessInput(const Input& input) {
  // Set before routing, so that touches are tested against the current window size.
  UISystem::SetScreenSize(input.screenWidth(), input.screenHeight());
  UISystem::ProcessInput(input);
}

void ScreenRenderer::Render(int width, int height) {
  width_ = width;
  height_ = height;
  UISystem::SetScreenSize(width, height);
  device_->ResetStats();
  RenderPipeline::Render(*device_, width, height, [](RenderDevice& d) { UISystem::Draw(d); });
}

bool ScreenRenderer::SaveScreenshot(const std::filesystem::path& file) {
  // Both stay 0 until the first Render().
  if (width_ <= 0 || height_ <= 0) {
    LogError("Screen capture: nothing rendered yet");
    return false;
  }
  return ScreenCapture::CaptureToPng(*device_, width_, height_, file);
}

}  // namespace engine
