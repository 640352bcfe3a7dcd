/*
 * Builds the bark texture on the CPU, pixel by pixel, from four layers of wrapping value noise.
 * One layer bends the lookup position, two are blended into the groove colour in rgb, and the last
 * gives the crack mask in alpha. Each layer's period equals the range its coordinates cover, which
 * is what makes the edges meet.
 */
#include "engine/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>

namespace engine::ProceduralTexture {

namespace {
// Value noise on an integer lattice that wraps every `period` cells in x and
// `periodY` in y, so the texture tiles both ways.
struct Noise {
  uint32_t seed;
  int period;
  int periodY;
  float Hash(int x, int y) const {
    // The second modulo brings negative cells into range: with period 48, -1 becomes 47 and 48
    // becomes 0.
    x = ((x % period) + period) % period;
    y = ((y % periodY) + periodY) % periodY;
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777215.0f;
  }
  float At(float x, float y) const {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    // Smoothstep weights flatten the slope at cell borders, so the lattice does not show as
    // creases.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = Hash(ix, iy), b = Hash(ix + 1, iy), c = Hash(ix, iy + 1), d = Hash(ix + 1, iy + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
  }
};
}  // namespace

std::shared_ptr<Texture2D> Bark(int width, int height, uint32_t seed) {
  auto tex = std::make_shared<Texture2D>(width, height);
  tex->repeat = true;
  tex->mipmaps = true;
  const int cells = 48;  // grooves round the trunk
  Noise grooves{seed, cells, 6};
  Noise warpNoise{seed + 3, cells / 2, 3};
  Noise fine{seed + 1, cells * 3, 18};
  Noise cracks{seed + 2, cells, 4};
  const Vector3 dark(0.23f, 0.14f, 0.08f), light(0.55f, 0.38f, 0.22f);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(width);
      float v = static_cast<float>(y) / static_cast<float>(height);
      float px = u * cells, py = v * 6.0f;
      // Bends grooves sideways by up to two cells; the cracks add the same warp to stay aligned.
      float warp = warpNoise.At(px * 0.5f, py * 0.5f) * 2.0f;
      float n = grooves.At(px + warp, py) * 0.65f + fine.At(u * cells * 3, py * 3.0f) * 0.35f;
      // Stretches the band 0.25 to 0.55 over the full range: n = 0.4 gives 0.5, halfway between
      // dark and light.
      float groove = std::clamp((n - 0.25f) / 0.3f, 0.0f, 1.0f);
      groove = groove * groove * (3 - 2 * groove);
      Vector3 c = dark + (light - dark) * groove;
      // Cracks follow the grooves: long up the trunk, narrow across it.
      float line = std::abs(cracks.At(u * cells + warp, v * 4.0f) - 0.5f);
      // Noise within 0.05 of 0.5 forms the line: a distance of 0.025 gives 0.5.
      float crack = std::clamp(1.0f - line / 0.05f, 0.0f, 1.0f);
      tex->SetPixel(x, y, Color(c, crack));
    }
  }
  tex->MarkChanged();
  return tex;
}

}  // namespace engine::ProceduralTexture
