// Every family of level events registers its classes here: one declaration and one
// call per family.
#include "game/level/LEFactory.h"

namespace ug {

void RegisterRunnerEvents();  // LE_Level_Start, LE_Level_HoldBack, LE_Audio_Init, LE_Audio_Track
void RegisterWaveEvents();    // LE_WaveStandard, LE_WaveRandom1, LE_WaveAnnouncer
void RegisterStoryEvents();   // LE_Level_* (control), LE_UI_Fade, LE_Dialog_*, LE_Cutscene, LE_ItemUnlock

void RegisterLevelEvents() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterRunnerEvents();
  RegisterWaveEvents();
  RegisterStoryEvents();
}

}  // namespace ug
