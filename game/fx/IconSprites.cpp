#include "game/fx/IconSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/Texture.h"
#include "engine/ui/RichText.h"

namespace ug {

namespace {
constexpr int kCell = 64;
using engine::Color;
using engine::Vector2;

// Signed distance helpers in cell units (-1..1 across the cell).
float Circle(Vector2 p, float r) {
  return glm::length(p) - r;
}
float Box(Vector2 p, Vector2 half) {
  Vector2 d = glm::abs(p) - half;
  return glm::length(glm::max(d, Vector2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}
// Inside the triangle a, b, c: negative distance-like value.
float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  auto edge = [](Vector2 p, Vector2 a, Vector2 b) {
    Vector2 e = b - a;
    Vector2 n = glm::normalize(Vector2(e.y, -e.x));
    return glm::dot(p - a, n);
  };
  return std::max({edge(p, a, b), edge(p, b, c), edge(p, c, a)});
}

// Paints one cell: `shade(p)` gives the colour (alpha = coverage) at p in -1..1.
void Paint(engine::Texture2D& tex, int cell, const std::function<Color(Vector2)>& shade) {
  const int x0 = cell * kCell;
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) {
      Vector2 p((static_cast<float>(x) + 0.5f) / kCell * 2 - 1,
                (static_cast<float>(y) + 0.5f) / kCell * 2 - 1);
      tex.SetPixel(x0 + x, y, shade(p));
    }
  }
}

float Cover(float d) {
  return std::clamp(0.5f - d * kCell * 0.5f, 0.0f, 1.0f);
}
}  // namespace

std::shared_ptr<engine::SpriteAsset> IconSprites::Build() {
  auto tex = std::make_shared<engine::Texture2D>(kCell * 8, kCell, Color(0.0f));
  // Painted when first drawn: a headless run never paints them.
  tex->PaintOnFirstUse([](engine::Texture2D& t) {
    // Gold: a coin with a rim and a shine.
    Paint(t, 0, [](Vector2 p) {
      float d = Circle(p, 0.86f);
      Color c = Circle(p, 0.66f) < 0 ? Color(1.0f, 0.8f, 0.2f, 1) : Color(0.85f, 0.58f, 0.1f, 1);
      if (Circle(p - Vector2(-0.25f, 0.3f), 0.16f) < 0) {
        c = Color(1, 0.97f, 0.75f, 1);
      }
      c.a = Cover(d);
      return c;
    });
    // Energy: a bolt on a green disc.
    Paint(t, 1, [](Vector2 p) {
      float disc = Circle(p, 0.9f);
      float bolt = std::min(Triangle(p, {0.15f, 0.8f}, {-0.45f, -0.05f}, {0.05f, -0.05f}),
                            Triangle(p, {-0.15f, -0.8f}, {0.45f, 0.05f}, {-0.05f, 0.05f}));
      Color c = bolt < 0 ? Color(1, 0.95f, 0.4f, 1) : Color(0.25f, 0.7f, 0.35f, 1);
      c.a = Cover(disc);
      return c;
    });
    // Paper: a sheet with lines and a folded corner.
    Paint(t, 2, [](Vector2 p) {
      float sheet = Box(p, {0.62f, 0.82f});
      Color c(0.97f, 0.95f, 0.88f, 1);
      for (float ly : {0.35f, 0.05f, -0.25f, -0.55f}) {
        if (std::abs(p.y - ly) < 0.05f && std::abs(p.x) < 0.4f) {
          c = Color(0.55f, 0.6f, 0.75f, 1);
        }
      }
      if (p.x + (0.82f - p.y) > 0.62f + 0.62f - 0.3f && p.x > 0.3f && p.y > 0.5f) {
        c = Color(0.8f, 0.78f, 0.7f, 1);
      }
      c.a = Cover(sheet);
      return c;
    });
    // Video: a white play triangle on a red rounded square.
    Paint(t, 3, [](Vector2 p) {
      float square = Box(p, {0.7f, 0.55f}) - 0.2f;
      float play = Triangle(p, {-0.25f, 0.38f}, {-0.25f, -0.38f}, {0.42f, 0.0f});
      Color c = play < 0 ? Color(1, 1, 1, 1) : Color(0.9f, 0.2f, 0.2f, 1);
      c.a = Cover(square);
      return c;
    });
    // Heart (the trunk's health): two lobes over a point, red with a shine.
    Paint(t, 4, [](Vector2 p) {
      const float lobes =
          std::min(Circle(p - Vector2(-0.36f, 0.22f), 0.42f), Circle(p - Vector2(0.36f, 0.22f), 0.42f));
      const float point = Triangle(p, {-0.76f, 0.08f}, {0.0f, -0.82f}, {0.76f, 0.08f});
      const float d = std::min(lobes, point);
      Color c = d < -0.12f ? Color(0.93f, 0.22f, 0.28f, 1) : Color(0.7f, 0.1f, 0.16f, 1);
      if (Circle(p - Vector2(-0.38f, 0.32f), 0.13f) < 0) {
        c = Color(1, 0.8f, 0.8f, 1);
      }
      c.a = Cover(d);
      return c;
    });
    // Mana: a glowing spirit drop, teal with a bright core.
    Paint(t, 5, [](Vector2 p) {
      const float drop = std::min(Circle(p - Vector2(0, -0.22f), 0.56f),
                                  Triangle(p, {-0.5f, -0.02f}, {0.5f, -0.02f}, {0.0f, 0.88f}));
      Color c = glm::mix(Color(0.2f, 0.75f, 0.7f, 1), Color(0.85f, 1.0f, 0.95f, 1),
                         std::clamp(1.0f - glm::length(p - Vector2(-0.1f, -0.25f)) * 2.2f, 0.0f, 1.0f));
      c.a = Cover(drop);
      return c;
    });
    // Wave: a banner on a pole, orange.
    Paint(t, 6, [](Vector2 p) {
      const float pole = Box(p - Vector2(-0.5f, 0.0f), {0.07f, 0.85f});
      const float flag = Triangle(p, {-0.45f, 0.8f}, {-0.45f, 0.02f}, {0.75f, 0.42f});
      Color c = pole < 0 ? Color(0.75f, 0.6f, 0.45f, 1) : Color(1.0f, 0.6f, 0.15f, 1);
      c.a = Cover(std::min(pole, flag));
      return c;
    });
    // Dot: a white disc with a slightly darker rim, tinted by whoever shows it.
    Paint(t, 7, [](Vector2 p) {
      Color c = Circle(p, 0.62f) < 0 ? Color(1, 1, 1, 1) : Color(0.72f, 0.72f, 0.72f, 1);
      c.a = Cover(Circle(p, 0.82f));
      return c;
    });
  });
  auto asset = std::make_shared<engine::SpriteAsset>();
  asset->sprites.resize(32);
  auto cell = [&](int i) {
    return engine::Sprite::Create(tex, {static_cast<float>(i * kCell), 0, kCell, kCell});
  };
  asset->sprites[Gold] = cell(0);
  asset->sprites[Energy] = cell(1);
  asset->sprites[Paper] = cell(2);
  asset->sprites[Video] = cell(3);
  asset->sprites[Heart] = cell(4);
  asset->sprites[Mana] = cell(5);
  asset->sprites[Wave] = cell(6);
  asset->sprites[Dot] = cell(7);
  return asset;
}

}  // namespace ug
