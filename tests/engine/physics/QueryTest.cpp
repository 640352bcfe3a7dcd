// Ray hits (with the trunk's texture coordinate), overlap order and cap, bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

using namespace physics_test;

// The expected u is the angle over 360, wrapped into 0 up to but not including 1, and v is the
// height over the trunk's 8 units.
struct TrunkRayCase {
  const char* label;
  float angleDeg;  // round the trunk, from +Z towards +X
  float height;
  float u, v;
};

class TrunkRaycast : public ::testing::TestWithParam<TrunkRayCase> {};

TEST_P(TrunkRaycast, HitGivesUAroundAndVAlong) {
  PhysicsScene s;
  GameObject* trunk = s.Object("Trunk", {2, -1, 3}, 11);
  auto* cyl = trunk->AddComponent<CylinderCollider>();
  cyl->SetRadius(1.5f);
  // A cylinder stands on its object's origin rather than being centred on it, so this trunk runs
  // from y = -1 to 7.
  cyl->SetHeight(8.0f);

  const TrunkRayCase& c = GetParam();
  float a = c.angleDeg * Mathf::Deg2Rad;
  Vector3 outward(std::sin(a), 0, std::cos(a));
  Vector3 base(2, -1, 3);
  // The ray starts 5 units from the axis and points straight at it, so with radius 1.5 each case
  // hits after 3.5 units.
  Vector3 origin = base + outward * 5.0f + Vector3(0, c.height, 0);
  RaycastHit hit;
  ASSERT_TRUE(s.physics.Raycast(Ray(origin, -outward), hit, 10.0f, LayerMask::Of(11))) << c.label;
  EXPECT_EQ(hit.collider, cyl);
  EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, outward.x, 1e-4f);
  EXPECT_NEAR(hit.normal.z, outward.z, 1e-4f);
  EXPECT_GE(hit.textureCoord.x, 0.0f);
  // The upper end is excluded, so a turn just short of full must stay below 1 and a negative angle
  // must wrap: -0.36 degrees gives 0.999, not -0.001.
  EXPECT_LT(hit.textureCoord.x, 1.0f);
  EXPECT_NEAR(hit.textureCoord.x, c.u, 1e-4f) << c.label;
  EXPECT_NEAR(hit.textureCoord.y, c.v, 1e-5f) << c.label;
}

// The "left" case, for example, has u = 270 / 360 = 0.75 and v = 0.8 / 8 = 0.1. The cases at
// height 0 and 8 show that the very edges still count as hits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrunkRaycast,
    ::testing::Values(TrunkRayCase{"front", 0, 4, 0, 0.5f}, TrunkRayCase{"right", 90, 2, 0.25f, 0.25f},
                      TrunkRayCase{"back", 180, 6, 0.5f, 0.75f}, TrunkRayCase{"left", 270, 0.8f, 0.75f, 0.1f},
                      TrunkRayCase{"just past the seam", 0.36f, 4, 0.001f, 0.5f},
                      TrunkRayCase{"just before the seam", -0.36f, 4, 0.999f, 0.5f},
                      TrunkRayCase{"base", 45, 0, 0.125f, 0}, TrunkRayCase{"top", 45, 8, 0.125f, 1}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in the names of cases, so the
      // spaces in the labels are replaced.
      std::string n = info.param.label;
      for (char& ch : n) if (ch == ' ') ch = '_';
      return n;
    });

TEST(Raycast, MissesByMaskDistanceDirectionAndFromInside) {
  PhysicsScene s;
  GameObject* trunk = s.Object("Trunk", {0, 0, 0}, 11);
  auto* cyl = trunk->AddComponent<CylinderCollider>();
  cyl->SetRadius(1);
  cyl->SetHeight(10);
  RaycastHit hit;
  // From z = -4 the near wall at z = -1 is 3 units away, so a limit of 5 reaches it and 2.9 does
  // not.
  Ray towards({0, 5, -4}, {0, 0, 1});
  EXPECT_TRUE(s.physics.Raycast(towards, hit, 5, LayerMask::Of(11)));
  EXPECT_FALSE(s.physics.Raycast(towards, hit, 5, LayerMask::Of(9))) << "layer not in mask";
  EXPECT_FALSE(s.physics.Raycast(towards, hit, 2.9f, LayerMask::Of(11))) << "beyond max distance";
  EXPECT_FALSE(s.physics.Raycast(Ray({0, 5, -4}, {0, 0, -1}), hit, 50)) << "pointing away";
  // The far wall lies ahead of this ray, but a ray that starts within the shape does not hit it
  // from inside.
  EXPECT_FALSE(s.physics.Raycast(Ray({0, 5, 0}, {0, 0, 1}), hit, 50)) << "starting inside";
  EXPECT_FALSE(s.physics.Raycast(Ray({0, 12, -4}, {0, 0, 1}), hit, 50)) << "above the top";
  cyl->SetEnabled(false);
  EXPECT_FALSE(s.physics.Raycast(towards, hit, 5)) << "disabled collider";
}

