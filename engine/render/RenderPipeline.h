#pragma once
// One rendered frame: every enabled scene camera in depth order draws the enabled
// renderers on its layers (into its target texture or the screen), then the
// overlay (the UI) is drawn over the screen, then pending screen captures are
// taken from the finished frame.
#include <functional>
#include <memory>

#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderPipeline {
 public:
  using Overlay = std::function<void(RenderDevice&)>;
  using CaptureDone = std::function<void(std::shared_ptr<Sprite>)>;

  static void Render(RenderDevice& device, int width, int height, const Overlay& overlay = {});
  // The sprite of the next finished frame goes to `done` (null when it cannot be read).
  static void RequestCapture(CaptureDone done);
  static int pendingCaptures();
  static Color defaultClearColor;
};

}  // namespace engine
