#pragma once
// A UI image: a sprite (or a flat colour) stretched over its rectangle, with an
// optional fill that shows only part of it (bars, radial timers).
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Filled };
  enum class FillMethod { Horizontal = 0, Vertical, Radial360 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  bool preserveAspect = false;

  void Populate(UIGeometry& out, const Matrix4& toScreen, float alpha) override;
  bool HitTest(Vector2 local) const override;
  // The rect the sprite is drawn into (smaller than the rectangle with preserveAspect).
  Rect DrawRect() const;
};

}  // namespace engine
