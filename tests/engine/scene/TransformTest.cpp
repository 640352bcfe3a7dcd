/*
 * Places objects in a World and compares what Transform reports with expected coordinates, or with
 * world values worked out again from the local ones. The first two tests use hand-made numbers and
 * a small tolerance. The later two compare exactly, because stored world values and a shortcut
 * under an unturned parent must give the same floats as the full calculation. The Fresh functions
 * are the reference for that: they read only local values and parent links, so they cannot pick up
 * a stale world value.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// The strict less-than also fails on NaN, since any comparison with NaN is false. Only the first
// argument is printed, so pass the computed value first.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_LT(glm::distance(a, b), 1e-4f) << a.x << "," << a.y << "," << a.z;
}

TEST(TransformTest, AxesFollowRotationLikeAYUpZForwardFrame) {
  World world;
  Transform& t = world.CreateGameObject("T")->transform();
  t.Rotate(Vector3(0, 1, 0), 90);  // turning right: forward to +X, right to -Z
  ExpectNear(t.forward(), {1, 0, 0});
  ExpectNear(t.right(), {0, 0, -1});
  ExpectNear(t.up(), {0, 1, 0});
  ExpectNear(t.eulerAngles(), {0, 90, 0});

  t.LookAt(Vector3(0, 0, -5));
  ExpectNear(t.forward(), {0, 0, -1});
  ExpectNear(t.up(), {0, 1, 0});
  // The middle angle comes back as 200, not as the equal turn -160, so this also pins the range in
  // which angles are reported.
  t.SetEulerAngles({30, 200, 10});
  ExpectNear(t.eulerAngles(), {30, 200, 10});
  // Looking straight up still gives a valid frame.
  t.SetForward({0, 1, 0});
  ExpectNear(t.forward(), {0, 1, 0});
}

TEST(TransformTest, PointsAndDirectionsRoundTripThroughAScaledRotatedParent) {
  World world;
  GameObject* parent = world.CreateGameObject("P");
  parent->transform().SetLocalPosition({3, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = world.CreateGameObject("C", &parent->transform());
  child->transform().SetLocalPosition({0, 0, 1});

  // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about Y to (2, 0, 0), then
  // moved by the parent's (3, 0, 0).
  ExpectNear(child->transform().position(), {5, 0, 0});
  ExpectNear(parent->transform().TransformPoint({0, 1, 0}), {3, 2, 0});
  // The same steps undone in reverse: take off (3, 0, 0) to get (2, 0, 0), turn back to (0, 0, 2),
  // halve to (0, 0, 1).
  ExpectNear(parent->transform().InverseTransformPoint({5, 0, 0}), {0, 0, 1});
  ExpectNear(parent->transform().TransformDirection({0, 0, 1}), {1, 0, 0});  // no scale
  ExpectNear(parent->transform().TransformVector({0, 0, 1}), {2, 0, 0});     // scaled
  ExpectNear(parent->transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});
  ExpectNear(child->transform().lossyScale(), {2, 2, 2});
  // The 1 in w makes the matrix apply its translation; with 0 the result would be a direction.
  const Vector3 viaMatrix = Vector3(child->transform().localToWorldMatrix() * Vector4(0, 0, 0, 1));
  ExpectNear(viaMatrix, {5, 0, 0});

  // Setting a world position has to solve for the local one: (3, 0, 4) less the parent's place is
  // (0, 0, 4), turned back it is (-4, 0, 0), and halved (-2, 0, 0).
  child->transform().SetPosition({3, 0, 4});
  ExpectNear(child->transform().localPosition(), {-2, 0, 0});
  child->transform().SetParent(nullptr, false);  // local values kept
  ExpectNear(child->transform().position(), {-2, 0, 0});
}

// World values from the locals alone, the long way up the chain.
Vector3 FreshPosition(const Transform& t) {
  // The point is carried from one parent's space to the next, each time scaled, then turned, then
  // moved. Another order, or multiplying the matrices first, would round differently and break the
  // exact comparisons below.
  Vector3 p = t.localPosition();
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    p = a->localPosition() + a->localRotation() * (a->localScale() * p);
  }
  return p;
}
// The parent's rotation stands on the left, as quaternion products do not commute. The recursion
// ends at the object without a parent.
Quaternion FreshRotation(const Transform& t) {
  return t.parent() ? FreshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
// Scales multiply component by component and ignore the rotations between them.
Vector3 FreshScale(const Transform& t) {
  return t.parent() ? FreshScale(*t.parent()) * t.localScale() : t.localScale();
}

// Kept world values follow every change above them, to the bit.
TEST(TransformTest, KeptWorldValuesFollowChangesAnywhereUpTheChain) {
  World world;
  GameObject* root = world.CreateGameObject("Root");
  GameObject* mid = world.CreateGameObject("Mid", &root->transform());
  GameObject* leaf = world.CreateGameObject("Leaf", &mid->transform());
  GameObject* other = world.CreateGameObject("Other");
  other->transform().SetLocalPosition({-4, 1, 2});
  other->transform().SetLocalEulerAngles({10, 20, 30});
  leaf->transform().SetLocalPosition({0.3f, 0.7f, -1.1f});
  leaf->transform().SetLocalEulerAngles({5, 15, 25});
  Transform& t = leaf->transform();

  // The changes run in this order on the same objects and none is undone, so each starts from what
  // the earlier ones left. Moving "other" tests the leaf only because mid was put under it just
  // before.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"root moved", [&] { root->transform().SetPosition({1.5f, -2, 0.25f}); }},
      {"root scaled", [&] { root->transform().SetLocalScale({2, 0.5f, 3}); }},
      {"mid turned", [&] { mid->transform().Rotate(Vector3(0.3f, 1, 0.2f), 33); }},
      {"mid turned in world space", [&] { mid->transform().Rotate(Vector3(1, 0, 0), 12, Space::World); }},
      {"mid placed", [&] { mid->transform().SetPositionAndRotation({0, 3, 1}, Transform::FromEuler({0, 70, 0})); }},
      {"root looks", [&] { root->transform().LookAt(Vector3(5, 1, 5)); }},
      {"leaf moved itself", [&] { t.Translate({0.1f, 0.2f, 0.3f}); }},
      {"mid under other, placement kept", [&] { mid->SetParent(other, true); }},
      {"other moved", [&] { other->transform().SetLocalPosition({7, 7, 7}); }},
      {"mid back to root, locals kept", [&] { mid->SetParent(root, false); }},
      {"root rotated locally", [&] { root->transform().SetLocalRotation(Transform::FromEuler({40, 0, 10})); }},
  };
  // All three world values are read before each change; without those reads there might be nothing
  // stored that could go stale.
  for (const auto& [what, change] : changes) {
    (void)t.position(), (void)t.rotation(), (void)t.lossyScale();  // kept from before the change
    change();
    // Exact equality is meant here: a tolerance would hide a value updated by a different formula.
    EXPECT_EQ(t.position(), FreshPosition(t)) << what;
    EXPECT_EQ(t.rotation(), FreshRotation(t)) << what;
    EXPECT_EQ(t.lossyScale(), FreshScale(t)) << what;
  }
  // A copy starts from its source's locals, under its own parent.
  (void)t.position();
  // The copy hangs under "other" while mid itself is under root, so world values carried over from
  // the source would be wrong here. The leaf is mid's only child, hence index 0.
  GameObject* copy = Instantiate(*mid, &other->transform());
  Transform& copiedLeaf = copy->transform().GetChild(0)->gameObject().transform();
  EXPECT_EQ(copiedLeaf.position(), FreshPosition(copiedLeaf));
  EXPECT_EQ(copiedLeaf.rotation(), FreshRotation(copiedLeaf));
  // Placement stamps move with a change above and stay without one.
  const uint32_t stamp = t.placementStamp();
  EXPECT_EQ(t.placementStamp(), stamp);
  // By now mid is back under root, so "other" has only the copy below it.
  other->transform().SetLocalPosition({0, 0, 0});  // not above the leaf
  EXPECT_EQ(t.placementStamp(), stamp);
  root->transform().SetLocalPosition({0, 1, 0});
  EXPECT_NE(t.placementStamp(), stamp);
}

// Under an unturned, unscaled parent the inverse turn is skipped; the local values must
// still be the very bits the full product gives, signs of zero and odd values included.
TEST(TransformTest, PlacingUnderAnUnturnedParentGivesTheFullFormulasBits) {
  World world;
  GameObject* pool = world.CreateGameObject("Pool");
  pool->transform().SetLocalPosition({0.5f, 0, -2});
  Transform& t = world.CreateGameObject("T", &pool->transform())->transform();
  // Compares floats as raw bits, since == takes 0 and -0 as equal and NaN as unequal to itself.
  auto bits = [](const auto& v) {
    std::vector<uint32_t> out;
    for (int i = 0; i < v.length(); ++i) out.push_back(std::bit_cast<uint32_t>(v[i]));
    return out;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // The second point lies on the parent, so every difference is zero. The infinity turns into NaN
  // where the full product multiplies it by zero, and a shortcut must reproduce that too.
  const std::vector<Vector3> points = {
      {1.25f, 3, -7}, {0.5f, 0, -2}, {0.5f, -0.0f, 1}, {-0.0f, -0.0f, -0.0f}, {1e-40f, 2, 3}, {inf, 1, 1}};
  const Quaternion unturned(1, 0, 0, 0);
  for (const Vector3& p : points) {
    t.SetPosition(p);
    const Vector3 full = glm::inverse(unturned) * (p - Vector3(0.5f, 0, -2)) / Vector3(1);
    EXPECT_EQ(bits(t.localPosition()), bits(full)) << p.x << "," << p.y << "," << p.z;
  }
  const std::vector<Quaternion> turns = {glm::normalize(Quaternion(0.9f, 0.1f, -0.3f, 0.2f)),
                                         Quaternion(0.70710677f, 0, 0.70710677f, 0),
                                         Quaternion(-0.0f, -0.0f, 1, -0.0f)};
  for (const Quaternion& q : turns) {
    // The full product is normalised, so the stored local rotation has to be as well, even when
    // nothing was turned. The last of the turns carries negative zeros to check their signs.
    t.SetRotation(q);
    EXPECT_EQ(bits(t.localRotation()), bits(glm::normalize(glm::inverse(unturned) * q))) << q.w << "," << q.y;
  }
}

}  // namespace
}  // namespace engine
