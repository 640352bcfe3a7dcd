#pragma once
// A wave that releases its int list of creatures one by one on one path.
#include "game/level/LE_WaveBase.h"

namespace ug {

class LE_WaveStandard : public LE_WaveBase {
 public:
  using LE_WaveBase::LE_WaveBase;
};

}  // namespace ug
