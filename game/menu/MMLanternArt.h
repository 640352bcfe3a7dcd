#pragma once
// Pictures of the menu's panes, drawn by code into one small atlas: a hanging lantern in
// the colour of each element (none, earth, fire, water, special), a padlock for lanterns
// not yet lit, and a plain disc for catalogue icons.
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
  // A white disc with a soft rim, tinted by the image's colour (catalogue icons).
  static std::shared_ptr<engine::Sprite> Disc();
};

}  // namespace ug
