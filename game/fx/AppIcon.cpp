#include "game/fx/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Maths.h"

namespace ug {

namespace {

using engine::Vector2;
using engine::Vector3;

// Shapes as signed distances in icon units: the icon spans -1..1, y up.
float Circle(Vector2 p, Vector2 c, float r) { return glm::length(p - c) - r; }

float RoundedBox(Vector2 p, Vector2 half, float radius) {
  const Vector2 d = glm::abs(p) - half + Vector2(radius);
  return glm::length(glm::max(d, Vector2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - radius;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
  const Vector2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - a - ab * t) - halfWidth;
}

float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

constexpr float TrunkTop = 0.42f, TrunkFoot = -0.8f;

// Half the trunk's width at height y: a straight bole that flares into roots.
float TrunkHalfWidth(float y) { return 0.19f + 0.23f * Smooth(-0.42f, -0.8f, y); }

// Premultiplied colour with coverage, painted layer over layer.
struct Layers {
  Vector3 rgb{0.0f};
  float a = 0.0f;
  void Over(Vector3 c, float cover) {
    rgb = c * cover + rgb * (1.0f - cover);
    a = cover + a * (1.0f - cover);
  }
  void Glow(Vector3 c, float amount) { rgb += c * amount; }
};

// The icon at point p; `aa` is the width over which an edge fades (one sample).
Layers Shade(Vector2 p, float aa) {
  auto cover = [aa](float d) { return std::clamp(0.5f - d / aa, 0.0f, 1.0f); };
  Layers out;

  // The tile: dark green, lighter towards the top, with a soft light behind the tree.
  const float tile = cover(RoundedBox(p, Vector2(0.92f), 0.28f));
  if (tile <= 0.0f) {
    return out;
  }
  const Vector3 low(0.04f, 0.15f, 0.10f), high(0.10f, 0.31f, 0.21f);
  out.Over(glm::mix(low, high, Smooth(-1.0f, 1.0f, p.y)), tile);
  out.Glow(Vector3(0.10f, 0.30f, 0.24f), tile * std::max(0.0f, 1.0f - glm::length(p - Vector2(0.0f, 0.15f)) / 0.95f));

  // The mound the roots grip.
  out.Over(Vector3(0.06f, 0.22f, 0.12f), tile * cover(glm::length((p - Vector2(0.0f, -0.84f)) / Vector2(0.72f, 0.17f)) - 1.0f));

  // The trunk: round-shaded bark with grooves running up it.
  const float hw = TrunkHalfWidth(p.y);
  const float trunkD = std::max(std::abs(p.x) - hw, std::max(p.y - TrunkTop, TrunkFoot - p.y));
  const float trunk = tile * cover(trunkD);
  if (trunk > 0.0f) {
    const float u = std::clamp(p.x / hw, -1.0f, 1.0f);
    const float round = std::sqrt(std::max(0.0f, 1.0f - u * u));
    const float groove = 0.86f + 0.14f * std::sin(std::asin(u) * 7.0f + p.y * 2.0f);
    out.Over(Vector3(0.50f, 0.33f, 0.20f) * (0.45f + 0.55f * round) * groove, trunk);

    // The creature path winding up the front of the trunk, glowing.
    const float turn = p.y * 5.2f + 0.7f;
    const float front = std::cos(turn);
    if (front > 0.0f && p.y > TrunkFoot + 0.12f && p.y < TrunkTop - 0.04f) {
      const float off = std::abs(p.x - hw * 0.9f * std::sin(turn));
      const Vector3 glow(0.55f, 1.0f, 0.82f);
      out.Over(glow, trunk * front * cover(off - 0.04f));
      out.Glow(glow * 0.45f, trunk * front * std::exp(-(off * off) / (0.09f * 0.09f)));
    }
  }

  // A branch reaching out to the right, with the lantern hanging from it.
  const Vector2 branchTip(0.5f, -0.02f), lantern(0.5f, -0.3f);
  out.Over(Vector3(0.38f, 0.25f, 0.15f), tile * cover(Segment(p, Vector2(0.12f, -0.1f), branchTip, 0.035f)));
  out.Over(Vector3(0.20f, 0.16f, 0.10f), tile * cover(Segment(p, branchTip, lantern, 0.008f)));
  const Vector3 warm(1.0f, 0.78f, 0.32f);
  const float r = glm::length(p - lantern);
  out.Glow(warm * 0.55f, tile * std::exp(-(r * r) / (0.22f * 0.22f)));
  out.Over(glm::mix(Vector3(1.0f, 0.97f, 0.8f), Vector3(1.0f, 0.72f, 0.25f), Smooth(0.0f, 0.09f, r)),
           tile * cover(r - 0.09f));

  // The canopy: a cloud of leaf masses, lit from the upper left, darker at the rim.
  const float canopyD = std::min({Circle(p, Vector2(0.0f, 0.5f), 0.38f), Circle(p, Vector2(-0.38f, 0.36f), 0.27f),
                                  Circle(p, Vector2(0.38f, 0.36f), 0.27f), Circle(p, Vector2(-0.2f, 0.7f), 0.24f),
                                  Circle(p, Vector2(0.22f, 0.72f), 0.22f)});
  const float canopy = tile * cover(canopyD);
  if (canopy > 0.0f) {
    const float light = Smooth(0.1f, 0.85f, p.y - 0.35f * p.x);
    Vector3 leaf = glm::mix(Vector3(0.14f, 0.42f, 0.21f), Vector3(0.42f, 0.76f, 0.36f), light);
    leaf *= 0.75f + 0.25f * Smooth(0.0f, -0.06f, canopyD);
    out.Over(leaf, canopy);
    // Highlights on the leaf masses.
    const float spots = std::min({Circle(p, Vector2(-0.12f, 0.62f), 0.1f), Circle(p, Vector2(-0.44f, 0.42f), 0.08f),
                                  Circle(p, Vector2(0.16f, 0.78f), 0.07f)});
    out.Over(Vector3(0.60f, 0.88f, 0.48f), canopy * 0.7f * cover(spots));
  }
  return out;
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::vector<uint8_t> AppIcon::Paint(int size) {
  if (size < 1) {
    return {};
  }
  // Small icons take more samples per pixel: every pixel there carries a lot of shape.
  const int n = size <= 64 ? 4 : 3;
  const float pixel = 2.0f / static_cast<float>(size);
  const float aa = pixel / static_cast<float>(n);
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Vector3 rgb(0.0f);
      float a = 0.0f;
      for (int sy = 0; sy < n; ++sy) {
        for (int sx = 0; sx < n; ++sx) {
          const Vector2 p(-1.0f + (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / n) * pixel,
                          -1.0f + (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / n) * pixel);
          const Layers s = Shade(p, aa);
          rgb += s.rgb;
          a += s.a;
        }
      }
      const float samples = static_cast<float>(n * n);
      rgb /= samples;
      a /= samples;
      uint8_t* px = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      px[0] = ToByte(a > 0.0f ? rgb.r / a : 0.0f);
      px[1] = ToByte(a > 0.0f ? rgb.g / a : 0.0f);
      px[2] = ToByte(a > 0.0f ? rgb.b / a : 0.0f);
      px[3] = ToByte(a);
    }
  }
  return rgba;
}

}  // namespace ug
