/*
 * Eases an orbiting camera's limits toward the values of a level record. PostLoad finds the camera
 * and fixes the target distance, PreRun sets whether it may turn freely, and Running blends and
 * writes back the limits each frame. Without a camera the timer alone carries the event to its
 * end.
 */
#include "game/level/LE_Level_CylinderCamera.h"

#include <algorithm>

#include "engine/core/Maths.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/level/LEHooks.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"

namespace ug {

void LE_Level_CylinderCamera::PostLoad() {
  timer = 0;
  is360 = theData->GetB(LEVEL_CylinderCamera::B_Is360);
  hasVerticalLimit = theData->GetB(LEVEL_CylinderCamera::B_LimitVertical);
  const LESpecificData* data = HasRunner() ? Runner().LevelData() : nullptr;
  cylinderCam = data && data->TheCylinderCamera
                    ? data->TheCylinderCamera->GetComponentInChildren<LEOrbitCameraHooks>(true)
                    : nullptr;
  // Kept from load as the upper bound for the overscroll, which Running overwrites in the camera's
  // limits.
  camOverScrollY = cylinderCam ? cylinderCam->GetLimits().overscrollY : 0.0f;
  const float current = cylinderCam ? cylinderCam->GetLimits().distance : 0.0f;
  const float distance = theData->GetF(LEVEL_CylinderCamera::F_Distance);
  // As an offset, -2 on a current distance of 10 gives a target of 8; otherwise the record's value
  // is the target itself.
  distanceTgt = theData->GetB(LEVEL_CylinderCamera::B_IsDistanceOffset) ? current + distance : distance;
}

void LE_Level_CylinderCamera::PreRun() {
  if (cylinderCam) {
    cylinderCam->SetCanRotate360(is360);
  }
}

void LE_Level_CylinderCamera::Running() {
  // Unscaled time keeps the move going at the same pace when game time is slowed or stopped.
  timer += engine::Time::unscaledDeltaTime();
  const float duration = theData->GetF(LEVEL_CylinderCamera::F_Duration);
  // A duration of 0 or less reaches the targets at once.
  const float k = duration > 0 ? std::clamp(timer / duration, 0.0f, 1.0f) : 1.0f;
  if (cylinderCam) {
    const LEOrbitCameraHooks::Limits was = cylinderCam->GetLimits();
    LEOrbitCameraHooks::Limits l = was;
    // Blending starts from the current value, not the one at the start, so it runs ahead of a
    // straight line: from 10 to 20, shares of 0.25 and then 0.5 give 12.5 and then 16.25.
    l.distance = engine::Mathf::Lerp(was.distance, distanceTgt, k);
    bool changed = l.distance != was.distance;
    if (!is360) {
      l.rotationMin = engine::Mathf::Lerp(was.rotationMin, theData->GetF(LEVEL_CylinderCamera::F_StartAngle), k);
      l.rotationMax = engine::Mathf::Lerp(was.rotationMax, theData->GetF(LEVEL_CylinderCamera::F_EndAngle), k);
      changed = changed || l.rotationMin != was.rotationMin || l.rotationMax != was.rotationMax;
    }
    if (hasVerticalLimit) {
      l.verticalMin = engine::Mathf::Lerp(was.verticalMin, theData->GetF(LEVEL_CylinderCamera::F_VerticalMin), k);
      l.verticalMax = engine::Mathf::Lerp(was.verticalMax, theData->GetF(LEVEL_CylinderCamera::F_VerticalMax), k);
      if (l.verticalMin != was.verticalMin || l.verticalMax != was.verticalMax) {
        // Overscroll is at most half the vertical span: limits of 2 and 6 allow 2, or 1.5 if that
        // was the loaded value. The inner max keeps the upper bound from falling below 0, which
        // clamp requires.
        l.overscrollY = std::clamp((l.verticalMax - l.verticalMin) * 0.5f, 0.0f, std::max(camOverScrollY, 0.0f));
        changed = true;
      }
    }
    // Unchanged limits leave the camera alone.
    if (changed) {
      cylinderCam->SetLimits(l);
    }
  }
  if (timer >= 1) {
    SetStatus(LEStatus::Finished);
  }
}

}  // namespace ug
