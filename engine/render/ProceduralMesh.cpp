/*
 * Builds meshes from a few dimensions. Round shapes pass AddGrid a function from (u, v) to
 * position and normal, and AddDisc adds flat caps; boxes, quads and ribbons fill the arrays
 * themselves. Both helpers append, offsetting their indices by the vertex count on entry, so one
 * mesh can hold several parts. They divide by their segment and row counts, so callers raise these
 * to a working minimum first.
 */
#include "engine/render/ProceduralMesh.h"

#include <algorithm>
#include <cmath>

namespace engine::ProceduralMesh {

namespace {
constexpr float kTau = 6.28318530717958647692f;
constexpr float kPi = 3.14159265358979323846f;

// A fan round a centre vertex. The rim's first vertex is repeated at the end to close the circle
// with its own angle, so 4 segments make 6 vertices and 4 triangles.
void AddDisc(Mesh& m, float radius, float y, int segments, bool up) {
  const uint32_t centre = static_cast<uint32_t>(m.positions.size());
  const Vector3 n(0, up ? 1.0f : -1.0f, 0);
  m.positions.push_back({0, y, 0});
  m.normals.push_back(n);
  m.uvs.push_back({0.5f, 0.5f});
  for (int i = 0; i <= segments; ++i) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    m.positions.push_back({radius * std::sin(a), y, radius * std::cos(a)});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  for (int i = 0; i < segments; ++i) {
    // The rim runs from +Z towards +X, so centre, a, b faces +Y; the lower side swaps a and b to
    // face down.
    uint32_t a = centre + 1 + static_cast<uint32_t>(i), b = a + 1;
    if (up) {
      m.indices.insert(m.indices.end(), {centre, a, b});
    } else {
      m.indices.insert(m.indices.end(), {centre, b, a});
    }
  }
}

// Grid of (segments+1) x (rows+1) vertices from a position/normal function of (u, v).
template <class F>
void AddGrid(Mesh& m, int segments, int rows, F&& at) {
  const uint32_t base = static_cast<uint32_t>(m.positions.size());
  for (int r = 0; r <= rows; ++r) {
    float v = static_cast<float>(r) / static_cast<float>(rows);
    // The extra column lies on the first one in a closed shape but has u = 1, so the texture
    // doesn't run backwards across the last strip.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      Vector3 p, n;
      at(u, v, p, n);
      m.positions.push_back(p);
      m.normals.push_back(n);
      m.uvs.push_back({u, v});
    }
  }
  // Vertices in one row. With 8 segments the stride is 9, so cell r = 1, s = 2 has corners 11 and
  // 12 in its row and 20 and 21 in the next, counted from base.
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rows; ++r) {
    for (int s = 0; s < segments; ++s) {
      uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
      uint32_t b = a + 1, c = a + stride, d = c + 1;
      // Counter-clockwise seen from outside.
      m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
    }
  }
}
}  // namespace

Mesh Cylinder(float radius, float height, int segments, int rings, bool caps) {
  segments = std::max(3, segments);
  rings = std::max(1, rings);
  Mesh m;
  AddGrid(m, segments, rings, [&](float u, float v, Vector3& p, Vector3& n) {
    float a = kTau * u;
    n = {std::sin(a), 0, std::cos(a)};
    p = {radius * n.x, height * v, radius * n.z};
  });
  // Caps have their own rim vertices with vertical normals, which keeps the edge sharp. The
  // cylinder stands on y = 0 rather than being centred.
  if (caps) {
    AddDisc(m, radius, 0.0f, segments, false);
    AddDisc(m, radius, height, segments, true);
  }
  m.MarkChanged();
  return m;
}

Mesh Sphere(float radius, int segments, int rings) {
  segments = std::max(3, segments);
  // With a single ring both rows would be poles, leaving no surface between them.
  rings = std::max(2, rings);
  Mesh m;
  AddGrid(m, segments, rings, [&](float u, float v, Vector3& p, Vector3& n) {
    float a = kTau * u, b = kPi * (v - 0.5f);
    n = {std::cos(b) * std::sin(a), std::sin(b), std::cos(b) * std::cos(a)};
    p = radius * n;
  });
  m.MarkChanged();
  return m;
}

Mesh Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  // height includes both round ends: height 2 and radius 0.5 give half = 0.5 and tips at y = -1
  // and 1. A height under twice the radius gives a plain sphere.
  const float half = std::max(0.0f, height * 0.5f - radius);
  Mesh m;
  // One grid: lower hemisphere, straight band, upper hemisphere.
  const int rows = rings * 2 + 1;
  AddGrid(m, segments, rows, [&](float u, float v, Vector3& p, Vector3& n) {
    float a = kTau * u;
    // Recovers the row number from v; rounding is needed because the product may fall just under a
    // whole number. With rings = 2, rows 0 to 2 go from -90 to 0 degrees and rows 3 to 5 from 0 to
    // 90. Rows 2 and 3 are both at 0 degrees but shifted by -half and +half, and the straight band
    // lies between them.
    int row = static_cast<int>(std::lround(v * static_cast<float>(rows)));
    float b;
    float offset;
    if (row <= rings) {
      b = kPi * 0.5f * (static_cast<float>(row) / static_cast<float>(rings) - 1.0f);
      offset = -half;
    } else {
      b = kPi * 0.5f * (static_cast<float>(row - rings - 1) / static_cast<float>(rings));
      offset = half;
    }
    n = {std::cos(b) * std::sin(a), std::sin(b), std::cos(b) * std::cos(a)};
    p = radius * n + Vector3(0, offset, 0);
  });
  m.MarkChanged();
  return m;
}

