#pragma once
// OpenGL ES 3.0 backend. Needs a current GL context (the SDL window's, or an
// offscreen EGL one). Meshes and textures upload lazily and re-upload when their
// version changes.
#include <memory>
#include <unordered_map>

#include "engine/render/RenderDevice.h"

namespace engine {

class GlesRenderDevice : public RenderDevice {
 public:
  // Compiles the built-in shaders; check ok() afterwards.
  GlesRenderDevice();
  ~GlesRenderDevice() override;
  bool ok() const { return ok_; }

  bool IsNull() const override { return false; }
  void BeginPass(int width, int height, RenderTexture* target) override;
  void Clear(bool color, bool depth, Color clearColor) override;
  void DrawMeshes(const Camera& camera, std::span<const DrawCall> calls) override;
  void DrawUI(std::span<const UIVertex> vertices, std::span<const UIBatch> batches) override;
  void EndPass() override;
  bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) override;
  void ReleaseMesh(uint64_t meshId) override;
  void ReleaseTexture(uint64_t textureId) override;

  // Scene lighting: one directional light plus ambient.
  Vector3 lightDirection{-0.35f, -0.75f, 0.55f};
  Color lightColor{1.0f, 0.95f, 0.85f, 1.0f};
  Color ambientColor{0.32f, 0.36f, 0.45f, 1.0f};

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool ok_ = false;
};

}  // namespace engine
