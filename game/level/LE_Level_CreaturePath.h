#pragma once
// Reveals one creature path: the path's line is shown and its "_Reveal" value runs
// from 0 to 1 over F_RevealSpeed seconds of game time, in the path's colour. The
// first path of a level also places the camera near the path's end.
#include "engine/core/Maths.h"
#include "game/level/LE.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace ug {

namespace Vantor {
struct VNTLinearSplineW;
}

class LE_Level_CreaturePath : public LE {
 public:
  static constexpr float AnimPathSpeed = 0.1f;

  using LE::LE;
  void PostLoad() override;
  void PreRun() override;
  void Running() override;
  void PostRun() override;
  // A camera walk along the path would end the event through these.
  void NotifyCameraFollowCompleted() { SetStatus(LEStatus::Finished); }
  void Stop() { SetStatus(LEStatus::Finished); }
  void NotifySkip() {}

  float pathRevealedRatio = 0;
  const Vantor::VNTLinearSplineW* creaturePath = nullptr;
  engine::GameObject* pathObject = nullptr;
  engine::GameObject* creaturePathWalker = nullptr;
  engine::Material* pathMaterial = nullptr;  // the path line's own material, or null
  engine::Color pathColor{0, 0, 0, 1};
  float revealDuration = 0;

 private:
  void SetReveal(float ratio);
};

}  // namespace ug
