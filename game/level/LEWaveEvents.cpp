// The wave family of level events.
#include "game/level/LEFactory.h"
#include "game/level/LE_WaveAnnouncer.h"
#include "game/level/LE_WaveRandom1.h"
#include "game/level/LE_WaveStandard.h"

namespace ug {

// Binds the standard, random and announcer wave event types to their classes in the given factory,
// with one Register line per type.
void RegisterWaveEvents(LEFactory& events) {
  events.Register<LE_WaveStandard>(GDLEType::WAVE_Standard);
  events.Register<LE_WaveRandom1>(GDLEType::WAVE_Random1);
  events.Register<LE_WaveAnnouncer>(GDLEType::WAVE_Announcer);
}

}  // namespace ug
