/*
 * Maps the eight direction codes to grid steps and to their opposites.
 */
#include "game/nav/CylinderNavHelper.h"

#include <string>

#include "engine/core/Log.h"

namespace ug {

engine::Vector2 CylinderNavHelper::DirectionToDeltaVector(int dir) {
  if (dir < 0 || dir > 7) {
    engine::LogError(" Invalide DIR [" + std::to_string(dir) + "] in DirectionToDeltaVector()");
    return engine::Vector2(0.0f, 0.0f);
  }
  return engine::Vector2(static_cast<float>(kColumnStep[dir]), static_cast<float>(kRowStep[dir]));
}

int CylinderNavHelper::OppositeDirection(int dir) {
  if (dir < 0 || dir > 7) {
    engine::LogError(" Invalid DIR [" + std::to_string(dir) + "] in OppositeDirection");
    return -1;
  }
  // Half a turn is four codes on, wrapping at eight: DIR_W (6) gives 10 % 8 = 2, DIR_E.
  return (dir + 4) % 8;
}

}  // namespace ug
