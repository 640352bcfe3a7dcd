/*
 * Draws one creature path by driving a reveal value on its line material. PostLoad collects the
 * path, its objects, the material and the colour; PreRun shows the line at 0, Running raises the
 * value with the event's elapsed time, and PostRun leaves it at 1. Missing scene objects are
 * skipped, and the timing still runs.
 */
#include "game/level/LE_Level_CreaturePath.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/fx/ShaderParameter.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"

namespace ug {

void LE_Level_CreaturePath::PostLoad() {
  const int32_t pathId = theData->GetI(LEVEL_CreaturePath::I_PathId);
  revealDuration = theData->GetF(LEVEL_CreaturePath::F_RevealSpeed);
  if (!HasRunner()) {
    return;
  }
  LEManager& runner = Runner();
  if (const LESpecificData* data = runner.LevelData()) {
    creaturePath = data->GetPath(pathId);
    if (pathId >= 0 && pathId < static_cast<int32_t>(data->TheCreaturePathGroup.size())) {
      pathObject = data->TheCreaturePathGroup[static_cast<size_t>(pathId)];
    }
    creaturePathWalker = data->TheCreaturePathWalker;
  }
  if (pathObject) {
    if (auto* line = pathObject->GetComponentInChildren<engine::Renderer>(true)) {
      pathMaterial = line->material();
    }
  }
  pathColor = runner.GetPathColorByIndex(runner.RegisterPathIndex(pathId));
  if (creaturePath) {
    runner.MoveCameraToPosition(*creaturePath);
  }
}

void LE_Level_CreaturePath::PreRun() {
  if (pathObject) {
    pathObject->SetActive(true);
  }
  if (creaturePathWalker) {
    creaturePathWalker->SetActive(false);
  }
  if (pathMaterial) {
    pathMaterial->SetColor(ShaderParameter::CreaturePathColor, pathColor);
  }
  SetReveal(0);
}

void LE_Level_CreaturePath::Running() {
  // With a duration of 2, half a second gives 0.25. A duration of 0 or less gives 1, so the event
  // finishes on its first frame.
  const float ratio = revealDuration > 0 ? std::clamp(durationSec / revealDuration, 0.0f, 1.0f) : 1.0f;
  SetReveal(ratio);
  // The exact comparison works because clamp returns 1.0f itself once the time is up.
  if (ratio == 1.0f) {
    SetStatus(LEStatus::Finished);
  }
}

// Completes the line even when Stop or NotifyCameraFollowCompleted finished the event before the
// ratio reached 1.
void LE_Level_CreaturePath::PostRun() {
  SetReveal(1);
}

void LE_Level_CreaturePath::SetReveal(float ratio) {
  pathRevealedRatio = ratio;
  if (pathMaterial) {
    pathMaterial->SetFloat(ShaderParameter::CreaturePathReveal, ratio);
  }
}

}  // namespace ug
