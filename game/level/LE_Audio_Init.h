#pragma once
// Loads the level's music clips, in order, at post-load. Never runs.
#include "game/level/LE.h"

namespace ug {

class LE_Audio_Init : public LE {
 public:
  using LE::LE;
  void PostLoad() override;
};

}  // namespace ug
