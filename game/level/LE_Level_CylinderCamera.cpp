#include "game/level/LE_Level_CylinderCamera.h"

#include <algorithm>

#include "engine/core/Maths.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/avatar/CylinderCameraController.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"

namespace ug {

void LE_Level_CylinderCamera::PostLoad() {
  timer = 0;
  is360 = theData->GetB(LEVEL_CylinderCamera::B_Is360);
  hasVerticalLimit = theData->GetB(LEVEL_CylinderCamera::B_LimitVertical);
  const LESpecificData* data = HasRunner() ? Runner().LevelSpecificData : nullptr;
  cylinderCam = data && data->TheCylinderCamera
                    ? data->TheCylinderCamera->GetComponentInChildren<CylinderCameraController>(true)
                    : nullptr;
  camOverScrollY = cylinderCam ? cylinderCam->OverscrollThreshold.y : 0.0f;
  const float current = cylinderCam ? cylinderCam->CameraDistance : 0.0f;
  const float distance = theData->GetF(LEVEL_CylinderCamera::F_Distance);
  distanceTgt = theData->GetB(LEVEL_CylinderCamera::B_IsDistanceOffset) ? current + distance : distance;
}

void LE_Level_CylinderCamera::PreRun() {
  if (cylinderCam) {
    cylinderCam->CanRotate360 = is360;
  }
}

void LE_Level_CylinderCamera::Running() {
  timer += engine::Time::unscaledDeltaTime();
  const float duration = theData->GetF(LEVEL_CylinderCamera::F_Duration);
  // A duration of 0 or less reaches the targets at once.
  const float k = duration > 0 ? std::clamp(timer / duration, 0.0f, 1.0f) : 1.0f;
  if (CylinderCameraController* c = cylinderCam) {
    bool changed = false;
    const float dist = engine::Mathf::Lerp(c->CameraDistance, distanceTgt, k);
    if (dist != c->CameraDistance) {
      c->CameraDistance = dist;
      changed = true;
    }
    if (!is360) {
      const float lo =
          engine::Mathf::Lerp(c->RotationLimitMin, theData->GetF(LEVEL_CylinderCamera::F_StartAngle), k);
      const float hi =
          engine::Mathf::Lerp(c->RotationLimitMax, theData->GetF(LEVEL_CylinderCamera::F_EndAngle), k);
      if (lo != c->RotationLimitMin || hi != c->RotationLimitMax) {
        c->RotationLimitMin = lo;
        c->RotationLimitMax = hi;
        changed = true;
      }
    }
    if (hasVerticalLimit) {
      const float lo =
          engine::Mathf::Lerp(c->VerticalLimitMin, theData->GetF(LEVEL_CylinderCamera::F_VerticalMin), k);
      const float hi =
          engine::Mathf::Lerp(c->VerticalLimitMax, theData->GetF(LEVEL_CylinderCamera::F_VerticalMax), k);
      if (lo != c->VerticalLimitMin || hi != c->VerticalLimitMax) {
        c->VerticalLimitMin = lo;
        c->VerticalLimitMax = hi;
        c->OverscrollThreshold.y = std::clamp((hi - lo) * 0.5f, 0.0f, std::max(camOverScrollY, 0.0f));
        changed = true;
      }
    }
    // A zero drag makes the camera re-apply its limits.
    if (changed) {
      c->MoveDelta(engine::Vector2(0, 0));
    }
  }
  if (timer >= 1) {
    SetStatus(LEStatus::Finished);
  }
}

}  // namespace ug