TEST(Raycast, NearestWinsAndEqualDistancesKeepTheOlderCollider) {
  PhysicsScene s;
  // The far sphere is created before the near one, so taking the first hit in creation order would
  // give the wrong answer. Surfaces on this line lie at 1.5 (trig), 4 (near) and 9 (far).
  SphereCollider* far = s.Sphere("far", {0, 0, 10}, 1);
  SphereCollider* near = s.Sphere("near", {0, 0, 5}, 1);
  SphereCollider* twinA = s.Sphere("twinA", {0, 5, 5}, 1);
  SphereCollider* twinB = s.Sphere("twinB", {0, 5, 5}, 1);
  SphereCollider* trig = s.Sphere("trig", {0, 0, 2}, 0.5f, 0, true);
  RaycastHit hit;
  ASSERT_TRUE(s.physics.Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.collider, trig) << "triggers are hit by default";
  ASSERT_TRUE(s.physics.Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100, LayerMask::Everything,
                                QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.point.z, 4, 1e-5f);
  ASSERT_TRUE(s.physics.Raycast(Ray({0, 5, 0}, {0, 0, 1}), hit));
  // The twins share place and size, so the distance cannot decide and the one created first is
  // kept.
  EXPECT_EQ(hit.collider, twinA);
  (void)far;
  (void)twinB;
}

TEST(Raycast, BoxAndCapsuleFacesGiveTheirNormals) {
  PhysicsScene s;
  GameObject* boxGo = s.Object("box", {0, 0, 5});
  // Two units deep around z = 5, the box shows its front face at z = 4.
  boxGo->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
  GameObject* capGo = s.Object("capsule", {5, 0, 0});
  auto* cap = capGo->AddComponent<CapsuleCollider>();
  cap->SetRadius(0.5f);
  // The height includes both round caps, so the top is at y = 1.5 and the straight part reaches 1
  // above and below the centre.
  cap->SetHeight(3);
  RaycastHit hit;
  ASSERT_TRUE(s.physics.Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_NEAR(hit.distance, 4, 1e-5f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
  ASSERT_TRUE(s.physics.Raycast(Ray({5, 3, 0}, {0, -1, 0}), hit)) << "onto the capsule's top cap";
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-5f);
  // At y = 0.7 the ray meets the straight part, where the surface is at x = 5 - 0.5 and the normal
  // has no y part.
  ASSERT_TRUE(s.physics.Raycast(Ray({0, 0.7f, 0}, {1, 0, 0}), hit, 100, LayerMask::Everything));
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-5f) << "onto the capsule's side";
  EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
}

// A collider without a body keeps its shape between steps until something above it
// moves: a parent moved, re-parented or turned is seen from the next step on.
TEST(OverlapSphere, StaticShapesFollowTheirParentsFromTheNextStep) {
  PhysicsScene s;
  GameObject* holder = s.Object("holder", {0, 0, 0});
  GameObject* spot = GameObject::Create("spot", &holder->transform());
  spot->transform().SetLocalPosition({2, 0, 0});
  spot->AddComponent<SphereCollider>()->SetRadius(0.25f);
  GameObject* other = s.Object("other", {0, 5, 0});
  // Two places, so that a second, unexpected match would make the count 2 instead of being cut off
  // at 1.
  Collider* found[2] = {};
  // Steps first, because shapes without a body are brought up to date by the step, then probes
  // with a small sphere. True means exactly one collider was found.
  auto near = [&](const Vector3& at) {
    s.physics.Simulate(0.02f);
    return s.physics.OverlapSphere(at, 0.1f, found) == 1;
  };
  EXPECT_TRUE(near({2, 0, 0}));
  EXPECT_TRUE(near({2, 0, 0})) << "unchanged";
  holder->transform().SetPosition({0, 0, 1});
  EXPECT_TRUE(near({2, 0, 1}));
  holder->transform().Rotate(Vector3(0, 1, 0), 90);
  // The quarter turn takes the local offset (2, 0, 0) to (0, 0, -2), and the holder's z = 1 makes
  // it -1.
  EXPECT_TRUE(near({0, 0, -1}));
  // With false the local offset is kept instead of the world place, so the spot jumps to (0, 5, 0)
  // + (2, 0, 0).
  spot->SetParent(other, false);
  EXPECT_TRUE(near({2, 5, 0}));
  other->transform().SetLocalScale({2, 2, 2});
  // The parent's scale doubles the offset from 2 to 4. The next check makes sure that nothing
  // stays behind at the old place.
  EXPECT_TRUE(near({4, 5, 0}));
  EXPECT_FALSE(near({2, 5, 0}));
}

