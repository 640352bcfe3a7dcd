#pragma once
// The start record: trunk health, mana, mana regeneration, random seed and the
// avatar flag, applied at post-load. Never started; its NextId is the first event.
#include "game/level/LE.h"

namespace ug {

class LE_Level_Start : public LE {
 public:
  using LE::LE;
  void PostLoad() override;
};

}  // namespace ug
