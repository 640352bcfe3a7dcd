// Overlap tests and contacts between every pair of shape kinds, at touching distance
// and just apart, and contact normals that push the first shape out of the second.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Shapes.h"

namespace {

using namespace engine;

// The scalar part comes first, so this is no rotation.
const Quaternion kIdentity{1, 0, 0, 0};

struct PairCase {
  const char* label;
  WorldShape a, b;
  bool overlap;
};

TEST(Shapes, PairOverlaps) {
  const Quaternion turned = glm::angleAxis(glm::radians(45.0f), Vector3(0, 1, 0));
  // The given point is the centre of the base, not the middle: the trunk fills y from 0 to 10, so
  // a 0.25 sphere at y 10.3 clears it by 0.05.
  const WorldShape trunk = WorldShape::Cylinder({0, 0, 0}, 1, 10, kIdentity);
  // Distances sit close to either side of contact, and spheres exactly as far apart as their radii
  // add up to count as overlapping. The corner case is 0.4 * sqrt(3) = 0.69 from the corner,
  // beyond the 0.6 radius although each axis alone is within it. Boxes are given by half sizes, so
  // one straight and one turned box meet up to 1 + sqrt(2) = 2.41 apart: 2.3 overlaps, 2.5 does
  // not.
  const PairCase cases[] = {
      {"spheres touching", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2, 0, 0}, 1), true},
      {"spheres apart", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2.01f, 0, 0}, 1), false},
      {"sphere on box face", WorldShape::Sphere({0, 1.4f, 0}, 0.5f), WorldShape::Box({0, 0, 0}, {1, 1, 1}, kIdentity),
       true},
      {"sphere off box corner", WorldShape::Sphere({1.4f, 1.4f, 1.4f}, 0.6f),
       WorldShape::Box({0, 0, 0}, {1, 1, 1}, kIdentity), false},
      {"sphere by turned box", WorldShape::Sphere({1.3f, 0, 0}, 0.1f), WorldShape::Box({0, 0, 0}, {1, 1, 1}, turned),
       true},  // the turned box reaches sqrt(2) along x
      {"sphere on trunk side", WorldShape::Sphere({1.2f, 5, 0}, 0.25f), trunk, true},
      {"sphere above trunk", WorldShape::Sphere({0, 10.3f, 0}, 0.25f), trunk, false},
      {"sphere inside trunk", WorldShape::Sphere({0.2f, 3, 0}, 0.1f), trunk, true},
      {"parallel capsules", WorldShape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f),
       WorldShape::Capsule({0.9f, 1, 0}, {0.9f, 3, 0}, 0.5f), true},
      {"crossed capsules apart", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
       WorldShape::Capsule({0, 0.5f, -1}, {0, 0.5f, 1}, 0.2f), false},
      {"capsule end cap on sphere", WorldShape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f), WorldShape::Sphere({0, 3.4f, 0}, 1),
       true},
      {"capsule against trunk", WorldShape::Capsule({1.1f, 4, 0}, {1.1f, 5, 0}, 0.15f), trunk, true},
      {"capsule clear of trunk", WorldShape::Capsule({1.3f, 4, 0}, {1.3f, 5, 0}, 0.15f), trunk, false},
      {"boxes turned into each other", WorldShape::Box({0, 0, 0}, {1, 1, 1}, kIdentity),
       WorldShape::Box({2.3f, 0, 0}, {1, 1, 1}, turned), true},
      {"boxes apart", WorldShape::Box({0, 0, 0}, {1, 1, 1}, kIdentity), WorldShape::Box({2.5f, 0, 0}, {1, 1, 1}, turned),
       false},
  };
  for (const PairCase& c : cases) {
    EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap) << c.label;
    // The answer must not depend on which kind comes first.
    EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << c.label << " (swapped)";
  }
}

TEST(Shapes, ContactNormalPushesTheFirstShapeOut) {
  ShapeContact k;
  // Centres 1.5 apart with radii adding up to 2 leave a depth of 0.5; the normal points from the
  // second shape towards the first.
  ASSERT_TRUE(ShapesOverlap(WorldShape::Sphere({1.5f, 0, 0}, 1), WorldShape::Sphere({0, 0, 0}, 1), &k));
  EXPECT_NEAR(k.normal.x, 1, 1e-5f);
  EXPECT_NEAR(k.depth, 0.5f, 1e-5f);
  // A ball sunk into a floor box is pushed up by its penetration.
  ASSERT_TRUE(ShapesOverlap(WorldShape::Sphere({0, 0.3f, 0}, 0.5f),
                            WorldShape::Box({0, -0.5f, 0}, {5, 0.5f, 5}, kIdentity), &k));
  EXPECT_NEAR(k.normal.y, 1, 1e-5f);
  // The floor's top is at -0.5 + 0.5 = 0 and the ball's lowest point at 0.3 - 0.5 = -0.2.
  EXPECT_NEAR(k.depth, 0.2f, 1e-5f);
  // Centre inside the trunk: out through the nearest side, radially.
  ASSERT_TRUE(ShapesOverlap(WorldShape::Sphere({0, 5, 0.9f}, 0.2f),
                            WorldShape::Cylinder({0, 0, 0}, 1, 10, kIdentity), &k));
  EXPECT_NEAR(k.normal.z, 1, 1e-5f);
  // The side is 0.1 from the centre and the ends are 5 away, so the way out is 0.1 plus the radius
  // of 0.2.
  EXPECT_NEAR(k.depth, 0.3f, 1e-4f);
}

TEST(Shapes, ClosestPointsAndBounds) {
  WorldShape box = WorldShape::Box({0, 0, 0}, {1, 2, 3}, kIdentity);
  Vector3 q = ShapeClosestPoint(box, {5, 0.5f, -9});
  // The point is clamped axis by axis: 5 to 1, 0.5 kept, -9 to -3.
  EXPECT_EQ(q, Vector3(1, 0.5f, -3));
  EXPECT_EQ(ShapeClosestPoint(box, {0.5f, 0.5f, 0.5f}), Vector3(0.5f, 0.5f, 0.5f)) << "inside stays";
  // A trunk tipped over onto its side has bounds along x.
  WorldShape tipped =
      WorldShape::Cylinder({0, 0, 0}, 1, 10, glm::angleAxis(glm::radians(-90.0f), Vector3(0, 0, 1)));
  Bounds b = ShapeBounds(tipped);
  // Turning -90 degrees about z carries +y to +x, so the base stays at the origin and the far end
  // reaches x = 10; the radius remains in y and z.
  EXPECT_NEAR(b.max().x, 10, 1e-3f);
  EXPECT_NEAR(b.extents.y, 1, 1e-3f);
  EXPECT_NEAR(b.extents.z, 1, 1e-3f);
}

}  // namespace
