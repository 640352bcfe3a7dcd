#pragma once
// The boost counter floating above a tower: boosted shots left, or seconds of boost
// left with one decimal. It bounces when a boost is added, shows only while the value
// is above zero and turns to face the camera.
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace ug {

class BoostTextSS : public engine::Component {
 public:
  // 1: the value keeps one decimal (seconds); 0: whole numbers (shots).
  int DecimalPoint = 0;

  void Init(engine::GameObject* cam);
  // Stores the value (truncated to the shown precision); when it changed, starts a
  // bounce if asked and rewrites the text. The object is active while the value is
  // above zero.
  void SetValue(float val, bool bounceText);
  void Update() override;
  // One frame of dt game seconds.
  void Step(float dt);

  const std::string& Text() const { return text_; }
  float CurrentValue() const { return currValue; }
  bool IsShown() const { return isActive; }
  int BounceCount() const { return bounces_; }
  engine::GameObject* GetCamera() const { return theCamera; }
  // Formats a value as the counter shows it.
  static std::string Format(float val, int decimalPoint);

 private:
  float timer = 0;
  engine::GameObject* theCamera = nullptr;
  float currValue = 0;
  bool isActive = false;
  std::string text_;
  int bounces_ = 0;
};

}  // namespace ug
