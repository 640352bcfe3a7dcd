#pragma once
// Holds its successor back until a condition holds: no wave running, no cutscene,
// no talking-head dialogue, or a time has passed.
#include "game/level/LE.h"

namespace ug {

class LE_Level_HoldBack : public LE {
 public:
  enum class HoldTypeEnum : int32_t { None = 0, NoWaves = 1, NoCutscene = 2, NoDialog = 3, Time = 4 };

  explicit LE_Level_HoldBack(const GDLEItem& data);
  void Running() override;

  HoldTypeEnum hType = HoldTypeEnum::None;
  float cdt = -1;  // countdown of a Time hold
};

}  // namespace ug
