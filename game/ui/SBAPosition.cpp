/*
 * Plays authored curves against a clock that each component adds up for itself, one moving its
 * object and the other scaling it and fading its image.
 */
#include "game/ui/SBAPosition.h"

#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ug::VUI {

void SBAPosition::Update() {
  time += engine::Time::deltaTime();
  engine::Vector3 p(CurveX.Evaluate(time), CurveY.Evaluate(time), CurveZ.Evaluate(time));
  // On a UI rectangle the local position is the pivot's place in the parent.
  if (auto* rect = GetComponent<engine::RectTransform>()) {
    rect->SetLocalPosition({p.x, p.y});
  } else {
    transform().SetLocalPosition(p);
  }
}

void SBASizeAlpha::Start() {
  image = GetComponent<engine::Image>();
  if (image) {
    // The tint is taken once here; Update replaces only the alpha, so a colour given to the image
    // later is overwritten on the next frame.
    imgColor = image->color;
  }
}

void SBASizeAlpha::Update() {
  time += engine::Time::deltaTime();
  float s = Scale.Evaluate(time);
  transform().SetLocalScale({s, s, s});
  if (image) {
    image->color = engine::Color(imgColor.r, imgColor.g, imgColor.b, Alpha.Evaluate(time));
  }
}

}  // namespace ug::VUI
