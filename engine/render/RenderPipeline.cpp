/*
 * Runs a frame from cameras to captures. Each enabled camera gets its own pass, filled with the
 * draw calls collected from renderers its culling mask admits. A closing pass on the screen then
 * carries the overlay, and queued capture callbacks share one sprite read from it.
 */
#include "engine/render/RenderPipeline.h"

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"

namespace engine {

Color RenderPipeline::defaultClearColor{0.1f, 0.12f, 0.16f, 1.0f};

namespace {
std::vector<RenderPipeline::CaptureDone>& Pending() {
  static std::vector<RenderPipeline::CaptureDone> list;
  return list;
}
}  // namespace

void RenderPipeline::RequestCapture(CaptureDone done) {
  if (done) {
    Pending().push_back(std::move(done));
  }
}

int RenderPipeline::pendingCaptures() {
  return static_cast<int>(Pending().size());
}

void RenderPipeline::Render(RenderDevice& device, int width, int height, const Overlay& overlay) {
  // Both lists are static so that their capacity carries over from frame to frame.
  static std::vector<DrawCall> calls;
  static std::vector<SceneCamera*> cameras;
  device.BeginFrame();
  bool screenCleared = false;
  SceneCamera::AllEnabled(cameras);
  for (SceneCamera* sc : cameras) {
    Camera& cam = sc->camera;
    sc->SyncFromTransform();
    RenderTexture* target = sc->targetTexture.get();
    int w = target ? target->width() : width, h = target ? target->height() : height;
    cam.SetPixelSize(w, h);
    device.BeginPass(w, h, target);
    // The first camera on the screen clears colour even with its flag off, so the previous frame
    // cannot show through; later ones follow their flag.
    device.Clear(cam.clearColor || (!target && !screenCleared), true, cam.backgroundColor);
    if (!target) {
      screenCleared = true;
    }
    calls.clear();
    for (Renderer* r : Renderer::All()) {
      if (!r->isActiveAndEnabled()) {
        continue;
      }
      // Layer 3 tests bit 8 of the mask; & 31 keeps the shift within 32 bits.
      if ((cam.cullingMask & (1 << (r->gameObject().layer() & 31))) == 0) {
        continue;
      }
      r->CollectDrawCalls(cam, calls);
    }
    device.DrawMeshes(cam, calls);
    device.EndPass();
  }
  // Runs even without an overlay, so the last pass, the one captures read, is the screen and not a
  // camera's texture.
  device.BeginPass(width, height, nullptr);
  if (!screenCleared) {
    device.Clear(true, true, defaultClearColor);
  }
  if (overlay) {
    overlay(device);
  }
  device.EndPass();
  if (!Pending().empty()) {
    std::vector<CaptureDone> waiting;
    // Emptying the queue first means a callback that requests another capture queues it for the
    // next frame and leaves this loop's list alone.
    waiting.swap(Pending());
    auto sprite = ScreenCapture::CaptureToSprite(device, width, height);
    for (auto& done : waiting) {
      done(sprite);
    }
  }
}

}  // namespace engine
