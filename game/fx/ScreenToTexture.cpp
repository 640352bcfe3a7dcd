#include "game/fx/ScreenToTexture.h"

#include "engine/render/RenderPipeline.h"
#include "engine/ui/Image.h"

namespace ug {

void ScreenToTexture::TakeScreenshot() {
  if (pending_) {
    return;
  }
  pending_ = true;
  // The pipeline answers after the frame is drawn; a destroyed component is skipped.
  std::weak_ptr<ScreenToTexture*> weak = self_;
  engine::RenderPipeline::RequestCapture([weak](std::shared_ptr<engine::Sprite> sprite) {
    auto alive = weak.lock();
    if (!alive || !*alive) {
      return;
    }
    ScreenToTexture& self = **alive;
    self.pending_ = false;
    if (sprite && self.theImage) {
      self.theImage->sprite = std::move(sprite);
    }
  });
}

void ScreenToTexture::OnDestroy() {
  *self_ = nullptr;
}

}  // namespace ug
