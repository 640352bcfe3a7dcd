#pragma once
// A camera placed by its object's transform. The main camera is the first
// enabled one tagged "MainCamera", else the first enabled one.
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace engine {

class SceneCamera : public Component {
 public:
  Camera camera;
  // Draws into this texture instead of the screen when set.
  std::shared_ptr<RenderTexture> targetTexture;

  static SceneCamera* main();
  static std::vector<SceneCamera*> AllEnabled();  // by depth, then enable order
  static void AllEnabled(std::vector<SceneCamera*>& out);  // the same into `out`
  static int EnabledCount();

  // Copies the transform into the camera (the pipeline does this before drawing).
  void SyncFromTransform();
  float fieldOfView() const { return camera.fieldOfView; }
  void SetFieldOfView(float degrees) { camera.fieldOfView = degrees; }
  Vector3 WorldToScreenPoint(const Vector3& world);
  Ray ScreenPointToRay(const Vector2& screen);

  void OnEnable() override;
  void OnDisable() override;
  ~SceneCamera() override;
};

}  // namespace engine
