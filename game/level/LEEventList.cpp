// Every family of level events registers its classes here: one declaration and one
// call per family.
#include "game/level/LEFactory.h"

namespace ug {

void RegisterRunnerEvents();  // LE_Level_Start, LE_Level_HoldBack, LE_Audio_Init, LE_Audio_Track

void RegisterLevelEvents() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterRunnerEvents();
}

}  // namespace ug
