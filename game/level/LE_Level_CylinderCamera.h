#pragma once
// Moves the orbiting camera's limits toward the record's values: distance, the
// rotation limits unless the camera turns freely, and the vertical limits when asked.
// Each frame lerps from the camera's current values by the elapsed share of
// F_Duration (real time); the event ends after one second of real time.
#include "game/level/LE.h"

namespace ug {

class LEOrbitCameraHooks;

class LE_Level_CylinderCamera : public LE {
 public:
  using LE::LE;
  void PostLoad() override;
  void PreRun() override;
  void Running() override;

  float timer = 0;
  bool is360 = false;
  bool hasVerticalLimit = false;
  float camOverScrollY = 0;
  float distanceTgt = 0;
  LEOrbitCameraHooks* cylinderCam = nullptr;  // null when the level has no orbiting camera
};

}  // namespace ug
