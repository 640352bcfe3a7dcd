#pragma once
// The physics world: registered colliders and bodies, queries, and the fixed step.
//
// Simulate(dt), run once per fixed step after FixedUpdate:
//   1. dynamic bodies integrate: v += (gravity + forces) * dt, v /= 1 + drag * dt, p += v * dt
//   2. every enabled collider's world shape is taken from its transform (again only
//      when the transform or one of its parents changed)
//   3. pairs are found (sweep on x of each pair of layers that meet, then exact shape tests) among colliders whose
//      layers collide in the collision matrix, that sit on different bodies, and of
//      which at least one has a body with detectCollisions; a pair with a trigger is a
//      trigger contact, otherwise a collision contact
//   4. dynamic bodies are pushed out of the solid colliders they touch
//   5. enter / stay / exit are sent for every pair, ordered by (lower collider id,
//      higher collider id), each to the lower-id side first
// A collider that is disabled, or whose object is deactivated or destroyed, leaves its
// pairs at once: the listeners still active are told "exit" at that moment.
//
// Queries (Raycast, OverlapSphere) visit colliders in creation-id order. They see each
// collider's shape as the last step (or SyncTransforms, or its enabling) left it, so an
// object moved since is found where it was; autoSyncTransforms true recomputes every
// shape per query instead (exact, and several times slower). Layers, trigger flags and
// enabled states are always read as they are now. Nothing is allocated per step once
// the working arrays have grown to the scene's size.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes.h"

namespace engine {

class PhysicsWorld {
 public:
  // Becomes the current world when there is none yet.
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world colliders register with when they are enabled (a process-wide one when
  // none was made current).
  static PhysicsWorld& Current();
  void MakeCurrent();

  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  bool autoSyncTransforms = false;

  // Collision matrix: every layer pair collides until ignored.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Layers that `layer` collides with.
  uint32_t GetLayerCollisionMask(int layer) const;

  void Simulate(float dt);
  // Runs Simulate on every fixed step of a frame loop (anything with AddPhysicsStepHook).
  template <class Loop>
  void AttachTo(Loop& loop) {
    loop.AddPhysicsStepHook([this](float dt) { Simulate(dt); });
  }
  // Takes every collider's shape from its transform now (for queries without auto sync).
  void SyncTransforms();

  // Nearest hit along the ray; ties go to the lower collider id.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
               uint32_t layerMask = LayerMask::Everything,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, uint32_t layerMask = LayerMask::Everything) const;
  // Colliders touching the sphere, in creation-id order, written into `results` up to
  // its size; returns how many were written. Entries after them are left untouched.
  int OverlapSphere(const Vector3& centre, float radius, std::span<Collider*> results,
                    uint32_t layerMask = LayerMask::Everything,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  bool CheckSphere(const Vector3& centre, float radius, uint32_t layerMask = LayerMask::Everything,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

  size_t colliderCount() const { return proxies_.size(); }
  size_t bodyCount() const { return bodies_.size(); }
  size_t contactCount() const { return contacts_.size(); }
  int64_t stepCount() const { return steps_; }

  // Called by colliders and bodies as they are enabled and disabled.
  void Register(Collider& collider);
  // notify false drops the pairs silently (a collider being deleted outright).
  void Unregister(Collider& collider, bool notify = true);
  // Takes a registered collider's shape again (its parameters changed).
  void Resync(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);

 private:
  struct Proxy {
    Collider* collider = nullptr;
    uint64_t id = 0;
    WorldShape shape;
    Bounds bounds;
    Rigidbody* body = nullptr;
    int layer = 0;
    bool trigger = false;
    bool detect = true;
    uint32_t placementStamp = 0;  // of the collider's transform when its shape was taken
    uint64_t bodyGeneration = 0;  // Rigidbody::Generation when its body was found
  };
  struct Contact {
    uint64_t idA = 0, idB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    bool notified = false;
    ShapeContact shape;  // normal from b towards a
  };
  enum class EventKind : uint8_t { Enter, Stay, Exit };
  // The pair of an enter or stay is contacts_[index] after the step's merge; the pair of
  // an exit is next_[index], last step's list, which stays as it is until the next step.
  struct Event {
    EventKind kind;
    uint32_t index;
    uint64_t idA, idB;
  };

  void Integrate(float dt);
  // A proxy's bounds with what the pair sweep tests first.
  struct Box {
    Vector3 min;
    uint32_t layerBit = 0;  // of the proxy's layer; 0 when it takes no part in pairs
    Vector3 max;
    uint32_t index = 0;  // the proxy's
    const Rigidbody* body = nullptr;
  };
  // Takes the collider's shape again when its placement changed, or always with reshape.
  void SyncProxy(size_t index, bool reshape);
  void FindPairs();
  void Resolve(const Contact& c);
  void Dispatch();
  void Deliver(EventKind kind, const Contact& c);
  // Calls `call` on the enabled listeners of the collider's object, then of its body's.
  template <class F>
  static void ForSide(Collider& self, F&& call);
  // Whether every listener on this side does nothing on this kind of stay.
  static bool StaysEmpty(Collider& self, uint8_t kind);
  bool AcceptsQuery(const Proxy& p, uint32_t layerMask, QueryTriggerInteraction triggers) const;
  const WorldShape& QueryShape(const Proxy& p, WorldShape& scratch) const;
  Contact* FindContact(uint64_t idA, uint64_t idB);

  uint32_t collisionMatrix_[32];
  std::vector<Proxy> proxies_;       // creation-id order
  std::vector<Box> boxes_;           // the proxies' bounds, same order, packed for sweeps
  std::vector<uint32_t> sweep_;      // proxy indices by bounds min x
  bool sweepStale_ = true;           // colliders came or went since sweep_ was ordered
  std::vector<Box> sorted_;          // boxes_ in sweep_ order
  std::array<std::vector<uint32_t>, 32> byLayer_;  // places in sorted_ of each layer's boxes
  std::vector<Rigidbody*> bodies_;   // creation-id order
  std::vector<Contact> contacts_;    // current pairs, key order
  std::vector<Contact> next_;        // pairs found this step
  std::vector<Contact> found_;       // the same in the order the sweep met them
  struct PairKey {
    uint64_t idA, idB;
    uint32_t index;  // in found_
  };
  std::vector<PairKey> order_;
  std::vector<Event> events_;
  uint64_t contactEdits_ = 0;        // pairs ended outside the step (colliders leaving)
  int64_t steps_ = 0;
};

// Makes the colliders and Rigidbody known to JSON scenes by their class names.
void RegisterPhysicsComponents();

// Static access to the current physics world, in the shape game code expects.
struct Physics {
  static Vector3 gravity();
  static void SetGravity(const Vector3& g);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      uint32_t layerMask = LayerMask::Everything,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static int OverlapSphere(const Vector3& centre, float radius, std::span<Collider*> results,
                           uint32_t layerMask = LayerMask::Everything,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(const Vector3& centre, float radius, uint32_t layerMask = LayerMask::Everything);
  static void Simulate(float dt);
  static void SyncTransforms();
};

}  // namespace engine
