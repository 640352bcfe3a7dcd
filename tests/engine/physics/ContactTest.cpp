// Trigger and collision notifications across steps, disabling, the collision matrix,
// falling bodies and run-to-run determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/core/Random.h"

namespace {

using namespace physics_test;
using Log = std::vector<std::string>;

// The radii add up to 1.25, so the pair overlaps at x = -1, 0 and 1 and is apart at -3, 1.3 and 3.
// That gives one enter, two stays and one exit, with silent steps before and after. The range has
// no body; the mover's kinematic one is enough for the pair to be reported to both sides.
TEST(Triggers, EnterStayExitAsABodyPassesThrough) {
  PhysicsScene s;
  SphereCollider* range = s.Sphere("range", {0, 0, 0}, 1, 0, true);
  SphereCollider* mover = s.Sphere("mover", {-3, 0, 0}, 0.25f);
  s.Body(mover, true);
  s.Listen(range);
  s.Listen(mover);

  std::vector<Log> perStep;
  for (float x : {-3.0f, -1.0f, 0.0f, 1.0f, 1.3f, 3.0f}) {
    mover->transform().SetPosition({x, 0, 0});
    s.physics.Simulate(0.02f);
    // Taking the log after each step empties it, so every entry holds the events of one step
    // alone.
    perStep.push_back(s.Take());
  }
  EXPECT_EQ(perStep[0], Log{});
  EXPECT_EQ(perStep[1], (Log{"range trigger-enter mover", "mover trigger-enter range"}));
  EXPECT_EQ(perStep[2], (Log{"range trigger-stay mover", "mover trigger-stay range"}));
  EXPECT_EQ(perStep[3], (Log{"range trigger-stay mover", "mover trigger-stay range"}));
  EXPECT_EQ(perStep[4], (Log{"range trigger-exit mover", "mover trigger-exit range"})) << "just out: 1.3 - 0.25 > 1";
  EXPECT_EQ(perStep[5], Log{});
}

TEST(Triggers, SeveralEntriesInOneStepComeInColliderIdOrder) {
  PhysicsScene s;
  // Creation order b, range, a: ids follow it, whatever the names or positions say.
  SphereCollider* b = s.Sphere("b", {5, 0, 0}, 0.2f);
  SphereCollider* range = s.Sphere("range", {0, 0, 0}, 1, 0, true);
  SphereCollider* a = s.Sphere("a", {-5, 0, 0}, 0.2f);
  s.Body(a, true);
  s.Body(b, true);
  s.Listen(range);
  // This step sees all three spheres apart, so both entries below fall into one and the same later
  // step, where their order can be compared.
  s.physics.Simulate(0.02f);
  a->transform().SetPosition({-0.5f, 0, 0});
  b->transform().SetPosition({0.5f, 0, 0});
  s.physics.Simulate(0.02f);
  // b is told before a because it was created first, though a was moved first and got its body
  // first.
  EXPECT_EQ(s.Take(), (Log{"range trigger-enter b", "range trigger-enter a"}));
  a->transform().SetPosition({-5, 0, 0});
  b->transform().SetPosition({5, 0, 0});
  s.physics.Simulate(0.02f);
  EXPECT_EQ(s.Take(), (Log{"range trigger-exit b", "range trigger-exit a"}));
}

// An exit caused by SetEnabled or SetActive is sent from inside that call, with no Simulate
// between. Code that disables a collider must therefore expect listeners to run before the call
// returns.
TEST(Triggers, DisablingOrDeactivatingEndsThePairAtOnce) {
  PhysicsScene s;
  SphereCollider* range = s.Sphere("range", {0, 0, 0}, 1, 0, true);
  SphereCollider* c1 = s.Sphere("c1", {0.2f, 0, 0}, 0.2f);
  SphereCollider* c2 = s.Sphere("c2", {-0.2f, 0, 0}, 0.2f);
  s.Body(c1, true);
  s.Body(c2, true);
  s.Listen(range);
  s.physics.Simulate(0.02f);
  EXPECT_EQ(s.Take(), (Log{"range trigger-enter c1", "range trigger-enter c2"}));

  c1->SetEnabled(false);
  EXPECT_EQ(s.Take(), (Log{"range trigger-exit c1"})) << "told when it happens, not a step later";
  c2->gameObject().SetActive(false);
  EXPECT_EQ(s.Take(), (Log{"range trigger-exit c2"}));
  // The pair was forgotten together with its exit, so the step finds nothing left to end.
  s.physics.Simulate(0.02f);
  EXPECT_EQ(s.Take(), Log{}) << "no second exit";

  c1->SetEnabled(true);
  c2->gameObject().SetActive(true);
  s.physics.Simulate(0.02f);
  // Coming back starts new pairs: the listener hears enter again, not a stay carried on from
  // before.
  EXPECT_EQ(s.Take(), (Log{"range trigger-enter c1", "range trigger-enter c2"}));

  // The trigger itself switched off: its own enabled listener hears the exits too.
  range->SetEnabled(false);
  EXPECT_EQ(s.Take(), (Log{"range trigger-exit c1", "range trigger-exit c2"}));
}

// A listener that, on entry, pulls the next collider out: the pending events of that
// collider must not arrive afterwards.
struct Remover : Component, PhysicsListener {
  // Not owned, and used without a null check, so it has to be set before the first step that can
  // raise an event.
  Log* log = nullptr;
  Collider* victim = nullptr;
  void OnTriggerEnter(Collider& o) override {
    log->push_back("enter " + o.name());
    if (victim) {
      // This changes the set of active colliders while the step is still handing out its events,
      // which is the case under test.
      victim->gameObject().SetActive(false);
      // Cleared so that the removal happens once, however many entries follow.
      victim = nullptr;
    }
  }
  void OnTriggerExit(Collider& o) override { log->push_back("exit " + o.name()); }
};

TEST(Triggers, ColliderRemovedDuringDispatchGetsNoLaterEvents) {
  PhysicsScene s;
  SphereCollider* range = s.Sphere("range", {0, 0, 0}, 1, 0, true);
  SphereCollider* first = s.Sphere("first", {0.1f, 0, 0}, 0.2f);
  SphereCollider* second = s.Sphere("second", {-0.1f, 0, 0}, 0.2f);
  s.Body(first, true);
  s.Body(second, true);
  auto* r = range->gameObject().AddComponent<Remover>();
  r->log = &s.log;
  // Both spheres enter in the same step and first was created earlier, so its entry is told while
  // that of second is still waiting.
  r->victim = second;
  s.physics.Simulate(0.02f);
  // No exit for second either: a listener that never heard the enter is not told of an end.
  EXPECT_EQ(s.Take(), (Log{"enter first"})) << "second left before its entry was told";
  s.physics.Simulate(0.02f);
  // The pair with first still stands, but Remover does not override the stay call, so nothing is
  // logged.
  EXPECT_EQ(s.Take(), Log{});
}

// A listener that brings another listener onto its object the first time it hears a stay.
struct Recruiter : Component, PhysicsListener {
  Log* log = nullptr;
  // A stay comes with each step, so without this flag every step would add one more listener.
  bool recruited = false;
  void OnTriggerStay(Collider& o) override {
    log->push_back("recruiter stay " + o.name());
    if (!recruited) {
      recruited = true;
      // The list of listeners grows while it is being walked for this very event, so the walk must
      // cope with an addition in the middle.
      auto* late = gameObject().AddComponent<EventLog>();
      // Set before this call returns, since the new listener is told the same event next and
      // writes through the pointer.
      late->log = log;
    }
  }
};

TEST(Triggers, ListenersFollowComponentsAddedDisabledAndRemoved) {
  PhysicsScene s;
  SphereCollider* range = s.Sphere("range", {0, 0, 0}, 1, 0, true);
  SphereCollider* mover = s.Sphere("mover", {0, 0, 0}, 0.2f);
  s.Body(mover, true);
  // The pair enters here unheard, which is why the listener added below starts with a stay and
  // never gets the enter.
  s.physics.Simulate(0.02f);
  EXPECT_EQ(s.Take(), Log{}) << "nobody listens yet";

  // Added while the pair stands: heard from the next step on.
  auto* first = range->gameObject().AddComponent<EventLog>();
  first->log = &s.log;
  s.physics.Simulate(0.02f);
  EXPECT_EQ(s.Take(), (Log{"range trigger-stay mover"}));

  // Disabled, it hears nothing; enabled again, it does.
  first->SetEnabled(false);
  s.physics.Simulate(0.02f);
  // Only the listener is off. The colliders still overlap, so the pair goes on and enabling the
  // listener again brings a stay, not a new enter.
  EXPECT_EQ(s.Take(), Log{});
  first->SetEnabled(true);

  // One added during a call is told the same event after the one that added it.
  auto* recruiter = range->gameObject().AddComponent<Recruiter>();
  recruiter->log = &s.log;
  s.physics.Simulate(0.02f);
  // The first and third lines look alike because both EventLogs sit on the range and write its
  // name. In order they come from the first listener, the recruiter and the one it just added.
  EXPECT_EQ(s.Take(), (Log{"range trigger-stay mover", "recruiter stay mover", "range trigger-stay mover"}));

  // Removed at the end of the frame: gone from the list.
  Destroy(first);
  Destroy(recruiter);
  // Destroy only marks the two components; the end of the frame takes them out, so it has to come
  // before the step.
  s.world.EndFrame();
  s.physics.Simulate(0.02f);
  EXPECT_EQ(s.Take(), (Log{"range trigger-stay mover"})) << "only the recruited one is left";

  // The body's object hears its child collider's contacts through its own list.
  GameObject* part = GameObject::Create("part", &mover->gameObject().transform());
  // The child has no body of its own and so belongs to the mover's body. That is why a listener on
  // the mover's object hears it.
  part->AddComponent<SphereCollider>()->SetRadius(0.1f);
  s.Listen(mover);
  s.physics.Simulate(0.02f);
  const Log log = s.Take();
  // Only the presence of the entry is checked, since the log also holds the stays of the mover's
  // own collider and the lines of the range's listener.
  EXPECT_NE(std::find(log.begin(), log.end(), "mover trigger-enter range"), log.end());
}

// Hears entries only: its stays are the empty ones, which the world stops calling.
struct EntryCounter : Component, PhysicsListener {
  int entries = 0;
  void OnTriggerEnter(Collider&) override { ++entries; }
};

// Leaving out stay calls to listeners that do not handle them must not silence others on the same
// object, on the body's object, or added later. The test adds a real stay listener beside quiet
// ones in each of these places.
TEST(Triggers, StaysStillReachListenersBesideOnesThatIgnoreThem) {
  PhysicsScene s;
  SphereCollider* range = s.Sphere("range", {0, 0, 0}, 1, 0, true);
  SphereCollider* mover = s.Sphere("mover", {0, 0, 0}, 0.2f);
  s.Body(mover, true);
  auto* counter = range->gameObject().AddComponent<EntryCounter>();
  mover->gameObject().AddComponent<EntryCounter>();
  for (int i = 0; i < 3; ++i) s.physics.Simulate(0.02f);
  // Three steps over a standing pair make one enter and two stays.
  EXPECT_EQ(counter->entries, 1);

  // One that handles stays, added beside the quiet ones on either side, hears every one.
  s.Listen(range);
  s.physics.Simulate(0.02f);
  EXPECT_EQ(s.Take(), (Log{"range trigger-stay mover"}));
  // Through the body's object too, for a quiet child collider of it.
  GameObject* part = GameObject::Create("part", &mover->gameObject().transform());
  part->AddComponent<SphereCollider>()->SetRadius(0.1f);
  part->AddComponent<EntryCounter>();
  s.physics.Simulate(0.02f);
  // Drops the step in which the new part enters the range, so the next log shows stays alone.
  s.Take();
  s.Listen(mover);
  s.physics.Simulate(0.02f);
  // There are two pairs, range with mover and range with part. The listener on the mover's object
  // hears both, so its line comes twice, while part's own listener ignores stays.
  EXPECT_EQ(s.Take(), (Log{"range trigger-stay mover", "mover trigger-stay range", "range trigger-stay part",
                           "mover trigger-stay range"}));
}

// All four spheres overlap at the origin, so only the filters decide which pairs are told.
TEST(Triggers, MatrixStaticPairsAndDetectCollisionsFilter) {
  PhysicsScene s;
  SphereCollider* range = s.Sphere("range", {0, 0, 0}, 1, 12, true);
  SphereCollider* creature = s.Sphere("creature", {0, 0, 0}, 0.2f, 9);
  SphereCollider* faller = s.Sphere("faller", {0, 0, 0}, 0.2f, 17);
  SphereCollider* statue = s.Sphere("statue", {0, 0, 0}, 0.2f, 9);  // no body
  Rigidbody* cb = s.Body(creature, true);
  s.Body(faller, true);
  s.physics.IgnoreLayerCollision(12, 17);
  // Asked with the layers swapped, since the setting holds for the pair whichever comes first.
  EXPECT_TRUE(s.physics.GetIgnoreLayerCollision(17, 12));
  s.Listen(range);
  s.physics.Simulate(0.02f);
  EXPECT_EQ(s.Take(), (Log{"range trigger-enter creature"})) << "ignored layer and static pair stay silent";

  // A creature moving to the ignored layer leaves the range on the next step.
  creature->gameObject().SetLayer(17);
  s.physics.Simulate(0.02f);
  // Unlike disabling, a change of layer raises nothing by itself; the next step finds the pair no
  // longer allowed and ends it.
  EXPECT_EQ(s.Take(), (Log{"range trigger-exit creature"}));
  creature->gameObject().SetLayer(9);
  // Back on layer 9 the creature would enter again, so the silence below is due to this flag
  // alone.
  cb->detectCollisions = false;
  s.physics.Simulate(0.02f);
  EXPECT_EQ(s.Take(), Log{});
  (void)statue;
}

// The radii add up to 0.45. At x = 0.5 the shapes are apart, at 0.4 they touch, and at 2 they are
// apart again.
TEST(Collisions, KinematicCapsuleTouchingSpheresReportsEnterStayExitWithNormals) {
  PhysicsScene s;
  GameObject* avatar = s.Object("avatar", {0, 0, 0});
  auto* capsule = avatar->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.2f);
  capsule->SetHeight(1);
  s.Body(capsule, true);
  SphereCollider* enemy = s.Sphere("enemy", {0.5f, 0, 0}, 0.25f);
  s.Body(enemy, true);

