#pragma once
// Procedural meshes: every model of the game is built from these shapes.
// All shapes are centred on the origin, except the cylinder and the cone, which
// stand on the origin and rise along +Y (the trunk's base sits at height 0).
#include <span>

#include "engine/render/Mesh.h"

namespace engine::ProceduralMesh {

// Side u runs once round (0 at +Z, growing towards +X), v runs 0 at the base to 1 at the top.
Mesh Cylinder(float radius, float height, int segments = 32, int rings = 1, bool caps = true);
Mesh Sphere(float radius, int segments = 24, int rings = 16);
// Total height includes both hemispheres; the axis is Y.
Mesh Capsule(float radius, float height, int segments = 16, int rings = 8);
Mesh Box(const Vector3& size);
Mesh Cone(float radius, float height, int segments = 24, bool cap = true);
// A double-sided rectangle in the XY plane, u along X and v along Y (billboards).
Mesh Quad(float width, float height);
// Flat annulus in the XZ plane (range rings, placement spots).
Mesh Ring(float innerRadius, float outerRadius, int segments = 48);
// A strip through `points`, `width` wide, lying across `facing` (for example the
// direction to the camera). u runs along the strip 0..1, v across it.
Mesh Ribbon(std::span<const Vector3> points, std::span<const float> widths, const Vector3& facing);
// The same into `out`, which keeps its room (a strip rebuilt every frame allocates nothing).
void Ribbon(std::span<const Vector3> points, std::span<const float> widths, const Vector3& facing, Mesh& out);

}  // namespace engine::ProceduralMesh