TEST(OverlapSphere, CreationOrderCapAndFilters) {
  PhysicsScene s;
  // Created far-to-near so neither distance nor position order matches creation order.
  std::vector<SphereCollider*> made;
  // The centres run from x = 2 down to -0.5 in steps of 0.5, all within reach of the probe of
  // radius 3.
  for (int i = 0; i < 6; ++i) made.push_back(s.Sphere('c' + std::to_string(i), {2.0f - i * 0.5f, 0, 0}, 0.3f, 9));
  SphereCollider* other = s.Sphere("otherLayer", {0, 0, 0}, 0.3f, 17);
  made[3]->SetEnabled(false);

  Collider* results[4] = {nullptr, nullptr, nullptr, nullptr};
  Collider* sentinel = other;
  results[3] = sentinel;
  // The span covers three of the four places; the fourth holds a sentinel that shows any write
  // past the end. With more matches than room, the ones created first are kept.
  int n = s.physics.OverlapSphere({0, 0, 0}, 3, std::span<Collider*>(results, 3), LayerMask::Of(9));
  ASSERT_EQ(n, 3);
  EXPECT_EQ(results[0], made[0]);
  EXPECT_EQ(results[1], made[1]);
  EXPECT_EQ(results[2], made[2]);
  EXPECT_EQ(results[3], sentinel) << "nothing written past the span";

  Collider* all[20] = {};
  n = s.physics.OverlapSphere({0, 0, 0}, 3, all, LayerMask::Of(9));
  ASSERT_EQ(n, 5) << "the disabled one is left out";
  EXPECT_EQ(all[3], made[4]);
  EXPECT_EQ(all[4], made[5]);
  // Places after the returned count are left as they were, so callers must go by the count.
  EXPECT_EQ(all[5], nullptr);

  // Exact shape test, not just bounds: the sphere at x = 2 (radius 0.3) is 0.3 away from
  // a probe of radius 1.7 centred at x = 0 along the axis, but a probe off-axis misses.
  n = s.physics.OverlapSphere({0, 0, 0}, 1.7f, all, LayerMask::Of(9));
  // All five again: for made[0] the radii 1.7 + 0.3 just equal its distance of 2, and touching
  // counts.
  EXPECT_EQ(n, 5);
  // Each offset of 0.25 is within the radius of 0.3, but together they make a distance of about
  // 0.43.
  n = s.physics.OverlapSphere({2.25f, 0.25f, 0.25f}, 0.01f, all, LayerMask::Of(9));
  EXPECT_EQ(n, 0) << "inside the bounds corner, outside the sphere";
  // No room for results gives 0 even though spheres are in reach, so 0 does not prove that the
  // place is empty.
  EXPECT_EQ(s.physics.OverlapSphere({0, 0, 0}, 3, std::span<Collider*>(), LayerMask::Everything), 0);

  // A moved collider is found where the last step left it, or where it is now once
  // synced (or with auto sync); a layer change counts at once either way.
  made[0]->transform().SetPosition({50, 0, 0});
  // made[0] is already at x = 50, yet it still counts where the last update left it.
  EXPECT_EQ(s.physics.OverlapSphere({0, 0, 0}, 3, all, LayerMask::Of(9)), 5);
  s.physics.autoSyncTransforms = true;
  EXPECT_EQ(s.physics.OverlapSphere({0, 0, 0}, 3, all, LayerMask::Of(9)), 4);
  s.physics.autoSyncTransforms = false;
  s.physics.SyncTransforms();
  n = s.physics.OverlapSphere({0, 0, 0}, 3, all, LayerMask::Of(9));
  EXPECT_EQ(n, 4);
  EXPECT_EQ(all[0], made[1]);
  made[1]->gameObject().SetLayer(17);
  // Leaves made[2], made[4] and made[5].
  EXPECT_EQ(s.physics.OverlapSphere({0, 0, 0}, 3, all, LayerMask::Of(9)), 3);
  // A new radius counts at once (a range trigger grown by a power-up).
  made[0]->SetRadius(48);
  // From x = 50 a radius of 48 reaches back to x = 2, inside the probe. The regrown sphere comes
  // first again, as the order follows creation, not the time of a change.
  EXPECT_EQ(s.physics.OverlapSphere({0, 0, 0}, 3, all, LayerMask::Of(9)), 4);
  EXPECT_EQ(all[0], made[0]);
}

