#pragma once
// Sets which tower menu buttons are offered (include and exclude masks of
// TowerMenuButtonBit), then finishes.
#include "game/level/LE.h"

namespace ug {

class LE_Level_TowerPlacementControl : public LE {
 public:
  using LE::LE;
  void Running() override;
};

}  // namespace ug
