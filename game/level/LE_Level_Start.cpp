#include "game/level/LE_Level_Start.h"

#include "game/level/LEManager.h"
#include "game/player/LevelStatusInfo.h"

namespace ug {

void LE_Level_Start::PostLoad() {
  const GDLEItem& d = *theData;
  if (HasRunner()) {
    LEManager& runner = Runner();
    runner.InitLevel(d.GetF(LEVEL_Start::F_HP), d.GetF(LEVEL_Start::F_MaxHP), d.GetF(LEVEL_Start::F_Mana),
                     d.GetF(LEVEL_Start::F_ManaRegen), d.GetS(LEVEL_Start::S_RandomSeed),
                     d.GetB(LEVEL_Start::B_HasAvatar));
    // The trunk total is the maximum in force, also when the record keeps the default
    // with -1, so a flawless win scores full health.
    if (runner.LevelStatus()) runner.LevelStatus()->totalTrunkHP = runner.TrunkMaxHP();
  }
  SetStatus(LEStatus::Finished);
}

}  // namespace ug
