#pragma once
// Triangle mesh held on the CPU. Backends upload it on first draw and again
// whenever its version changes (call MarkChanged after editing the arrays).
#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Maths.h"

namespace engine {

class Mesh {
 public:
  Mesh();
  ~Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;  // optional, one per vertex; white when empty
  std::vector<uint32_t> indices;

  uint64_t Id() const { return id_; }
  uint32_t Version() const { return version_; }
  void MarkChanged() { ++version_; }
  void Clear();

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }
  Bounds ComputeBounds() const;
  // Rebuilds smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  // Appends another mesh, moved by `transform`.
  void Append(const Mesh& other, const Matrix4& transform);

 private:
  uint64_t id_;
  uint32_t version_ = 1;
};

}  // namespace engine
