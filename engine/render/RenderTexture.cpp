#include "engine/render/RenderTexture.h"

#include "engine/render/RenderDevice.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height) : texture_(std::make_shared<Texture2D>(width, height)) {
  texture_->linearFilter = true;
}

bool RenderTexture::Resolve(RenderDevice& device) {
  std::vector<uint8_t> pixels;
  if (!device.ReadPixels(width(), height(), pixels)) {
    return false;
  }
  texture_->Pixels() = std::move(pixels);
  // The GPU copy already holds these pixels; the version bump re-uploads the same.
  texture_->MarkChanged();
  return true;
}

}  // namespace engine
