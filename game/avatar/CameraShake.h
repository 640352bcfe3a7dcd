#pragma once
// Sway and shocks of the level camera. It sits on the main camera under the
// cylinder camera's rig and moves the camera about its rest pose: a short random
// shock when the trunk is hit (when camera motion is on in the settings), the zoom's
// offset along the view, and a slow Perlin sway that is off unless a scene asks for it
// (ApplyPos, ApplyRot): in play the camera must stand exactly still when nothing moves
// it, or the spots slide away from under the player's tap.
#include "engine/core/Maths.h"
#include "engine/scene/Component.h"
#include "game/level/LEHooks.h"

namespace ug {

class CameraShake : public engine::Component, public LECameraShakeHooks {
 public:
  static constexpr const char* ClassName = "CameraShake";

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  // A shock of BoomShakeDuration x power01 + 0.2 seconds and BoomShakePower x power01 + 0.2 size
  // (none while ApplyShock is off).
  void ApplyShake(float power01) override;
  void SetZoom(float z);
  float GetZoom() const { return zoomLevel; }
  void SetPaused(bool paused) { isPaused = paused; }
  // The rest pose is the object's local pose now.
  void CaptureRestPose();
  // One frame: the noise advances, the shock runs down by `fixedStep`.
  void Step(float fixedStep);

  float noiseX = 0.0f;
  float noiseY = 0.0f;
  float noiseXOffset = 0.5f;
  float noiseYOffset = 0.3f;
  float noiseAdvanceStep = 0.005f;
  bool ApplyPos = false;
  bool ApplyRot = false;
  bool ApplyShock = true;
  float PosScale = 0.5f;
  float RotScale = 0.05f;
  float BoomShakePower = 1.0f;
  float BoomShakeDuration = 0.4f;
  float boomShakeTimer = 0.0f;
  float boomShakeAmount = 0.0f;
  bool applyBoomShake = false;
  float zoomLevel = 0.0f;
  float motionScale = 1.0f;
  engine::Vector3 localCameraPos{0.0f};
  engine::Quaternion localCameraRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vector3 TgtCameraPos{0.0f};
  engine::Quaternion TgtCameraRot{1.0f, 0.0f, 0.0f, 0.0f};
  bool isPaused = false;

 private:
  bool restCaptured_ = false;
};

}  // namespace ug