Mesh Box(const Vector3& size) {
  Mesh m;
  const Vector3 h = size * 0.5f;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& n : normals) {
    // Two axes spanning the face, chosen so (t1 x t2) == n.
    Vector3 t1 = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(-n.z, 0, n.x);
    Vector3 t2 = glm::cross(n, t1);
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      // Scales a corner of the 2-unit cube per axis. For size (2, 4, 6) the first corner of the +X
      // face is (1, 1, -1) * (1, 2, 3) = (1, 2, -3). Faces share no vertices, so each keeps a flat
      // normal.
      m.positions.push_back((n + t1 * c[0] + t2 * c[1]) * h);
      m.normals.push_back(n);
      m.uvs.push_back({(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
    }
    Vector3 faceNormal =
        glm::cross(m.positions[base + 1] - m.positions[base], m.positions[base + 2] - m.positions[base]);
    // A negative size component can mirror a face and turn its winding, so the order is picked to
    // agree with the stored normal.
    if (glm::dot(faceNormal, n) >= 0) {
      m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
      m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
  }
  m.MarkChanged();
  return m;
}

Mesh Quad(float width, float height) {
  Mesh m;
  const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto& c : corners) {
    m.positions.push_back({(c[0] - 0.5f) * width, (c[1] - 0.5f) * height, 0.0f});
    m.normals.push_back({0, 0, -1});
    m.uvs.push_back({c[0], c[1]});
  }
  // Both triangles appear in both windings, so the quad shows from either side with back faces
  // culled. The two sides share the -Z normal.
  m.indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
  m.MarkChanged();
  return m;
}

Mesh Cone(float radius, float height, int segments, bool cap) {
  segments = std::max(3, segments);
  Mesh m;
  // The normal leans up by radius / height to stand square to the side: radius 1 and height 2 give
  // 0.5, and (1, 0.5) is perpendicular to the slope (-1, 2). The floor avoids dividing by a zero
  // height.
  const float slope = radius / std::max(height, 1e-6f);
  AddGrid(m, segments, 1, [&](float u, float v, Vector3& p, Vector3& n) {
    float a = kTau * u;
    n = glm::normalize(Vector3(std::sin(a), slope, std::cos(a)));
    float r = radius * (1.0f - v);
    p = {r * std::sin(a), height * v, r * std::cos(a)};
  });
  if (cap) {
    AddDisc(m, radius, 0.0f, segments, false);
  }
  m.MarkChanged();
  return m;
}

Mesh Ring(float innerRadius, float outerRadius, int segments) {
  segments = std::max(3, segments);
  Mesh m;
  AddGrid(m, segments, 1, [&](float u, float v, Vector3& p, Vector3& n) {
    float a = kTau * u;
    // With radii 1 and 3, row 0 lies at 3 and row 1 at 1.
    float r = innerRadius + (outerRadius - innerRadius) * (1.0f - v);
    // Rows run outer to inner so the winding faces +Y.
    p = {r * std::sin(a), 0, r * std::cos(a)};
    n = {0, 1, 0};
  });
  m.MarkChanged();
  return m;
}

Mesh Ribbon(std::span<const Vector3> points, std::span<const float> widths, const Vector3& facing) {
  Mesh m;
  Ribbon(points, widths, facing, m);
  return m;
}

void Ribbon(std::span<const Vector3> points, std::span<const float> widths, const Vector3& facing, Mesh& m) {
  // Refills the caller's mesh, which keeps its id and storage. With fewer than two points it stays
  // empty, but its version still rises.
  m.Clear();
  if (points.size() < 2) {
    return;
  }
  // The full length is measured first so that u follows distance, not point count: points at 0, 1
  // and 4 along a line get u = 0, 0.25 and 1.
  float total = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    total += glm::length(points[i] - points[i - 1]);
  }
  float run = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0) {
      run += glm::length(points[i] - points[i - 1]);
    }
    Vector3 along = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
    if (i > 0 && i + 1 < points.size()) {
      // Inner points take their direction from both neighbours, so the segments on either side
      // share one edge and the strip has no gap at the bend.
      along = points[i + 1] - points[i - 1];
    }
    Vector3 side = glm::cross(along, facing);
    float len = glm::length(side);
    // The cross product vanishes when points coincide or the strip runs along facing; a fixed side
    // avoids dividing by zero.
    side = len > 1e-8f ? side / len : Vector3(1, 0, 0);
    // If there are fewer widths than points, the last one serves the rest; with none the width is
    // 1.
    float w = widths.empty() ? 1.0f : widths[std::min(i, widths.size() - 1)];
    Vector3 n = glm::length(facing) > 1e-8f ? glm::normalize(facing) : Vector3(0, 0, 1);
    float u = total > 0 ? run / total : 0.0f;
    m.positions.push_back(points[i] - side * (w * 0.5f));
    m.positions.push_back(points[i] + side * (w * 0.5f));
    m.normals.push_back(n);
    m.normals.push_back(n);
    m.uvs.push_back({u, 0});
    m.uvs.push_back({u, 1});
  }
  for (uint32_t i = 0; i + 1 < points.size(); ++i) {
    // Each point owns two vertices, so segment 1 joins 2 and 3 to 4 and 5, sharing each pair with
    // its neighbour.
    uint32_t a = i * 2, b = a + 1, c = a + 2, d = a + 3;
    m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
  }
  m.MarkChanged();
}

}  // namespace engine::ProceduralMesh
