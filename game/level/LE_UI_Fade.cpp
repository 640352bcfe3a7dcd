#include "game/level/LE_UI_Fade.h"

#include <algorithm>

#include "engine/time/FrameClock.h"
#include "game/level/LEManager.h"

namespace ug {

void LE_UI_Fade::PostLoad() {
  hud = HasRunner() ? Runner().HUD() : nullptr;
}

void LE_UI_Fade::PreRun() {
  fadeIn = theData->GetB(UI_Fade::B_FadeIn);
  opaqueValue = fadeIn ? 1.0f : 0.0f;
  timer = theData->GetF(UI_Fade::F_Timer);
  opaqueDelta = 0;
  deltaFixed_ = false;
  finishNow_ = false;
  if (hud) {
    hud->SetFade(opaqueValue);
  }
  if (!fadeIn && HasRunner()) {
    Runner().ShowNextButtonPanelNow(false);
  }
  if (timer <= 0) {
    // Nothing to fade over: the screen takes the end value at once and the event
    // ends on its first frame.
    opaqueValue = fadeIn ? 0.0f : 1.0f;
    if (hud) {
      hud->SetFade(opaqueValue);
    }
    finishNow_ = true;
    return;
  }
  Fix(engine::Time::deltaTime());
}

void LE_UI_Fade::Fix(float gameDeltaTime) {
  if (deltaFixed_ || gameDeltaTime <= 0) {
    return;
  }
  opaqueDelta = gameDeltaTime / timer;
  deltaFixed_ = true;
}

void LE_UI_Fade::Running() {
  if (status == LEStatus::Finished) {
    return;
  }
  if (finishNow_) {
    Finish();
    return;
  }
  // Started while game time stood still: the step comes from the first moving frame.
  Fix(engine::Time::deltaTime());
  if (!deltaFixed_) {
    return;
  }
  if (fadeIn) {
    opaqueValue -= opaqueDelta;
    if (opaqueValue <= 0) {
      Finish();
    }
  } else {
    opaqueValue += opaqueDelta;
    if (opaqueValue >= 1) {
      Finish();
    }
  }
  if (hud && status != LEStatus::Finished) {
    hud->SetFade(opaqueValue);
  }
}

void LE_UI_Fade::Finish() {
  if (hud) {
    hud->SetFade(std::clamp(opaqueValue, 0.0f, 1.0f));
  }
  SetStatus(LEStatus::Finished);
  if (fadeIn && HasRunner()) {
    Runner().ShowNextButtonPanel();
  }
}

}  // namespace ug
