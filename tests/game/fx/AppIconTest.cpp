/*
 * Checks the painted app icon from its raw bytes, four per pixel with alpha last. One test reads
 * alpha at fixed points for three sizes. The other averages the 128 image down to 64 and compares
 * it with the icon painted at 64, so a shape that did not scale with the size would show up.
 */
#include "game/fx/AppIcon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ug {
namespace {

// Rows follow each other without padding: at size 16, pixel (1, 2) has its alpha at (2 * 16 + 1) *
// 4 + 3 = 135.
int Alpha(const std::vector<uint8_t>& rgba, int size, int x, int y) {
  return rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3];
}

TEST(AppIcon, ARoundedOpaqueTileOnATransparentSquare) {
  EXPECT_TRUE(AppIcon::Paint(0).empty());
  for (const int size : {16, 48, 256}) {
    const std::vector<uint8_t> icon = AppIcon::Paint(size);
    // Stops here on a wrong size, because Alpha indexes without a bounds check.
    ASSERT_EQ(icon.size(), static_cast<size_t>(size * size * 4)) << size;
    const int last = size - 1, mid = size / 2;
    for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
      EXPECT_EQ(Alpha(icon, size, x, y), 0) << size << " corner " << x << "," << y;
    }
    EXPECT_EQ(Alpha(icon, size, mid, mid), 255) << size;
    EXPECT_EQ(Alpha(icon, size, mid, size / 8), 255) << size << ": the tile is near the edge midway along it";
  }
}

TEST(AppIcon, EverySizeIsTheSamePicture) {
  // Halving the 128 icon gives the 64 one, within a little rounding and sampling.
  const std::vector<uint8_t> big = AppIcon::Paint(128), small = AppIcon::Paint(64);
  long worst = 0, total = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      for (int c = 0; c < 4; ++c) {
        long sum = 0;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            sum += big[(static_cast<size_t>(2 * y + dy) * 128 + static_cast<size_t>(2 * x + dx)) * 4 + c];
          }
        }
        // The integer division drops up to 3/4 of a level.
        const long diff = std::labs(sum / 4 - small[(static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 4 + c]);
        worst = std::max(worst, diff);
        total += diff;
      }
    }
  }
  // The mean over all 16384 channel values catches an overall drift; the looser limit on the worst
  // one leaves room for edge pixels.
  EXPECT_LT(static_cast<double>(total) / (64 * 64 * 4), 3.0);
  EXPECT_LT(worst, 120);
}

}  // namespace
}  // namespace ug
