/*
 * Hands the record's include and exclude masks to the runner's tower rules and finishes on the
 * first running frame, with or without a runner.
 */
#include "game/level/LE_Level_TowerPlacementControl.h"

#include "game/level/LEManager.h"

namespace ug {

void LE_Level_TowerPlacementControl::Running() {
  if (HasRunner()) {
    Runner().TowerRules().SetTowerdMask(theData->GetI(LEVEL_TowerPlacementControl::I_IncludeMask),
                                        theData->GetI(LEVEL_TowerPlacementControl::I_ExcludeMask));
  }
  SetStatus(LEStatus::Finished);
}

}  // namespace ug
