/*
 * Turns its object toward the main camera after the frame's updates, or leaves its rotation alone
 * when there is no main camera.
 */
#include "game/avatar/CameraFacing.h"

#include "engine/core/Maths.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ug {

void CameraFacing::LateUpdate() {
  if (engine::SceneCamera* main = engine::SceneCamera::main()) {
    Face(main->transform().position());
  }
}

void CameraFacing::Face(const engine::Vector3& cameraPosition) {
  const engine::Vector3 toCamera = cameraPosition - transform().position();
  // At zero distance there is no direction to look along.
  if (engine::Vec3::SqrMagnitude(toCamera) <= 0.0f) {
    return;
  }
  transform().LookAt(cameraPosition, engine::Vec3::Down);
}

}  // namespace ug
