/*
 * Grows the spots of a tower group from nothing to full size in turn. PostLoad gives each spot its
 * own clock, starting below zero by the time it must wait; Running advances the clocks and uses
 * them directly as scale. When the last spot is grown, the avatar is sent there and the event
 * finishes.
 */
#include "game/level/LE_Level_TowerPlacement.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"
#include "game/level/LEStoryHooks.h"

namespace ug {

namespace {

// Yields null when either level of children is missing; such a spot keeps its clock but is not
// scaled.
engine::Transform* SpotVisual(engine::GameObject* spot) {
  engine::GameObject* holder = spot && spot->childCount() > 0 ? spot->GetChild(0) : nullptr;
  engine::GameObject* visual = holder && holder->childCount() > 0 ? holder->GetChild(0) : nullptr;
  return visual ? &visual->transform() : nullptr;
}

}  // namespace

void LE_Level_TowerPlacement::PostLoad() {
  tpIndex = theData->GetI(LEVEL_TowerPlacement::I_TPGId);
  const float d = theData->GetF(LEVEL_TowerPlacement::F_Duration);
  const float delay = theData->GetF(LEVEL_TowerPlacement::F_Delay);
  const LESpecificData* data = HasRunner() ? Runner().LevelData() : nullptr;
  if (data && tpIndex >= 0 && tpIndex < static_cast<int>(data->TheTowerGroup.size())) {
    group_ = data->TheTowerGroup[static_cast<size_t>(tpIndex)];
  }
  tpCount = group_ ? group_->childCount() : 0;
  tpTransTime.clear();
  tpTransTime.reserve(static_cast<size_t>(tpCount));
  for (int i = 0; i < tpCount; ++i) {
    // With a delay of 1, a duration of 3 and three spots, the clocks start at -1, -2 and -3, so
    // the spots are full size after 2, 3 and 4 seconds.
    const float start = -delay - d * static_cast<float>(i) / static_cast<float>(tpCount);
    tpTransTime.push_back({SpotVisual(group_->GetChild(i)), start});
  }
  if (tpCount > 0) {
    tpIdxToSendAvatar = tpCount - 1;
    tpToSendAvatar = LEStoryHooks::Spot(group_->GetChild(tpIdxToSendAvatar));
  } else {
    engine::LogError("Placement group " + std::to_string(tpIndex) + " of level event " +
                     std::to_string(Id()) + " has no spots; the event ends at once");
  }
}

void LE_Level_TowerPlacement::PreRun() {
  if (group_) {
    group_->SetActive(theData->GetB(LEVEL_TowerPlacement::B_Enable));
  }
}

void LE_Level_TowerPlacement::Running() {
  if (tpTransTime.empty()) {
    SetStatus(LEStatus::Finished);
    return;
  }
  const float dt = engine::Time::deltaTime();
  for (TransformScaleOverTime& entry : tpTransTime) {
    if (entry.time >= 1) {
      continue;
    }
    entry.time += dt;
    // A clock still below zero clamps to scale 0, which keeps a waiting spot invisible.
    const float s = std::clamp(entry.time, 0.0f, 1.0f);
    if (entry.trans) {
      entry.trans->SetLocalScale(engine::Vector3(s, s, s));
    }
  }
  // This must come before the finish check, as the avatar's spot is the last entry and both
  // conditions come true in the same frame.
  if (tpToSendAvatar && tpTransTime[static_cast<size_t>(tpIdxToSendAvatar)].time >= 1 && HasRunner()) {
    if (Runner().OnPathInitMoveAvatarToPosition(tpToSendAvatar)) {
      tpToSendAvatar = nullptr;
    }
  }
  // With a duration of 0 or more, no entry starts later than the last, so all have finished by
  // then.
  if (tpTransTime.back().time >= 1) {
    SetStatus(LEStatus::Finished);
  }
}

}  // namespace ug
