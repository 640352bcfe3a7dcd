/*
 * Prepares the level scene at start and answers lookups by group and path id. Spot counts come
 * from the live group object if there is one and otherwise from the baked data; splines come from
 * the baked data alone.
 */
#include "game/level/LESpecificData.h"

#include "engine/scene/GameObject.h"

namespace ug {

void LESpecificData::InitAfterStart(int batteryNQualityIndex) {
  for (engine::GameObject* group : TheTowerGroup) {
    if (group) group->SetActive(false);
  }
  for (engine::GameObject* path : TheCreaturePathGroup) {
    if (path) path->SetActive(false);
  }
  if (TheCutscene) TheCutscene->SetActive(false);
  if (batteryNQualityIndex <= 1) sharpeningEnabled = false;
}

int LESpecificData::SpotCount(int groupId) const {
  if (groupId >= 0 && groupId < static_cast<int>(TheTowerGroup.size()) && TheTowerGroup[static_cast<size_t>(groupId)])
    return TheTowerGroup[static_cast<size_t>(groupId)]->childCount();
  if (sceneData && groupId >= 0 && groupId < static_cast<int>(sceneData->TowerGroups.size()))
    return static_cast<int>(sceneData->TowerGroups[static_cast<size_t>(groupId)].Spots.size());
  return 0;
}

const Vantor::VNTLinearSplineW* LESpecificData::GetPath(int pathId) const {
  // The returned pointer leads into sceneData, so it must not outlive that data or a change to its
  // path list.
  if (!sceneData || pathId < 0 || pathId >= static_cast<int>(sceneData->CreaturePaths.size())) return nullptr;
  return &sceneData->CreaturePaths[static_cast<size_t>(pathId)].Spline;
}

}  // namespace ug
