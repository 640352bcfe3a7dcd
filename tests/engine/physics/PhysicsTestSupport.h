/*
 * Builds small physics scenes and records what their listeners hear as plain text. A test makes a
 * PhysicsScene, places objects, adds bodies and listeners, then moves things and calls Simulate
 * itself. The listeners write through pointers into the scene's one log, so events of several
 * objects keep the order in which they came, and Take hands over what has gathered since the last
 * call.
 */
#pragma once
// Scene helpers for the physics tests: a world, a physics world, objects with one
// collider, and a listener that writes every notification into a shared log.
#include <string>
#include <vector>

#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace physics_test {

using namespace engine;

struct EventLog : Component, PhysicsListener {
  std::vector<std::string>* log = nullptr;
  // Writes the listener's object, the event and the other collider, as in "range trigger-enter
  // mover".
  void Add(const char* what, const Collider& other) { log->push_back(name() + " " + what + " " + other.name()); }
  void OnTriggerEnter(Collider& o) override { Add("trigger-enter", o); }
  void OnTriggerStay(Collider& o) override { Add("trigger-stay", o); }
  void OnTriggerExit(Collider& o) override { Add("trigger-exit", o); }
  void OnCollisionEnter(const Collision& c) override { Add("collision-enter", *c.collider); }
  void OnCollisionStay(const Collision& c) override { Add("collision-stay", *c.collider); }
  void OnCollisionExit(const Collision& c) override { Add("collision-exit", *c.collider); }
};

class PhysicsScene {
 public:
  World world;
  PhysicsWorld physics;  // declared after the world: it goes first
  std::vector<std::string> log;

  PhysicsScene() {
    // GameObject::Create is given no world, so this one must be current before any object is made.
    world.MakeCurrent();
    physics.MakeCurrent();
  }

  GameObject* Object(const std::string& name, const Vector3& at, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->SetLayer(layer);
    return go;
  }
  SphereCollider* Sphere(const std::string& name, const Vector3& at, float radius, int layer = 0,
                         bool trigger = false) {
    GameObject* go = Object(name, at, layer);
    auto* c = go->AddComponent<SphereCollider>();
    c->SetRadius(radius);
    c->isTrigger = trigger;
    return c;
  }
  Rigidbody* Body(Collider* c, bool kinematic, bool gravity = false) {
    auto* rb = c->gameObject().AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    rb->useGravity = gravity;
    return rb;
  }
  void Listen(Collider* c) { c->gameObject().AddComponent<EventLog>()->log = &log; }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    // Swapping the contents leaves the member itself in place, so the pointers held by the
    // listeners stay good.
    out.swap(log);
    return out;
  }
};

}  // namespace physics_test
