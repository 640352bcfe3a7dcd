/*
 * Holds the settings and points behind two kinds of strip. One takes its points from the caller,
 * by index or in bulk; the other keeps a list of timed points, oldest first. Each has a mesh_ of
 * its own beside the points, and a copied renderer starts with a new one. Copying a line also
 * copies its points, while a copied trail starts empty.
 */
#pragma once
// Lines and trails drawn as camera-facing strips.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  LineRenderer() = default;
  // Members are listed by hand, so a setting added to the class but not here would silently take
  // its default in copies. Leaving out mesh_ gives the copy a fresh mesh with its own id.
  LineRenderer(const LineRenderer& o)
      : Renderer(o), startWidth(o.startWidth), endWidth(o.endWidth), widthMultiplier(o.widthMultiplier),
        startColor(o.startColor), endColor(o.endColor), useWorldSpace(o.useWorldSpace), positions_(o.positions_) {}
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float widthMultiplier = 1.0f;
  Color startColor{1.0f};
  Color endColor{1.0f};
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // A negative count acts as 0. Growing keeps the points already set and puts new ones at the
  // origin: going from 2 to 4 adds two at (0, 0, 0).
  void SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count)), Vector3(0.0f)); }
  void SetPosition(int index, const Vector3& p);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::span<const Vector3> points);
  void CollectDrawCalls(const Camera& camera, std::vector<DrawCall>& out) override;
  const Mesh& mesh() const { return mesh_; }

 private:
  std::vector<Vector3> positions_;
  Mesh mesh_;
};

class TrailRenderer : public Renderer {
 public:
  // Room for a usual trail is taken when the trail is made (at load), not in play.
  static constexpr size_t ReservedPoints = 64;
  TrailRenderer() { points_.reserve(ReservedPoints); }
  TrailRenderer(const TrailRenderer& o)
      : Renderer(o), time(o.time), startWidth(o.startWidth), endWidth(o.endWidth),
        widthMultiplier(o.widthMultiplier), minVertexDistance(o.minVertexDistance), emitting(o.emitting),
        startColor(o.startColor), endColor(o.endColor) {
    // The default constructor doesn't run for a copy, so the room has to be taken again here.
    points_.reserve(ReservedPoints);
  }
  float time = 0.5f;  // seconds a point lives
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  float widthMultiplier = 1.0f;
  float minVertexDistance = 0.05f;
  bool emitting = true;
  Color startColor{1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};

  void Clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }
  // Records the object's position (scaled game time) and drops expired points.
  void LateUpdate() override;
  void CollectDrawCalls(const Camera& camera, std::vector<DrawCall>& out) override;
  void OnEnable() override;

 private:
  struct Point {
    Vector3 position;
    double time;
  };
  std::vector<Point> points_;  // oldest first
  Mesh mesh_;
};

}  // namespace engine