TEST(Bounds, IntersectsTouchingAndApart) {
  struct Case {
    Vector3 c1, s1, c2, s2;
    bool expect;
  } cases[] = {
      {{0, 0, 0}, {2, 2, 2}, {1.5f, 0, 0}, {2, 2, 2}, true},
      {{0, 0, 0}, {2, 2, 2}, {2, 0, 0}, {2, 2, 2}, true},  // faces touch
      {{0, 0, 0}, {2, 2, 2}, {2.01f, 0, 0}, {2, 2, 2}, false},
      {{0, 0, 0}, {2, 2, 2}, {1.5f, 1.5f, 3}, {2, 2, 2}, false},
      {{0, 0, 0}, {4, 4, 4}, {0.5f, 0, 0}, {0.1f, 0.1f, 0.1f}, true},  // contained
  };
  for (const Case& c : cases) {
    // The second argument is the full size, so size 2 reaches 1 to each side. Centres 2 apart
    // share a face and count as meeting, while 2.01 leaves a gap; a gap on one axis is enough to
    // part them.
    Bounds a(c.c1, c.s1), b(c.c2, c.s2);
    EXPECT_EQ(a.Intersects(b), c.expect);
    // Asked the other way round as well, since the answer must not depend on which box asks.
    EXPECT_EQ(b.Intersects(a), c.expect);
  }
}

TEST(Bounds, ColliderBoundsFollowScaleAndShape) {
  PhysicsScene s;
  SphereCollider* a = s.Sphere("a", {0, 0, 0}, 0.5f);
  a->transform().SetLocalScale({1, 3, 2});
  Bounds b = a->bounds();
  // The largest scale, 3 on y, is used for every axis, so even along x the radius is 0.5 * 3 =
  // 1.5.
  EXPECT_NEAR(b.extents.x, 1.5f, 1e-5f) << "radius scales by the largest axis";
  SphereCollider* c = s.Sphere("c", {1.9f, 0, 0}, 0.5f);
  SphereCollider* d = s.Sphere("d", {2.1f, 0, 0}, 0.5f);
  // The left edge of c is at 1.4, inside the 1.5 reached by a, while that of d is at 1.6.
  EXPECT_TRUE(a->bounds().Intersects(c->bounds()));
  EXPECT_FALSE(a->bounds().Intersects(d->bounds()));
  GameObject* t = s.Object("trunk", {0, 0, 0});
  auto* cyl = t->AddComponent<CylinderCollider>();
  cyl->SetRadius(2);
  cyl->SetHeight(5);
  Bounds tb = cyl->bounds();
  // The bounds begin at the object's origin and end at the full height, since the cylinder stands
  // on its base.
  EXPECT_NEAR(tb.min().y, 0, 1e-5f);
  EXPECT_NEAR(tb.max().y, 5, 1e-5f);
  EXPECT_NEAR(tb.extents.x, 2, 1e-5f);
}

}  // namespace

namespace {
TEST(PhysicsComponents, JsonFieldsReachTheCollider) {
  physics_test::PhysicsScene s;
  // Must come before the Add below, which finds the component type by its name.
  engine::RegisterPhysicsComponents();
  engine::GameObject* go = s.Object("spot", {0, 0, 0});
  nlohmann::json fields = {{"radius", 0.12}, {"isTrigger", true}, {"center", {0, 0.1, 0}}};
  // The cast gives null both when nothing was added and when the name led to another type, so the
  // one ASSERT below covers both.
  auto* c = dynamic_cast<engine::SphereCollider*>(engine::ComponentRegistry::Add(*go, "SphereCollider", &fields));
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->radius(), 0.12f);
  EXPECT_TRUE(c->isTrigger);
  EXPECT_FLOAT_EQ(c->center().y, 0.1f);
  // A collider made from data must also have joined the physics world, not just hold the right
  // values.
  EXPECT_TRUE(c->inWorld());
}
}  // namespace
