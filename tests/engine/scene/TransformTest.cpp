#include <gtest/gtest.h>

#include "engine/scene/World.h"

namespace engine {
namespace {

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

  ExpectNear(child->transform().position(), {5, 0, 0});
  ExpectNear(parent->transform().TransformPoint({0, 1, 0}), {3, 2, 0});
  ExpectNear(parent->transform().InverseTransformPoint({5, 0, 0}), {0, 0, 1});
  ExpectNear(parent->transform().TransformDirection({0, 0, 1}), {1, 0, 0});  // no scale
  ExpectNear(parent->transform().TransformVector({0, 0, 1}), {2, 0, 0});     // scaled
  ExpectNear(parent->transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});
  ExpectNear(child->transform().lossyScale(), {2, 2, 2});
  const Vector3 viaMatrix = Vector3(child->transform().localToWorldMatrix() * Vector4(0, 0, 0, 1));
  ExpectNear(viaMatrix, {5, 0, 0});

  child->transform().SetPosition({3, 0, 4});
  ExpectNear(child->transform().localPosition(), {-2, 0, 0});
  child->transform().SetParent(nullptr, false);  // local values kept
  ExpectNear(child->transform().position(), {-2, 0, 0});
}

}  // namespace
}  // namespace engine
