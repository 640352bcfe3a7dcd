/*
 * Keeps turning its object to random directions from Start until isRunning is cleared or the
 * object is destroyed.
 */
#include "game/creatures/RandomDirectionChange.h"

#include "engine/core/Random.h"
#include "engine/scene/Transform.h"

namespace ug {

void RandomDirectionChange::Start() {
  // Set before the routine starts, because its loop tests the flag first.
  isRunning = true;
  StartRoutine(Turn());
}

void RandomDirectionChange::OnDestroy() {
  isRunning = false;
  StopAllRoutines();
}

engine::Routine RandomDirectionChange::Turn() {
  while (isRunning) {
    co_await engine::WaitSeconds{engine::Random::Range(0.0f, delayRange)};
    // The flag may have been cleared during the wait.
    if (!isRunning) {
      break;
    }
    const engine::Vector3 dir(engine::Random::Range(minDir.x, maxDir.x),
                              engine::Random::Range(minDir.y, maxDir.y),
                              engine::Random::Range(minDir.z, maxDir.z));
    // A zero vector gives no direction to face.
    if (glm::length(dir) > 0.0f) {
      transform().SetForward(dir);
    }
    // A zero wait would turn it every frame, never stalling the routine.
    if (delayRange <= 0.0f) {
      co_await engine::NextFrame{};
    }
  }
}

}  // namespace ug
