#include "game/combat/TowerRangeVisual.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"

namespace ug {

namespace {
constexpr float kPi = 3.14159265f;
// Rows of the disc, as fractions of the way from the rim to the spot.
constexpr float kRows[] = {0.0f, 0.03f, 0.08f, 0.16f, 0.3f, 0.55f, 1.0f};
// Off the bark so it never fights with it.
constexpr float kLift = 0.025f;
}  // namespace

engine::Mesh TowerRangeVisual::Footprint(engine::Vector3 spot, float range, float trunkRadius, int segments) {
  engine::Mesh m;
  const float R = std::max(trunkRadius, 1e-3f);
  segments = std::max(8, segments);
  const float a0 = std::atan2(spot.x, spot.z);
  const float h0 = spot.y;
  // Straight-line distance from the spot to the surface point reached by walking `s`
  // over the bark in direction (c round, sn up).
  auto distance = [R](float s, float c, float sn) {
    const float chord = 2.0f * R * std::sin(std::min(std::abs(s * c) / (2.0f * R), kPi * 0.5f));
    return std::sqrt(chord * chord + (s * sn) * (s * sn));
  };
  const int cols = segments + 1;
  for (float row : kRows) {
    for (int k = 0; k < cols; ++k) {
      const float u = static_cast<float>(k) / static_cast<float>(segments);
      const float th = u * 2.0f * kPi;
      const float c = std::cos(th), sn = std::sin(th);
      // The walk that reaches the range: between the range itself (a chord is never
      // longer than its arc) and half again; no further round than the trunk's back.
      float hi = range * 1.6f;
      if (std::abs(c) > 1e-4f) {
        hi = std::min(hi, kPi * R / std::abs(c));
      }
      float lo = 0.0f;
      if (distance(hi, c, sn) <= range) {
        lo = hi;
      } else {
        for (int i = 0; i < 24; ++i) {
          const float mid = 0.5f * (lo + hi);
          (distance(mid, c, sn) < range ? lo : hi) = mid;
        }
      }
      const float s = lo * (1.0f - row);
      const float a = a0 + s * c / R;
      const engine::Vector3 n(std::sin(a), 0.0f, std::cos(a));
      m.positions.push_back(n * (R + kLift) + engine::Vector3(0.0f, h0 + s * sn, 0.0f));
      m.normals.push_back(n);
      m.uvs.push_back({u, row});
    }
  }
  const uint32_t w = static_cast<uint32_t>(cols);
  for (uint32_t r = 0; r + 1 < std::size(kRows); ++r) {
    for (uint32_t k = 0; k + 1 < w; ++k) {
      const uint32_t a = r * w + k, b = a + 1, c = a + w, d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
  }
  m.MarkChanged();
  return m;
}

void TowerRangeVisual::LateUpdate() {
  auto* r = GetComponent<engine::MeshRenderer>();
  if (!r) {
    return;
  }
  const float range = transform().localScale().x;
  const engine::Vector3 at = transform().position();
  const bool shown = range > 0.01f;
  if (r->enabled() != shown) {
    r->SetEnabled(shown);
  }
  if (!shown) {
    return;
  }
  if (!mesh_) {
    mesh_ = std::make_shared<engine::Mesh>();
  }
  if (std::abs(range - builtRange_) > 1e-4f || glm::length(at - builtAt_) > 1e-4f || r->mesh != mesh_) {
    *mesh_ = Footprint(at, range, TrunkRadius);
    builtRange_ = range;
    builtAt_ = at;
    r->mesh = mesh_;
  }
  // The mesh is in world space: undo the object's own placement.
  r->meshOffset = glm::inverse(transform().localToWorldMatrix());
  if (engine::Material* m = r->material()) {
    m->SetTextureOffset(engine::Material::MainTexId(),
                        engine::Vector2(static_cast<float>(engine::Time::unscaledTime()) * ScrollSpeed, 0));
  }
}

}  // namespace ug
