#pragma once
// The game's application icon, painted on the CPU from shapes (no GL, no display): the
// grove's trunk under its canopy on a rounded dark-green tile, a glowing creature path
// winding up the bark and a lantern's light beside it. Drawn at any size from the same
// shapes, so every size a desktop asks for is sharp; the build writes the PNGs.
#include <cstdint>
#include <vector>

namespace ug {

struct AppIcon {
  // The sizes desktops look for in the hicolor theme.
  static constexpr int Sizes[] = {16, 32, 48, 64, 128, 256, 512};
  // Straight-alpha RGBA, `size` rows of `size` pixels, bottom row first (as the engine's
  // images and ScreenCapture::WritePng take them); empty for size < 1.
  static std::vector<uint8_t> Paint(int size);
};

}  // namespace ug