  struct Normals : Component, PhysicsListener {
    Vector3 last{0};
    int enters = 0, stays = 0, exits = 0;
    void OnCollisionEnter(const Collision& c) override { ++enters; last = c.normal; }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision&) override { ++exits; }
  };
  auto* n = avatar->AddComponent<Normals>();
  s.physics.Simulate(0.02f);
  EXPECT_EQ(n->enters, 0);
  // The capsule's inner segment reaches 0.3 above and below its centre (half of height 1 less
  // radius 0.2). Its nearest point to the enemy is thus also at y = 0.1, and the normal has no y
  // part.
  enemy->transform().SetPosition({0.4f, 0.1f, 0});
  s.physics.Simulate(0.02f);
  // Nothing moved since the step before, so this one gives the stay.
  s.physics.Simulate(0.02f);
  enemy->transform().SetPosition({2, 0, 0});
  s.physics.Simulate(0.02f);
  EXPECT_EQ(n->enters, 1);
  EXPECT_EQ(n->stays, 1);
  EXPECT_EQ(n->exits, 1);
  EXPECT_NEAR(n->last.x, -1, 1e-4f) << "normal points from the enemy towards the avatar";
  EXPECT_EQ(avatar->transform().position(), Vector3(0, 0, 0)) << "kinematic bodies are not pushed";
}

