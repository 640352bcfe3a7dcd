/*
 * Checks one condition per frame and finishes on the first frame it holds. Without a runner, the
 * wave, cutscene and dialogue holds count as met.
 */
#include "game/level/LE_Level_HoldBack.h"

#include "engine/time/FrameClock.h"
#include "game/level/LEManager.h"

namespace ug {

LE_Level_HoldBack::LE_Level_HoldBack(const GDLEItem& data) : LE(data) {
  hType = static_cast<HoldTypeEnum>(data.GetI(LEVEL_HoldBack::I_HoldType));
  cdt = hType == HoldTypeEnum::Time ? data.GetF(LEVEL_HoldBack::F_TypeValue) : -1.0f;
}

void LE_Level_HoldBack::Running() {
  bool done = true;
  LEManagerList* list = HasRunner() ? &Runner().List() : nullptr;
  switch (hType) {
    case HoldTypeEnum::NoWaves:
      done = !list || list->leActiveWave == 0;
      break;
    case HoldTypeEnum::NoCutscene:
      done = !list || !list->HasActiveLE(GDLEType::CUTSCENE);
      break;
    case HoldTypeEnum::NoDialog:
      done = !list || !list->HasActiveLE(GDLEType::DIALOG_TalkingHead);
      break;
    case HoldTypeEnum::Time:
      // Counts down in scaled game time; a starting value of 0 or less finishes on the first
      // frame.
      cdt -= engine::Time::deltaTime();
      done = cdt <= 0;
      break;
    // None and unknown types keep done true and so hold nothing back.
    default:
      break;
  }
  if (done) SetStatus(LEStatus::Finished);
}

}  // namespace ug
