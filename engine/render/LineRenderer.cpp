#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/render/ProceduralMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"

namespace engine {

namespace {
// The points, widths and colours of the strip being built, kept between calls so that
// strips rebuilt every frame allocate nothing once the lists have grown.
struct StripScratch {
  std::vector<Vector3> pts;
  std::vector<float> widths;
  std::vector<Color> colors;
};
StripScratch& TheStripScratch() {
  static StripScratch scratch;
  return scratch;
}

// Rebuilds `mesh` as a strip through the points, facing the camera.
void BuildStrip(Mesh& mesh, const std::vector<Vector3>& pts, const std::vector<float>& widths,
                const std::vector<Color>& colors, const Camera& camera) {
  mesh.Clear();
  if (pts.size() < 2) {
    return;
  }
  Vector3 mid(0.0f);
  for (const Vector3& p : pts) {
    mid += p;
  }
  mid /= static_cast<float>(pts.size());
  Vector3 facing = camera.position - mid;
  ProceduralMesh::Ribbon(pts, widths, facing, mesh);
  mesh.colors.clear();
  for (size_t i = 0; i < pts.size(); ++i) {
    mesh.colors.push_back(colors[i]);
    mesh.colors.push_back(colors[i]);
  }
  mesh.MarkChanged();
}
}  // namespace

void LineRenderer::SetPosition(int index, const Vector3& p) {
  if (index < 0 || index >= positionCount()) {
    return;
  }
  positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    return Vector3(0.0f);
  }
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> points) {
  positions_.assign(points.begin(), points.end());
}

void LineRenderer::CollectDrawCalls(const Camera& camera, std::vector<DrawCall>& out) {
  if (positions_.size() < 2 || materials_.empty()) {
    return;
  }
  StripScratch& scratch = TheStripScratch();
  std::vector<Vector3>& pts = scratch.pts;
  pts.assign(positions_.begin(), positions_.end());
  if (!useWorldSpace) {
    Matrix4 m = transform().localToWorldMatrix();
    for (Vector3& p : pts) {
      p = Vector3(m * Vector4(p, 1.0f));
    }
  }
  std::vector<float> widths;
  std::vector<Color> colors;
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    widths.push_back((startWidth + (endWidth - startWidth) * t) * widthMultiplier);
    colors.push_back(glm::mix(startColor, endColor, t));
  }
  BuildStrip(mesh_, pts, widths, colors, camera);
  for (const auto& m : materials_) {
    if (m) {
      out.push_back({&mesh_, m.get(), Matrix4(1.0f)});
    }
  }
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  points_.clear();
}

void TrailRenderer::LateUpdate() {
  const double now = Time::time();
  // A vector keeps its storage once the trail has reached its usual length, so a
  // trail in play allocates nothing (a deque would take and free blocks as it runs).
  size_t expired = 0;
  while (expired < points_.size() && now - points_[expired].time > time) {
    ++expired;
  }
  points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
  if (!emitting) {
    return;
  }
  Vector3 p = transform().position();
  if (points_.empty() || glm::length(p - points_.back().position) >= minVertexDistance) {
    points_.push_back({p, now});
  } else {
    // The head follows the object even between recorded points.
    points_.back().position = p;
  }
}

void TrailRenderer::CollectDrawCalls(const Camera& camera, std::vector<DrawCall>& out) {
  if (points_.size() < 2 || materials_.empty()) {
    return;
  }
  const double now = Time::time();
  StripScratch& scratch = TheStripScratch();
  std::vector<Vector3>& pts = scratch.pts;
  std::vector<float>& widths = scratch.widths;
  std::vector<Color>& colors = scratch.colors;
  pts.clear();
  widths.clear();
  colors.clear();
  // Newest point first: the head is the start of the trail.
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    float age = time > 0 ? static_cast<float>(std::clamp((now - it->time) / time, 0.0, 1.0)) : 1.0f;
    pts.push_back(it->position);
    widths.push_back((startWidth + (endWidth - startWidth) * age) * widthMultiplier);
    colors.push_back(glm::mix(startColor, endColor, age));
  }
  BuildStrip(mesh_, pts, widths, colors, camera);
  for (const auto& m : materials_) {
    if (m) {
      out.push_back({&mesh_, m.get(), Matrix4(1.0f)});
    }
  }
}

}  // namespace engine
