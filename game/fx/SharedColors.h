#pragma once
// Colour pairs shared by the menus: earned and missing stars; selected and
// unselected option backgrounds.
#include "engine/core/Maths.h"

namespace ug {

struct StarColor {
  static constexpr engine::Color StarOn{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr engine::Color StarOff{1.0f, 1.0f, 1.0f, 0.2f};
};

struct BrushBG {
  static constexpr engine::Color Color_On{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr engine::Color Color_Off{1.0f, 1.0f, 1.0f, 0.5f};
};

}  // namespace ug
