#include "game/splines/MovingTransform.h"

#include "engine/scene/Transform.h"
#include "engine/time/FrameClock.h"

namespace ug::Vantor {

void MovingTransform::Start() {
  originalLocalPos = transform().localPosition();
  isRunning = true;
  StartRoutine(Run());
}

engine::Routine MovingTransform::Run() {
  float step = -1.0f;  // fixed once, from the first frame that moves
  float direction = 1.0f;
  t_ = 0.0f;
  for (;;) {
    const float dt = engine::Time::deltaTime();
    if (dt > 0.0f) {
      if (step < 0.0f) step = Duration > 0.0f ? dt / Duration : 1.0f;
      t_ += direction * step;
      if (t_ >= 1.0f) {
        t_ = 1.0f;
        direction = -1.0f;
      } else if (t_ <= 0.0f) {
        t_ = 0.0f;
        direction = 1.0f;
      }
      transform().SetLocalPosition(PositionAt(t_));
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace ug::Vantor
