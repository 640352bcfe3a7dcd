#pragma once
// The ring that shows a tower's range on the bark: the part of the trunk's surface
// within reach of the spot, drawn as a disc wrapped round the trunk with a dashed rim
// that turns as its texture offset scrolls with time. The object stands on the spot and
// its uniform scale is the range (the tower menu places it and grows it); the mesh
// follows when either changes. A scale of about zero draws nothing.
#include <memory>

#include "engine/core/Maths.h"
#include "engine/scene/Component.h"

namespace engine {
struct Mesh;
}

namespace ug {

class TowerRangeVisual : public engine::Component {
 public:
  static constexpr int Segments = 72;
  float ScrollSpeed = 0.2f;
  // The trunk's radius; its axis is the world's +Y through the origin.
  float TrunkRadius = 1.0f;

  TowerRangeVisual() = default;
  // A copy makes its own mesh.
  TowerRangeVisual(const TowerRangeVisual& o) : Component(o), ScrollSpeed(o.ScrollSpeed), TrunkRadius(o.TrunkRadius) {}

  void LateUpdate() override;

  // The points of a trunk of `trunkRadius` within `range` (straight-line distance) of
  // `spot`, as rings of vertices in world space: u runs round (0..1), v from the rim (0)
  // to the spot (1). Directions that reach round the back of the trunk stop there.
  static engine::Mesh Footprint(engine::Vector3 spot, float range, float trunkRadius, int segments = Segments);

 private:
  std::shared_ptr<engine::Mesh> mesh_;
  engine::Vector3 builtAt_{0.0f};
  float builtRange_ = -1;
};

}  // namespace ug
