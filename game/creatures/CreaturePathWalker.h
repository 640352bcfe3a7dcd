#pragma once
// Walks a marker along a creature path while a camera rig follows a camera spline,
// revealing the path's line as it goes, and tells the level event that asked for
// it when the walk is over. Nothing in the game starts it today, so it stays idle
// unless a level event calls Set and StartMove.
#include "engine/core/Maths.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace ug {

namespace Vantor {
class VNTLinearSpline;
struct VNTLinearSplineW;
}  // namespace Vantor

// The level event waiting for the walk to end.
class CreaturePathWalkerListener {
 public:
  virtual ~CreaturePathWalkerListener() = default;
  virtual void NotifyCameraFollowCompleted() = 0;
};

class CreaturePathWalker : public engine::Component {
 public:
  float SpeedMultiplier = 1.0f;
  // The camera rig that follows the camera spline (switched on while walking).
  engine::GameObject* VirtualCamera = nullptr;
  const Vantor::VNTLinearSplineW* creaturePath2 = nullptr;
  const Vantor::VNTLinearSpline* cameraPath2 = nullptr;
  float CamMoveSpeed = 0.5f;
  float TargetMaxDistance = 0.0f;
  float FollowMaxDistance = 0.0f;
  engine::Material* pathMaterial = nullptr;
  bool isMoving = false;
  float aimTF = 0.0f;
  float followTF = 0.0f;
  CreaturePathWalkerListener* leCallback = nullptr;

  // Stores both splines, the speed factor, the path line's material (may be null)
  // and the event to notify.
  void Set(const Vantor::VNTLinearSplineW* creatureSpline, const Vantor::VNTLinearSpline* cameraSpline,
           float spd, CreaturePathWalkerListener* callback, engine::Material* lineMaterial = nullptr);
  void StartMove();
  void Stop();
  void ResetPosition();
  float GetCompletionRatio() const;
  // The marker does not turn; these are kept for the event scripts that call them.
  void LookAtTarget() {}
  void LookAtTargetNow() {}

  void Update() override;
  // One rendered frame of `dt` seconds (Update runs it with the frame time).
  void StepFrame(float dt);
};

}  // namespace ug
