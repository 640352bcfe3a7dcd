#pragma once
// The drawing backend: GLES 3.0 for windows and offscreen screenshots, or the
// null backend for headless runs and tests, which keeps what it was asked to
// draw (so tests can check it) but draws nothing.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class RenderTexture;

struct DrawCall {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4 model{1.0f};
};

// UI and text geometry in target pixels, (0, 0) at the bottom-left.
struct UIVertex {
  Vector2 position{0.0f};
  Vector2 uv{0.0f};
  Color color{1.0f};
};

// A run of triangles (three vertices each) sharing a texture and a clip rectangle.
struct UIBatch {
  const Texture2D* texture = nullptr;  // null draws untextured
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
  Vector4 clip{0, 0, -1, -1};  // x, y, width, height in pixels; negative width = no clip
};

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int uiBatches = 0;
  int uiTriangles = 0;
};

class RenderDevice {
 public:
  virtual ~RenderDevice();

  // The device textures and meshes release themselves from.
  static RenderDevice* Current();
  static void SetCurrent(RenderDevice* device);

  virtual bool IsNull() const = 0;
  // Starts a frame (the null device forgets the previous frame's records here).
  virtual void BeginFrame() {}
  // Starts drawing into `target`, or the window's back buffer when null.
  virtual void BeginPass(int width, int height, RenderTexture* target) = 0;
  virtual void Clear(bool color, bool depth, Color clearColor) = 0;
  virtual void DrawMeshes(const Camera& camera, std::span<const DrawCall> calls) = 0;
  virtual void DrawUI(std::span<const UIVertex> vertices, std::span<const UIBatch> batches) = 0;
  virtual void EndPass() = 0;
  // RGBA of the last pass's target, rows bottom to top. False when nothing can be read.
  virtual bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) = 0;

  virtual void ReleaseMesh(uint64_t meshId) = 0;
  virtual void ReleaseTexture(uint64_t textureId) = 0;

  const FrameStats& stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }

 protected:
  FrameStats stats_;
};

// Keeps the last frame's calls and geometry for inspection; draws nothing.
class NullRenderDevice : public RenderDevice {
 public:
  struct RecordedCall {
    uint64_t meshId;
    ShaderKind shader;
    Material material;  // the parameters as they were at draw time
    Matrix4 model;
  };

  ~NullRenderDevice() override;
  bool IsNull() const override { return true; }
  void BeginFrame() override;
  void BeginPass(int width, int height, RenderTexture* target) override;
  void Clear(bool color, bool depth, Color clearColor) override;
  void DrawMeshes(const Camera& camera, std::span<const DrawCall> calls) override;
  void DrawUI(std::span<const UIVertex> vertices, std::span<const UIBatch> batches) override;
  void EndPass() override {}
  // A frame of the clear colour.
  bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) override;
  void ReleaseMesh(uint64_t) override {}
  void ReleaseTexture(uint64_t) override {}

  const std::vector<RecordedCall>& calls() const { return calls_; }
  const std::vector<UIVertex>& uiVertices() const { return uiVertices_; }
  const std::vector<UIBatch>& uiBatches() const { return uiBatches_; }
  Color clearColor() const { return clearColor_; }
  RenderTexture* target() const { return target_; }
  int passes() const { return passes_; }

 private:
  std::vector<RecordedCall> calls_;
  std::vector<UIVertex> uiVertices_;
  std::vector<UIBatch> uiBatches_;
  Color clearColor_{0, 0, 0, 1};
  RenderTexture* target_ = nullptr;
  int passes_ = 0;
};

}  // namespace engine
