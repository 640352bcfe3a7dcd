/*
 * Adds up an event's game time, and keeps counting after the single trigger for its successor.
 */
#include "game/level/LE.h"

namespace ug {

bool LE::UpdateDurationAndTriggerNextId(float gameDeltaTime) {
  durationSec += gameDeltaTime;
  if (hasTriggeredNextId) return false;
  const float wait = theData->DurationToNextId;
  if (wait < 0 || durationSec < wait) return false;
  hasTriggeredNextId = true;
  return true;
}

}  // namespace ug
