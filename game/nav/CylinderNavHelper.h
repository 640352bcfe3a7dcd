#pragma once
// Direction helpers of the navigation lattice (steps in column, row space).
#include "engine/core/Maths.h"

namespace ug {

class CylinderNavHelper {
 public:
  // (column step, row step) of a direction; logs and returns (0, 0) outside 0..7.
  static engine::Vector2 DirectionToDeltaVector(int dir);
  // Opposite direction; logs and returns -1 outside 0..7.
  static int OppositeDirection(int dir);

  static constexpr int kColumnStep[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr int kRowStep[8] = {1, 1, 0, -1, -1, -1, 0, 1};
};

}  // namespace ug
