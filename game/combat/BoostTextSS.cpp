/*
 * Turns a boost value into short text, shows or hides the object with it, and plays a shrinking
 * bounce while facing the camera.
 */
#include "game/combat/BoostTextSS.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"

namespace ug {

void BoostTextSS::Init(engine::GameObject* cam) {
  theCamera = cam;
  isActive = false;
  currValue = 0;
  text_.clear();
  gameObject().SetActive(false);
}

std::string BoostTextSS::Format(float val, int decimalPoint) {
  // The caps are exclusive: 60 still prints with its decimal and 9 as a digit, while anything
  // above becomes 60+ or 9+.
  if (decimalPoint == 1) {
    return val > 60.0f ? std::string("60+") : engine::Format("F1", val);
  }
  return val > 9.0f ? std::string("9+") : engine::Format("F0", val);
}

void BoostTextSS::SetValue(float val, bool bounceText) {
  // Rounds down so the counter never overstates: 2.37 becomes 2.3 with one decimal, and 2.9
  // becomes 2 without.
  const float v = DecimalPoint == 1 ? std::trunc(val * 10.0f) / 10.0f : std::floor(val);
  if (v != currValue) {
    currValue = v;
    if (bounceText) {
      timer = 1;
      ++bounces_;
    }
    text_ = Format(v, DecimalPoint);
  }
  const bool show = currValue > 0;
  if (show != isActive || gameObject().activeSelf() != show) {
    isActive = show;
    gameObject().SetActive(show);
  }
}

void BoostTextSS::Update() {
  Step(engine::Time::deltaTime());
}

void BoostTextSS::Step(float dt) {
  if (timer > 0) {
    // The timer falls from 1 to 0 in half a second; at 0.5 the scale is 1.125, down from 1.5.
    const float s = 1.0f + 0.5f * std::clamp(timer * timer, 0.0f, 1.0f);
    transform().SetLocalScale(engine::Vector3(s, s, s));
    timer -= 2.0f * dt;
  }
  if (theCamera) {
    transform().SetRotation(theCamera->transform().rotation());
  }
}

}  // namespace ug
