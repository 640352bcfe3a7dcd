// The body a collider belongs to is kept between steps: it must still follow every
// change of bodies and parents at once.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace physics_test;

TEST(AttachedBody, FollowsBodiesAddedDisabledAndParentsChanged) {
  PhysicsScene s;
  GameObject* ownerA = s.Object("a", {0, 0, 0});
  Rigidbody* a = ownerA->AddComponent<Rigidbody>();
  a->isKinematic = true;
  GameObject* ownerC = s.Object("c", {5, 0, 0});
  Rigidbody* c = ownerC->AddComponent<Rigidbody>();
  c->isKinematic = true;
  SphereCollider* part = s.Sphere("part", {0, 0, 0}, 0.5f);
  part->gameObject().SetParent(ownerA);
  s.physics.Simulate(0.0f);
  EXPECT_EQ(part->attachedRigidbody(), a);

  Rigidbody* own = part->gameObject().AddComponent<Rigidbody>();
  EXPECT_EQ(part->attachedRigidbody(), own) << "a body on the collider's own object comes first";
  own->SetEnabled(false);
  EXPECT_EQ(part->attachedRigidbody(), a);

  part->gameObject().SetParent(ownerC);
  EXPECT_EQ(part->attachedRigidbody(), c) << "moved under another body";
  c->SetEnabled(false);
  EXPECT_EQ(part->attachedRigidbody(), nullptr);

  // Out of the world while the parent's body comes back, then in again.
  part->SetEnabled(false);
  c->SetEnabled(true);
  part->SetEnabled(true);
  EXPECT_EQ(part->attachedRigidbody(), c);

  // Pushed out of a solid sphere by its own dynamic body, found through the kept body.
  own->SetEnabled(true);
  own->useGravity = false;
  s.Sphere("wall", {0.6f, 0, 0}, 0.5f);  // the part stayed at the origin when moved
  s.physics.Simulate(0.02f);
  EXPECT_LT(part->transform().position().x, -0.1f);
}
