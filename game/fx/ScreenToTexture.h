#pragma once
// Copies the finished frame into a new texture and shows it in an image
// (a still of the level behind a menu).
#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace ug {

class ScreenToTexture : public engine::Component {
 public:
  ScreenToTexture() = default;
  ScreenToTexture(const ScreenToTexture& o) : engine::Component(o) {}
  engine::Image* theImage = nullptr;

  // At the end of the current frame: the whole screen as a 24-bit RGB texture with
  // mip maps, shown by theImage with the full rectangle and the pivot at the centre.
  void TakeScreenshot();
  bool pending() const { return pending_; }
  void OnDestroy() override;
  ~ScreenToTexture() override { *self_ = nullptr; }

 private:
  std::shared_ptr<ScreenToTexture*> self_ = std::make_shared<ScreenToTexture*>(this);
  bool pending_ = false;
};

}  // namespace ug
