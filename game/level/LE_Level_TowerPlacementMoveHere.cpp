/*
 * Marks one tower spot for the avatar to walk to and pays mana if she gets there before the
 * timeout. PreRun picks the spot; TakeSpot marks it, places the marker and listens for arrivals.
 * Running polls for the arrival when there is no notice to listen to, and ends the request on
 * timeout. Arrival and timeout both go through Release, which undoes what TakeSpot set up.
 * LevelCompleted releases a request that is still running and pays the paper on a win.
 */
#include "game/level/LE_Level_TowerPlacementMoveHere.h"

#include "engine/scene/GameObject.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEHooks.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"
#include "game/level/LEStoryHooks.h"
#include "game/player/PDManager.h"

namespace ug {

void LE_Level_TowerPlacementMoveHere::GroupSpots(std::vector<LESpotHooks*>& spots) const {
  spots.clear();
  const LESpecificData* data = HasRunner() ? Runner().LevelData() : nullptr;
  const int group = theData->GetI(LEVEL_TowerPlacementMoveHere::I_TPGId);
  if (!data || group < 0 || group >= static_cast<int>(data->TheTowerGroup.size())) {
    return;
  }
  engine::GameObject* g = data->TheTowerGroup[static_cast<size_t>(group)];
  if (!g) {
    return;
  }
  // One entry per child, in child order, with a null result kept, so that I_TPIdx can index the
  // list directly.
  for (int i = 0; i < g->childCount(); ++i) {
    spots.push_back(LEStoryHooks::Spot(g->GetChild(i)));
  }
}

int LE_Level_TowerPlacementMoveHere::ChooseCandidateIndex(LEManager& runner, int n) {
  if (n <= 0) {
    return -1;
  }
  // With five candidates this draws 2 or 3: the two lowest indices and the last are left out. Four
  // candidates leave just index 2.
  if (n >= 4) {
    return 2 + runner.TPMoveHereRandom(n - 3);
  }
  int idx = runner.TPMoveHereRandom(n - 1);
  if (idx <= 1) {
    idx = runner.TPMoveHereRandom(n - 1);
    if (idx <= 0) {
      idx = runner.TPMoveHereRandom(n - 1);
    }
  }
  return idx;
}

// The marker stays hidden until a spot is marked.
void LE_Level_TowerPlacementMoveHere::PostLoad() {
  GroupSpots(spots_);
  // The candidates are a subset of the spots, so this much room lets PreRun fill the list without
  // allocating while the group keeps its size.
  candidates_.reserve(spots_.size());
  const LESpecificData* data = HasRunner() ? Runner().LevelData() : nullptr;
  if (data && data->TheTPMarker) {
    data->TheTPMarker->SetActive(false);
  }
}

void LE_Level_TowerPlacementMoveHere::PreRun() {
  timeout = theData->GetF(LEVEL_TowerPlacementMoveHere::F_TimeOut);
  foundTP = false;
  arrivedOntime = false;
  if (!HasRunner()) {
    return;
  }
  LEAvatarHooks* avatar = Runner().avatarService;
  LESpotHooks* avatarSpot = avatar ? avatar->GetCurrentTowerPlacement() : nullptr;
  GroupSpots(spots_);
  const std::vector<LESpotHooks*>& spots = spots_;
  // The null test comes first because the list may hold null entries. The avatar's own spot is
  // ruled out, since the polling in Running could take standing there for an arrival.
  auto free = [&](LESpotHooks* s) { return s && s->IsEmpty() && s != avatarSpot; };
  LESpotHooks* chosen = nullptr;
  if (theData->GetB(LEVEL_TowerPlacementMoveHere::B_Random)) {
    std::vector<LESpotHooks*>& candidates = candidates_;
    candidates.clear();
    for (LESpotHooks* s : spots) {
      if (free(s)) {
        candidates.push_back(s);
      }
    }
    const int idx = ChooseCandidateIndex(Runner(), static_cast<int>(candidates.size()));
    if (idx >= 0 && idx < static_cast<int>(candidates.size())) {
      chosen = candidates[static_cast<size_t>(idx)];
    }
  } else {
    const int idx = theData->GetI(LEVEL_TowerPlacementMoveHere::I_TPIdx);
    if (idx >= 0 && idx < static_cast<int>(spots.size()) && free(spots[static_cast<size_t>(idx)])) {
      chosen = spots[static_cast<size_t>(idx)];
    }
  }
  if (chosen) {
    TakeSpot(chosen);
  }
}

void LE_Level_TowerPlacementMoveHere::TakeSpot(LESpotHooks* spot) {
  foundTP = true;
  targetTP = spot;
  spot->MarkAsMoveHere(true);
  marker = Runner().LevelData() ? Runner().LevelData()->TheTPMarker : nullptr;
  if (marker) {
    marker->transform().SetPosition(spot->GetSpotPosition());
    marker->transform().SetUp(spot->GetSpotUp());
    marker->SetActive(true);
  }
  LEAvatarHooks* avatar = Runner().avatarService;
  listeningTo_ = avatar ? avatar->ArrivalNotices() : nullptr;
  if (listeningTo_) {
    // The callback captures this, so Release removes it when the request ends.
    arriveHandle_ = listeningTo_->Add([this](LESpotHooks* tp) { OnAvatarArrived(tp); });
  }
}

void LE_Level_TowerPlacementMoveHere::Release() {
  if (marker) {
    marker->SetActive(false);
  }
  if (targetTP) {
    targetTP->MarkAsMoveHere(false);
  }
  if (listeningTo_) {
    listeningTo_->Remove(arriveHandle_);
  }
  // Cleared so that a second call does not remove the handle again.
  listeningTo_ = nullptr;
  arriveHandle_ = 0;
}

void LE_Level_TowerPlacementMoveHere::Running() {
  if (status == LEStatus::Finished) {
    return;
  }
  // No spot was chosen: the event ends with nothing marked and no mana paid.
  if (!foundTP) {
    SetStatus(LEStatus::Finished);
    return;
  }
  // Without an arrival notice from the avatar: she has arrived when she was sent to
  // the spot and her destination marker is off.
  if (!listeningTo_ && HasRunner()) {
    LEAvatarHooks* avatar = Runner().avatarService;
    // Tested before the timeout, so an arrival seen on the frame that passes the limit still pays.
    if (avatar && avatar->GetCurrentTowerPlacement() == targetTP && !Runner().IsDestinationIndicatorOn()) {
      OnAvatarArrived(targetTP);
      return;
    }
  }
  if (durationSec > timeout) {
    Release();
    SetStatus(LEStatus::Finished);
  }
}

void LE_Level_TowerPlacementMoveHere::OnAvatarArrived(LESpotHooks* tp) {
  // Arrivals at other spots are ignored, and the status test keeps the mana from being paid twice,
  // since targetTP stays set after Release.
  if (!targetTP || tp != targetTP || status != LEStatus::Running) {
    return;
  }
  Release();
  arrivedOntime = true;
  LEManager& runner = Runner();
  runner.AddMana(10);
  if (LEPoolHooks* pool = runner.lemPool) {
    pool->AddManaTextSS(tp->GetSpotPosition(), tp->GetSpotUp(), 10);
  }
  SetStatus(LEStatus::Finished);
}

void LE_Level_TowerPlacementMoveHere::LevelCompleted(bool hasWon) {
  if (status == LEStatus::Running) {
    Release();
  }
  if (!hasWon || !HasRunner()) {
    return;
  }
  const int32_t paper = theData->GetI(LEVEL_TowerPlacementMoveHere::I_PaperReward);
  if (PDManager* pd = Runner().Host().GetPDManager()) {
    pd->GetData().Paper.Add(paper);
  }
}

}  // namespace ug
