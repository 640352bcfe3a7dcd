/*
 * Hands each clip key to the runner in array order, then finishes within PostLoad.
 */
#include "game/level/LE_Audio_Init.h"

#include "game/level/LEManager.h"

namespace ug {

void LE_Audio_Init::PostLoad() {
  if (HasRunner()) {
    for (const std::string& key : theData->GetSArray()) Runner().LoadAudio(key);
  }
  SetStatus(LEStatus::Finished);
}

}  // namespace ug
