/*
 * Remembers where the last activated virtual camera stood, so the level camera can glide back from
 * there. ActivateEvent claims the shared slot, and LateUpdate refreshes the position while that
 * camera holds it. The position is stored apart from the pointer and so outlives the camera, until
 * Forget.
 */
#include "game/avatar/CameraEventNotifier.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/avatar/CylinderCameraController.h"

namespace ug {

namespace {
CameraEventNotifier* gLast = nullptr;
engine::Vector3 gLastPosition{0.0f};
bool gHasLast = false;
}  // namespace

CameraEventNotifier::~CameraEventNotifier() {
  if (gLast == this) {
    gLast = nullptr;
  }
}

void CameraEventNotifier::ActivateEvent() {
  // Cameras on the level's own rig do not count.
  if (gameObject().GetComponentInParent<CylinderCameraController>(true)) {
    return;
  }
  gLast = this;
  Remember();
}

void CameraEventNotifier::Remember() {
  gLastPosition = transform().position();
  gHasLast = true;
}

void CameraEventNotifier::LateUpdate() {
  // An animated virtual camera: the glide back starts from where it ended.
  if (gLast == this) {
    Remember();
  }
}

void CameraEventNotifier::OnDestroy() {
  if (gLast == this) {
    gLast = nullptr;
  }
}

CameraEventNotifier* CameraEventNotifier::Live() {
  return gLast && gLast->gameObject().activeInHierarchy() && gLast->enabled() ? gLast : nullptr;
}

bool CameraEventNotifier::LastActivePosition(engine::Vector3& out) {
  // Catches movement since the last LateUpdate; an inactive camera leaves the stored position as
  // it was.
  if (gLast && gLast->gameObject().activeInHierarchy()) {
    gLast->Remember();
  }
  if (!gHasLast) {
    return false;
  }
  out = gLastPosition;
  return true;
}

void CameraEventNotifier::Forget() {
  gLast = nullptr;
  gHasLast = false;
}

}  // namespace ug
