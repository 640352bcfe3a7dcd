#pragma once
// A texture a camera can draw into. The GL backend renders into it on the GPU;
// Resolve() copies the result into the texture's CPU pixels when they are needed
// (sprites made from it are drawn from the GPU copy either way).
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderDevice;

class RenderTexture {
 public:
  RenderTexture(int width, int height);
  int width() const { return texture_->Width(); }
  int height() const { return texture_->Height(); }
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  // Reads the last pass drawn into this target back into texture()'s pixels.
  bool Resolve(RenderDevice& device);

 private:
  std::shared_ptr<Texture2D> texture_;
};

}  // namespace engine
