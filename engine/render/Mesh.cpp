/*
 * Gives each mesh an id and a version, by which a render device can tell meshes apart and see
 * edits. Copy construction takes a new id, while assignment keeps the target's id and raises its
 * version. The methods that rewrite the arrays finish with MarkChanged, and the destructor has the
 * current device release the id.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <limits>

#include "engine/render/RenderDevice.h"

namespace engine {

namespace {
// Atomic, so meshes made on different threads can't get the same id.
std::atomic<uint64_t> nextMeshId{1};
}

Mesh::Mesh() : id_(nextMeshId++) {}

Mesh::~Mesh() {
  if (RenderDevice* device = RenderDevice::Current()) {
    device->ReleaseMesh(id_);
  }
}

// Sharing the id would let the first of the two destroyed release what the other still uses.
Mesh::Mesh(const Mesh& other)
    : positions(other.positions),
      normals(other.normals),
      uvs(other.uvs),
      colors(other.colors),
      indices(other.indices),
      id_(nextMeshId++) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this != &other) {
    positions = other.positions;
    normals = other.normals;
    uvs = other.uvs;
    colors = other.colors;
    indices = other.indices;
    MarkChanged();
  }
  return *this;
}

void Mesh::Clear() {
  positions.clear();
  normals.clear();
  uvs.clear();
  colors.clear();
  indices.clear();
  MarkChanged();
}

Bounds Mesh::ComputeBounds() const {
  if (positions.empty()) {
    return Bounds();
  }
  Vector3 mn(std::numeric_limits<float>::max());
  // lowest() is the most negative float; min() would be the smallest positive one and break boxes
  // below zero.
  Vector3 mx(std::numeric_limits<float>::lowest());
  for (const Vector3& p : positions) {
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
  return Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vector3(0.0f));
  // One or two indices left over at the end don't form a triangle and are ignored.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) {
      continue;
    }
    // The cross product is left unnormalised: its length is twice the triangle's area, which gives
    // larger triangles more weight.
    Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) {
    float len = glm::length(n);
    // Vertices in no triangle, or whose normals cancel out, point up instead of dividing by zero.
    n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
  }
  MarkChanged();
}

void Mesh::Append(const Mesh& other, const Matrix4& transform) {
  const uint32_t base = static_cast<uint32_t>(positions.size());
  // The inverse transpose keeps normals perpendicular under uneven scale; it needs a transform
  // that can be inverted.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  const bool hadColors = !colors.empty() || !other.colors.empty();
  if (hadColors && colors.size() < positions.size()) {
    // Keeps one colour per vertex: 4 uncoloured vertices joined by 3 coloured ones become 4 whites
    // plus 3.
    colors.resize(positions.size(), Color(1.0f));
  }
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(Vector3(transform * Vector4(other.positions[i], 1.0f)));
    normals.push_back(i < other.normals.size() ? glm::normalize(normalMatrix * other.normals[i])
                                               : Vector3(0, 1, 0));
    uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vector2(0.0f));
    if (hadColors) {
      colors.push_back(i < other.colors.size() ? other.colors[i] : Color(1.0f));
    }
  }
  for (uint32_t index : other.indices) {
    indices.push_back(base + index);
  }
  MarkChanged();
}

}  // namespace engine
