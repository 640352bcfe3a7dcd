// The level's layer pairs: creatures pass through one another and through spots; towers'
// ranges see creatures; a falling creature is pushed out of the trunk only.
#include "game/level/LECollisionLayers.h"

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;
using L = ug::LECollisionLayers;

// Sets up a world and a physics world with the level's layer pairs applied, then places
// overlapping spheres and simulates one step. Pairs that should ignore each other show as missing
// contacts or as a body that stays put. Both worlds are made current first, because objects are
// created without naming a world.
struct LayerScene {
  World world;
  PhysicsWorld physics;
  LayerScene() {
    world.MakeCurrent();
    physics.MakeCurrent();
    L::Apply(physics);
  }
  SphereCollider* Sphere(const Vector3& at, int layer, bool trigger = false) {
    GameObject* go = GameObject::Create("s");
    go->transform().SetPosition(at);
    go->SetLayer(layer);
    auto* c = go->AddComponent<SphereCollider>();
    c->SetRadius(0.5f);
    c->isTrigger = trigger;
    return c;
  }
  Rigidbody* Body(Collider* c, bool kinematic) {
    auto* rb = c->gameObject().AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    // Without gravity only a collision can move the body.
    rb->useGravity = false;
    return rb;
  }
};

TEST(LECollisionLayers, CreaturesMeetRangesNotEachOtherNorSpots) {
  LayerScene s;
  s.Body(s.Sphere({0, 0, 0}, L::Creature), true);
  // With radii of 0.5 the centres are 0.3 apart, so the spheres overlap deeply and only the layers
  // can keep the contact count at zero.
  s.Body(s.Sphere({0.3f, 0, 0}, L::Creature), true);
  s.Sphere({0, 0.3f, 0}, L::TowerAndLocator);
  s.physics.Simulate(0.02f);
  EXPECT_EQ(s.physics.contactCount(), 0u);
  s.Sphere({0, 0, 0.3f}, L::TowerRange, true);
  s.physics.Simulate(0.02f);
  // The range overlaps the spot as well, so a count of two also shows that the spot is left out.
  EXPECT_EQ(s.physics.contactCount(), 2u) << "the range trigger meets both creatures";
}

TEST(LECollisionLayers, FallingCreatureIsPushedByTheTrunkOnly) {
  struct Case {
    int layer;
    bool pushed;
  };
  for (const Case& c :
       {Case{L::TrunkTouch, true}, Case{L::TowerAndLocator, false}, Case{L::Creature, false}}) {
    // A new scene for each row, so a push in one cannot shift the next.
    LayerScene s;
    SphereCollider* faller = s.Sphere({0, 0, 0}, L::FallingCreature);
    s.Body(faller, false);
    // The radii add up to 1 and the centres are 0.6 apart: an overlap of 0.4, which pushes the
    // faller towards negative x.
    SphereCollider* other = s.Sphere({0.6f, 0, 0}, c.layer);
    if (c.layer == L::Creature) {
      s.Body(other, true);
    }
    s.physics.Simulate(0.02f);
    EXPECT_EQ(faller->transform().position().x < -0.01f, c.pushed) << "layer " << c.layer;
  }
}

}  // namespace
