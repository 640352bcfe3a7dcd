/*
 * Carries out one play or stop command in a single Running call and finishes even without a
 * runner; also registers the level start, hold-back and audio events.
 */
#include "game/level/LE_Audio_Track.h"

#include "game/level/LEFactory.h"
#include "game/level/LEManager.h"
#include "game/level/LE_Audio_Init.h"
#include "game/level/LE_Level_HoldBack.h"
#include "game/level/LE_Level_Start.h"

namespace ug {

void LE_Audio_Track::Running() {
  if (HasRunner()) {
    const int track = theData->GetI(AUDIO_Track::I_TrackId);
    // The clip index is read only when playing; a stop needs just the track id.
    if (theData->GetB(AUDIO_Track::B_Play)) {
      Runner().PlayTrack(track, theData->GetI(AUDIO_Track::I_ClipIdx));
    } else {
      Runner().StopTrack(track);
    }
  }
  SetStatus(LEStatus::Finished);
}

void RegisterRunnerEvents(LEFactory& events) {
  events.Register<LE_Level_Start>(GDLEType::LEVEL_Start);
  events.Register<LE_Level_HoldBack>(GDLEType::LEVEL_HoldBack);
  events.Register<LE_Audio_Init>(GDLEType::AUDIO_Init);
  events.Register<LE_Audio_Track>(GDLEType::AUDIO_Track);
}

}  // namespace ug
