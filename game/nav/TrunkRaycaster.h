#pragma once
// Ray query against the trunk's collider that reports the texture coordinate
// at the hit. The grid asks it when it maps a world point to a grid id.
#include "engine/core/Maths.h"

namespace ug {

inline constexpr int TrunkColliderLayerMask = 2048;

class TrunkRaycaster {
 public:
  virtual ~TrunkRaycaster() = default;
  // True on a hit within maxDistance against colliders whose layer is in layerMask.
  virtual bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance,
                       int layerMask, engine::Vector2& uvOut) const = 0;
};

// The trunk as an upright cylinder around the y axis: u runs around it from
// the +z side (column 0) toward +x, v from baseY to baseY + height.
class CylinderTrunkRaycaster final : public TrunkRaycaster {
 public:
  CylinderTrunkRaycaster(float radius, float baseY, float height)
      : radius_(radius), baseY_(baseY), height_(height) {}
  bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance,
               int layerMask, engine::Vector2& uvOut) const override;

 private:
  float radius_;
  float baseY_;
  float height_;
};

// Asks the engine's physics world: the level's trunk colliders (cylinder colliders on
// a layer inside the mask) report the texture coordinate at the hit.
class PhysicsTrunkRaycaster final : public TrunkRaycaster {
 public:
  bool Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float maxDistance,
               int layerMask, engine::Vector2& uvOut) const override;
};

}  // namespace ug
