// Physics step cost: 200 moving spheres with kinematic bodies, 30 trigger spheres and
// 100 OverlapSphere queries per fixed step, over a trunk cylinder. Prints microseconds
// per step (median and mean over the timed steps). Never fails on time.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Measures one fixed step of a crowded physics scene: move the spheres along the trunk, run the
// overlap queries, then simulate. The trigger spheres carry a listener that adds every enter, stay
// and exit to a single total in main, through a pointer that must be set before the first step.
// Warm-up steps run the same work but leave no timing sample, and the samples are sorted at the
// end for the median and the 95th percentile.
struct Counter : Component, PhysicsListener {
  long* events = nullptr;
  void OnTriggerEnter(Collider&) override { ++*events; }
  void OnTriggerStay(Collider&) override { ++*events; }
  void OnTriggerExit(Collider&) override { ++*events; }
};

// Angle is in radians around the vertical axis, with zero facing +z: OnTrunk(0, 5, 2.1) gives (0,
// 5, 2.1).
Vector3 OnTrunk(float angle, float height, float radius) {
  return {radius * std::sin(angle), height, radius * std::cos(angle)};
}

}  // namespace

int main() {
  World world;
  PhysicsWorld physics;
  world.MakeCurrent();
  physics.MakeCurrent();
  // The fixed seed gives each run the same starting layout, so timings can be compared.
  Pcg32 rng(2024);
  long events = 0;

  GameObject* trunk = GameObject::Create("Trunk");
  trunk->SetLayer(11);
  auto* cyl = trunk->AddComponent<CylinderCollider>();
  cyl->SetRadius(2);
  cyl->SetHeight(20);

  struct Mover {
    Transform* t;
    float angle, height, speed;
  };
  std::vector<Mover> movers;
  for (int i = 0; i < 200; ++i) {
    GameObject* go = GameObject::Create("creature");
    go->SetLayer(9);
    go->AddComponent<SphereCollider>()->SetRadius(0.1f);
    go->AddComponent<Rigidbody>()->isKinematic = true;
    movers.push_back(
        {&go->transform(), rng.Range(0.0f, 6.283f), rng.Range(0.0f, 20.0f), rng.Range(0.2f, 1.0f)});
  }
  for (int i = 0; i < 30; ++i) {
    GameObject* go = GameObject::Create("range");
    go->SetLayer(12);
    go->transform().SetPosition(OnTrunk(rng.Range(0.0f, 6.283f), rng.Range(0.0f, 20.0f), 2.1f));
    auto* c = go->AddComponent<SphereCollider>();
    c->SetRadius(1.0f);
    c->isTrigger = true;
    go->AddComponent<Counter>()->events = &events;
  }
  // Movers of radius 0.1 at distance 2.1 just touch the trunk of radius 2. Ignoring
  // creature-creature and creature-trunk pairs leaves the trigger spheres as what they can meet.
  physics.IgnoreLayerCollision(9, 9);
  physics.IgnoreLayerCollision(9, 11);

  Collider* results[20];
  const float dt = 0.02f;
  const int warmup = 50, steps = 1000;
  std::vector<double> micros;
  // Reserved up front so that storing samples does not add to the allocations counted during the
  // timed steps.
  micros.reserve(steps);
  long found = 0;
  long allocationsBefore = 0;
  for (int s = 0; s < warmup + steps; ++s) {
    if (s == warmup) allocationsBefore = bench::AllocationCount();
    auto start = std::chrono::steady_clock::now();
    for (Mover& m : movers) {
      m.height += m.speed * dt;
      // One subtraction is enough, as a step climbs at most 1.0 * 0.02 = 0.02; a height of 20.01
      // wraps to about 0.01.
      if (m.height > 20) m.height -= 20;
      m.angle += 0.1f * dt;
      m.t->SetPosition(OnTrunk(m.angle, m.height, 2.1f));
    }
    for (int q = 0; q < 100; ++q) {
      // The queries make about one full turn (100 * 0.0628 = 6.28) while the height cycles through
      // 0 to 19; q = 25 asks at angle 1.57, height 5.
      Vector3 c = OnTrunk(q * 0.0628f, (q % 20) * 1.0f, 2.1f);
      found += physics.OverlapSphere(c, 0.6f, results, LayerMask::Of(9));
    }
    physics.Simulate(dt);
    auto end = std::chrono::steady_clock::now();
    if (s >= warmup) micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  // Taken before the copy below, which allocates.
  long allocations = bench::AllocationCount() - allocationsBefore;
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  double mean = 0;
  for (double m : micros) mean += m;
  mean /= static_cast<double>(micros.size());
  std::printf("physics step: 200 moving spheres, 30 triggers, 100 OverlapSphere per step\n");
  // With 1000 samples these are the sorted entries 500 and 950.
  std::printf("  median %.1f us/step, mean %.1f us/step, p95 %.1f us/step over %d steps\n",
              sorted[sorted.size() / 2], mean, sorted[sorted.size() * 95 / 100], steps);
  std::printf("  trigger events %ld, overlap results %ld, contacts now %zu\n", events, found,
              physics.contactCount());
  std::printf("  heap allocations during the timed steps: %ld\n", allocations);
  return 0;
}
