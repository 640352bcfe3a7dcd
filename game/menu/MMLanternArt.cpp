/*
 * Draws the menu's lanterns, padlock and disc by formula into one texture and hands out sprites
 * cut from it. Each shape is a signed distance, negative inside, that Cover turns into a
 * soft-edged coverage and Over paints onto the pixel, back to front. The first request for a
 * sprite paints the whole atlas; later ones reuse it.
 */
#include "game/menu/MMLanternArt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Texture.h"

namespace ug {

namespace {

using engine::Color;
using engine::Vector2;
// Shapes are written in coordinates from -1 to 1 across a cell, so one unit is 48 pixels.
constexpr int kCell = 96;
constexpr int kLanterns = 5;

float Circle(Vector2 p, float r) { return glm::length(p) - r; }
// Outside, the length to the nearest edge or corner; inside, the negative distance to the nearest
// side. The centre of a box with half size (0.26, 0.07) gives -0.07.
float Box(Vector2 p, Vector2 half) {
  const Vector2 d = glm::abs(p) - half;
  return glm::length(glm::max(d, Vector2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}
// An approximation, scaled by the smaller radius; it is exact when both radii are equal.
float Ellipse(Vector2 p, Vector2 r) { return (glm::length(p / r) - 1.0f) * std::min(r.x, r.y); }
// Converts the distance to pixels and fades over one pixel: on the edge coverage is 0.5, half a
// pixel inside it is 1 and half a pixel outside 0.
float Cover(float d) { return std::clamp(0.5f - d * kCell * 0.5f, 0.0f, 1.0f); }

// Over: `top` painted over `base` with its own coverage.
Color Over(Color base, Color top, float cover) {
  const float a = cover * top.a;
  Color c = glm::mix(base, top, a);
  c.a = std::max(base.a, a);
  return c;
}

// Indexed by element type, so the order must stay as it is and the length must match kLanterns.
const std::array<Color, kLanterns> BodyColours = {
    Color(1.0f, 0.74f, 0.28f, 1),  // none: warm amber
    Color(0.46f, 0.76f, 0.32f, 1),  // earth
    Color(0.95f, 0.40f, 0.20f, 1),  // fire
    Color(0.32f, 0.62f, 0.96f, 1),  // water
    Color(0.72f, 0.48f, 0.96f, 1),  // special
};

// A paper lantern: ring, cap, ribbed glowing body, foot and tassel.
Color LanternPixel(Vector2 p, Color body) {
  const Color metal(0.26f, 0.2f, 0.14f, 1);
  Color c(0.0f);
  // Taking the absolute distance to a circle and subtracting 0.03 leaves a ring 0.06 thick.
  c = Over(c, metal, Cover(std::abs(Circle(p - Vector2(0, 0.86f), 0.09f)) - 0.03f));  // ring
  c = Over(c, metal, Cover(Box(p - Vector2(0, 0.68f), {0.26f, 0.07f}) - 0.02f));      // cap
  const float bodyD = Ellipse(p - Vector2(0, 0.05f), {0.58f, 0.6f});
  // Light from the centre, ribs across.
  const float glow = std::clamp(1.0f - glm::length(p - Vector2(0, 0.05f)) * 1.5f, 0.0f, 1.0f);
  // The glow is 1 at the body's centre, which mixes in 75% of the pale light, and reaches 0 at a
  // distance of 2/3.
  Color lit = glm::mix(body, Color(1.0f, 0.98f, 0.85f, 1), glow * 0.75f);
  for (float ry : {-0.35f, -0.1f, 0.15f, 0.4f}) {
    const float band = std::abs(p.y - ry);
    if (band < 0.025f) lit = glm::mix(lit, body * 0.6f, 0.8f);
  }
  // Scaling the body colour for the ribs scaled its alpha too, so the body is made opaque again
  // here.
  lit.a = 1;
  c = Over(c, lit, Cover(bodyD));
  c = Over(c, metal, Cover(Box(p - Vector2(0, -0.6f), {0.2f, 0.06f}) - 0.02f));  // foot
  c = Over(c, body * 0.8f, Cover(Box(p - Vector2(0, -0.8f), {0.03f, 0.13f})));    // tassel
  return c;
}

// A padlock: shackle over a body with a keyhole.
Color PadlockPixel(Vector2 p) {
  const Color steel(0.82f, 0.84f, 0.86f, 1), dark(0.2f, 0.22f, 0.24f, 1);
  Color c(0.0f);
  const float shackle = std::abs(Circle(p - Vector2(0, 0.2f), 0.36f)) - 0.09f;
  // The maximum intersects two shapes: the ring is kept only above y = 0.1, which makes it an
  // arch.
  c = Over(c, steel, Cover(std::max(shackle, -(p.y - 0.1f))));
  c = Over(c, steel, Cover(Box(p - Vector2(0, -0.3f), {0.55f, 0.42f}) - 0.06f));
  // The minimum joins two shapes, a round hole and the slot below it.
  c = Over(c, dark, Cover(std::min(Circle(p - Vector2(0, -0.22f), 0.11f), Box(p - Vector2(0, -0.42f), {0.04f, 0.14f}))));
  return c;
}

Color DiscPixel(Vector2 p) {
  // White inside, so an image's tint shows in its own colour; the rim darkens that tint and keeps
  // the soft outer edge.
  Color c(1, 1, 1, Cover(Circle(p, 0.92f)));
  // A darker rim so the disc reads on light cards too.
  if (Circle(p, 0.8f) > 0) c = Color(0.7f, 0.7f, 0.7f, c.a);
  return c;
}

struct Atlas {
  std::array<std::shared_ptr<engine::Sprite>, kLanterns> lanterns;
  std::shared_ptr<engine::Sprite> padlock;
  std::shared_ptr<engine::Sprite> disc;
};

// A function-level static is initialised once, on the first call, even if several threads ask.
const Atlas& Build() {
  static const Atlas atlas = [] {
    // Seven cells of 96 pixels side by side, 672 by 96: the lanterns, then the padlock, then the
    // disc.
    auto tex = std::make_shared<engine::Texture2D>(kCell * (kLanterns + 2), kCell, Color(0.0f));
    auto paint = [&](int cell, auto shade) {
      for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
          // Samples the pixel's centre: x = 0 maps to about -0.99 and x = 95 to about 0.99, which
          // keeps the shapes symmetrical.
          const Vector2 p((static_cast<float>(x) + 0.5f) / kCell * 2 - 1, (static_cast<float>(y) + 0.5f) / kCell * 2 - 1);
          tex->SetPixel(cell * kCell + x, y, shade(p));
        }
    };
    for (int i = 0; i < kLanterns; ++i) paint(i, [&](Vector2 p) { return LanternPixel(p, BodyColours[static_cast<size_t>(i)]); });
    paint(kLanterns, PadlockPixel);
    paint(kLanterns + 1, DiscPixel);
    tex->MarkChanged();
    Atlas a;
    auto cell = [&](int i) { return engine::Sprite::Create(tex, {static_cast<float>(i * kCell), 0, kCell, kCell}); };
    for (int i = 0; i < kLanterns; ++i) a.lanterns[static_cast<size_t>(i)] = cell(i);
    a.padlock = cell(kLanterns);
    a.disc = cell(kLanterns + 1);
    return a;
  }();
  return atlas;
}

}  // namespace

// An element type out of range gets the first lantern.
std::shared_ptr<engine::Sprite> MMLanternArt::Lantern(int32_t elementType) {
  const size_t i = elementType >= 0 && elementType < kLanterns ? static_cast<size_t>(elementType) : 0;
  return Build().lanterns[i];
}

std::shared_ptr<engine::Sprite> MMLanternArt::Padlock() { return Build().padlock; }

std::shared_ptr<engine::Sprite> MMLanternArt::Disc() { return Build().disc; }

}  // namespace ug
