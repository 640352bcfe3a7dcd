// Every family of level events registers its classes here: one declaration and one
// call per family.
#include "game/level/LEFactory.h"

namespace ug {

void RegisterRunnerEvents(
    LEFactory& events);  // LE_Level_Start, LE_Level_HoldBack, LE_Audio_Init, LE_Audio_Track
void RegisterWaveEvents(LEFactory& events);  // LE_WaveStandard, LE_WaveRandom1, LE_WaveAnnouncer
void RegisterStoryEvents(
    LEFactory& events);  // LE_Level_* (control), LE_UI_Fade, LE_Dialog_*, LE_Cutscene, LE_ItemUnlock

void RegisterLevelEvents(LEFactory& events) {
  RegisterRunnerEvents(events);
  RegisterWaveEvents(events);
  RegisterStoryEvents(events);
}

}  // namespace ug
