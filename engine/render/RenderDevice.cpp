/*
 * Holds the pointer to the current device and the null backend, which records draws instead of
 * rasterising them. BeginFrame empties the records, then passes, mesh calls and UI batches pile up
 * until the next frame. The counters in stats_ are separate: they keep adding up across frames
 * until ResetStats.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>

namespace engine {

namespace {
RenderDevice* currentDevice = nullptr;
}

RenderDevice::~RenderDevice() {
  // Only the current device clears the pointer, so destroying another one leaves the current one
  // set.
  if (currentDevice == this) {
    currentDevice = nullptr;
  }
}

RenderDevice* RenderDevice::Current() {
  return currentDevice;
}
void RenderDevice::SetCurrent(RenderDevice* device) {
  currentDevice = device;
}

NullRenderDevice::~NullRenderDevice() = default;

void NullRenderDevice::BeginFrame() {
  calls_.clear();
  uiVertices_.clear();
  uiBatches_.clear();
  passes_ = 0;
}

void NullRenderDevice::BeginPass(int, int, RenderTexture* target) {
  target_ = target;
  ++passes_;
}

void NullRenderDevice::Clear(bool color, bool, Color c) {
  // A clear of depth alone keeps the recorded colour, which ReadPixels later returns.
  if (color) {
    clearColor_ = c;
  }
}

void NullRenderDevice::DrawMeshes(const Camera&, std::span<const DrawCall> calls) {
  for (const DrawCall& call : calls) {
    if (!call.mesh || !call.material) {
      continue;
    }
    // The material is stored by value, so later parameter changes do not alter the record.
    calls_.push_back({call.mesh->Id(), call.material->shader, *call.material, call.model});
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(call.mesh->TriangleCount());
  }
}

void NullRenderDevice::DrawUI(std::span<const UIVertex> vertices, std::span<const UIBatch> batches) {
  // Batches index their own call's vertices, so they are shifted into the joint list: after 6
  // stored vertices, firstVertex 0 becomes 6.
  const uint32_t base = static_cast<uint32_t>(uiVertices_.size());
  uiVertices_.insert(uiVertices_.end(), vertices.begin(), vertices.end());
  for (UIBatch b : batches) {
    b.firstVertex += base;
    uiBatches_.push_back(b);
    ++stats_.uiBatches;
    stats_.uiTriangles += static_cast<int>(b.vertexCount / 3);
  }
}

bool NullRenderDevice::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0) {
    return false;
  }
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Adding .5 before the cast rounds to nearest: 0.5 becomes 128.
  const uint8_t px[4] = {static_cast<uint8_t>(std::clamp(clearColor_.r, 0.f, 1.f) * 255.f + .5f),
                         static_cast<uint8_t>(std::clamp(clearColor_.g, 0.f, 1.f) * 255.f + .5f),
                         static_cast<uint8_t>(std::clamp(clearColor_.b, 0.f, 1.f) * 255.f + .5f),
                         static_cast<uint8_t>(std::clamp(clearColor_.a, 0.f, 1.f) * 255.f + .5f)};
  for (size_t i = 0; i < rgba.size(); i += 4) {
    std::copy(px, px + 4, rgba.begin() + static_cast<long>(i));
  }
  return true;
}

}  // namespace engine
