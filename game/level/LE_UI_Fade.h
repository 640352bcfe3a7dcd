#pragma once
// The full-screen fader: a fade-in clears the screen from black, a fade-out darkens
// it. The step per frame is fixed once, from the first frame of the fade whose
// game-time step is positive, so the fade lasts F_Timer seconds at that frame's rate
// and still finishes when it was started while game time stood still.
#include "game/level/LE.h"

namespace ug {

class LEHUDHooks;

class LE_UI_Fade : public LE {
 public:
  using LE::LE;
  void PostLoad() override;
  void PreRun() override;
  void Running() override;

  LEHUDHooks* hud = nullptr;  // the runner's, taken at load
  bool fadeIn = true;
  float timer = 0;
  float opaqueValue = 0;
  float opaqueDelta = 0;  // per frame; 0 until fixed

 private:
  void Fix(float gameDeltaTime);
  void Finish();
  bool deltaFixed_ = false;
  bool finishNow_ = false;
};

}  // namespace ug
