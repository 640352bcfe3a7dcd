#pragma once
// A timed request to walk the avatar to a marked spot of a placement group. Arriving
// in time pays 10 mana at once; a won level pays I_PaperReward paper whatever happened.
// The spot is spot I_TPIdx of group I_TPGId, or with B_Random one drawn from the
// group's free spots that the avatar does not stand on (never the first two or the
// last of four or more).
#include <vector>

#include "engine/core/Event.h"
#include "game/level/LE.h"

namespace engine {
class GameObject;
}

namespace ug {

class LESpotHooks;

class LE_Level_TowerPlacementMoveHere : public LE {
 public:
  using LE::LE;
  void PostLoad() override;
  void PreRun() override;
  void Running() override;
  void LevelCompleted(bool hasWon) override;
  // The avatar's arrival at `tp`.
  void OnAvatarArrived(LESpotHooks* tp);

  // The index among n free candidates, drawn with the runner's generic generator.
  static int ChooseCandidateIndex(LEManager& runner, int n);

  LESpotHooks* targetTP = nullptr;
  engine::GameObject* marker = nullptr;
  float timeout = 0;
  bool arrivedOntime = false;
  bool foundTP = false;

 private:
  void TakeSpot(LESpotHooks* spot);
  void Release();
  // The group's spots into `out` (emptied first).
  void GroupSpots(std::vector<LESpotHooks*>& out) const;
  // The group's spots and the free ones among them, with room made at load.
  std::vector<LESpotHooks*> spots_, candidates_;
  // The avatar's arrival notices while the spot is marked, or null.
  engine::Event<LESpotHooks*>* listeningTo_ = nullptr;
  engine::EventHandle arriveHandle_ = 0;
};

}  // namespace ug