TEST(Bodies, GravityIntegratesStepByStep) {
  PhysicsScene s;
  SphereCollider* ball = s.Sphere("ball", {0, 10, 0}, 0.1f);
  Rigidbody* rb = s.Body(ball, false, true);
  SphereCollider* held = s.Sphere("held", {3, 10, 0}, 0.1f);
  // Gravity is switched on here as well, to show that a kinematic body ignores it.
  Rigidbody* kin = s.Body(held, true, true);
  SphereCollider* coast = s.Sphere("coast", {6, 10, 0}, 0.1f);
  Rigidbody* drift = s.Body(coast, false, false);
  // With no gravity and no contacts the speed stays at 1, so 50 steps of 0.02 carry it from x = 6
  // to 7.
  drift->velocity = {1, 0, 0};

  const float dt = 0.02f;
  const int n = 50;
  for (int i = 0; i < n; ++i) s.physics.Simulate(dt);
  // Semi-implicit Euler: v_k = g k dt, y_n = y0 + g dt^2 n (n + 1) / 2.
  EXPECT_NEAR(rb->velocity.y, -9.81f * n * dt, 1e-3f);
  // With these numbers the ball ends at 10 - 5.003 = 4.997. The exact parabola would give 5.095,
  // far outside the tolerance, so the order matters: velocity first, then position with the new
  // velocity.
  EXPECT_NEAR(ball->transform().position().y, 10 - 9.81f * dt * dt * n * (n + 1) / 2, 1e-3f);
  EXPECT_EQ(held->transform().position(), Vector3(3, 10, 0));
  EXPECT_NEAR(coast->transform().position().x, 7, 1e-4f);
  EXPECT_NEAR(coast->transform().position().y, 10, 1e-6f);

  // Switched to kinematic mid-fall it stops where it is.
  rb->isKinematic = true;
  Vector3 at = ball->transform().position();
  s.physics.Simulate(dt);
  // At this speed one more falling step would move the ball by about 0.2, so exact equality shows
  // that the old velocity is no longer applied.
  EXPECT_EQ(ball->transform().position(), at);
  (void)kin;
}

