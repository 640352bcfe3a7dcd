#pragma once
// Pictures of the lantern pane, drawn by code into one small atlas: a hanging lantern in
// the colour of each element (none, earth, fire, water, special) and a padlock for
// lanterns not yet lit.
#include <cstdint>
#include <memory>

namespace engine {
struct Sprite;
}

namespace ug {

struct MMLanternArt {
  // The lantern picture of an element (ElementalType 0..4; others draw as none).
  static std::shared_ptr<engine::Sprite> Lantern(int32_t elementType);
  static std::shared_ptr<engine::Sprite> Padlock();
};

}  // namespace ug