TEST(Bodies, FallingBallComesToRestOnAFloor) {
  PhysicsScene s;
  GameObject* floor = s.Object("floor", {0, -0.5f, 0});
  // Centred at y = -0.5 and 1 high, the box has its top at y = 0, so a ball of radius 0.25 rests
  // with its centre at 0.25.
  floor->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
  SphereCollider* ball = s.Sphere("ball", {0, 2, 0}, 0.25f);
  Rigidbody* rb = s.Body(ball, false, true);
  s.Listen(ball);
  // The fall of 1.75 takes about 0.6 seconds, or 30 steps, which leaves some 70 for coming to
  // rest.
  for (int i = 0; i < 100; ++i) s.physics.Simulate(0.02f);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
  // The tolerance leaves room for the speed gravity adds in one step, 9.81 * 0.02 = 0.196.
  EXPECT_NEAR(rb->velocity.y, 0, 0.25f);
  Log log = s.Take();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "ball collision-enter floor");
  // A resting ball must keep its contact: leaving the floor and landing again would log a second
  // enter.
  EXPECT_EQ(std::count(log.begin(), log.end(), "ball collision-enter floor"), 1);
}

// Places, movements and the order of calls all follow from the seed, so two runs with the same
// seed may differ only through the physics code itself.
Log RunScene(uint64_t seed) {
  PhysicsScene s;
  Pcg32 rng(seed);
  std::vector<SphereCollider*> movers;
  for (int i = 0; i < 6; ++i) {
    SphereCollider* r = s.Sphere("range" + std::to_string(i), {rng.Range(-3.0f, 3.0f), 0, rng.Range(-3.0f, 3.0f)},
                                 1.0f, 0, true);
    s.Listen(r);
  }
  for (int i = 0; i < 20; ++i) {
    SphereCollider* m = s.Sphere('m' + std::to_string(i), {rng.Range(-4.0f, 4.0f), 0, rng.Range(-4.0f, 4.0f)}, 0.2f);
    s.Body(m, true);
    movers.push_back(m);
  }
  for (int step = 0; step < 60; ++step) {
    for (SphereCollider* m : movers) {
      Vector3 p = m->transform().position() + Vector3(rng.Range(-0.3f, 0.3f), 0, rng.Range(-0.3f, 0.3f));
      m->transform().SetPosition(p);
    }
    // This adds exits raised outside Simulate to the comparison. The switched-off mover still
    // draws its random numbers, so the paths of the others do not shift.
    if (step == 30) movers[4]->gameObject().SetActive(false);
    s.physics.Simulate(0.02f);
  }
  // The log is taken only once, so it covers all 60 steps in order.
  return s.Take();
}

TEST(Determinism, SameInputsGiveTheSameEventsInTheSameOrder) {
  Log first = RunScene(7);
  Log second = RunScene(7);
  // Without this, two empty logs would compare equal and prove nothing.
  EXPECT_GT(first.size(), 100u);
  EXPECT_EQ(first, second);
}

}  // namespace
