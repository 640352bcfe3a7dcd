// Activation through a hierarchy, the component lifecycle, Instantiate and Destroy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Runs the world's phases in frame order (the frame loop's job in the game).
void Frame(World& world) {
  // RunStarts comes before RunUpdate, so a component added or enabled since the last frame gets
  // Start and its first Update in the same call. EndFrame comes last because queued destroys are
  // carried out there, so they have taken effect when Frame returns.
  world.clock().BeginFrame(1.0 / 60.0);
  world.RunStarts();
  world.RunUpdate();
  world.routines().ResumeAfterUpdate();
  world.RunLateUpdate();
  world.routines().ResumeEndOfFrame();
  world.EndFrame();
}

// Counts each callback and, when a test sets log, also notes the lifecycle ones in order. Update
// is counted but not noted, so a log compares cleanly however many frames ran. The vector is
// borrowed and must outlive the last noted callback.
struct Counter : Component {
  std::vector<std::string>* log = nullptr;
  int awake = 0, enable = 0, start = 0, update = 0, disable = 0, destroy = 0;
  void Note(const char* what) {
    if (log) log->push_back(gameObject().name() + ":" + what);
  }
  void Awake() override { ++awake, Note("Awake"); }
  void OnEnable() override { ++enable, Note("OnEnable"); }
  void Start() override { ++start, Note("Start"); }
  void Update() override { ++update; }
  void OnDisable() override { ++disable, Note("OnDisable"); }
  void OnDestroy() override { ++destroy, Note("OnDestroy"); }
};

struct Chain {
  GameObject *a, *b, *c;
  Counter *ca, *cb, *cc;
};

// Builds A > B > C with one Counter on each. The logs are still null here, so whatever runs inside
// AddComponent is counted but never noted.
Chain MakeChain(World& world) {
  Chain ch;
  ch.a = world.CreateGameObject("A");
  ch.b = world.CreateGameObject("B", &ch.a->transform());
  ch.c = world.CreateGameObject("C", &ch.b->transform());
  ch.ca = ch.a->AddComponent<Counter>();
  ch.cb = ch.b->AddComponent<Counter>();
  ch.cc = ch.c->AddComponent<Counter>();
  return ch;
}

TEST(Hierarchy, ActivationFlowsDownWithMatchedCallbacks) {
  World world;
  Chain ch = MakeChain(world);
  Frame(world);
  EXPECT_EQ(ch.cc->awake, 1);
  EXPECT_EQ(ch.cc->start, 1);
  EXPECT_EQ(ch.cc->update, 1);

  // Only A's own flag changes. C keeps activeSelf true but is inactive in the hierarchy, and each
  // of the three counters gets one OnDisable.
  ch.a->SetActive(false);
  EXPECT_TRUE(ch.c->activeSelf());
  EXPECT_FALSE(ch.c->activeInHierarchy());
  EXPECT_EQ(ch.ca->disable + ch.cb->disable + ch.cc->disable, 3);

  // Deactivating under an inactive parent tells nobody; reactivating the parent
  // enables only what is active in itself.
  ch.c->SetActive(false);
  EXPECT_EQ(ch.cc->disable, 1);
  ch.a->SetActive(true);
  EXPECT_TRUE(ch.b->activeInHierarchy());
  EXPECT_FALSE(ch.c->activeInHierarchy());
  // B was enabled once when its counter was added and again just now, giving 2. C's own flag is
  // off, so it stays at 1.
  EXPECT_EQ(ch.cb->enable, 2);
  EXPECT_EQ(ch.cc->enable, 1);
  Frame(world);
  EXPECT_EQ(ch.cc->update, 1);  // inactive: no Update
  EXPECT_EQ(ch.cb->update, 2);

  ch.c->SetActive(true);
  Frame(world);
  EXPECT_EQ(ch.cc->enable, 2);
  EXPECT_EQ(ch.cc->awake, 1);  // Awake and Start only ever once
  EXPECT_EQ(ch.cc->start, 1);
  // Three frames have run: C updated in the first, was inactive in the second and updated in the
  // third, giving 2.
  EXPECT_EQ(ch.cc->update, 2);
}

TEST(Hierarchy, InactiveObjectWakesOnFirstActivationAndStartsBeforeItsFirstUpdate) {
  World world;
  GameObject* go = world.CreateGameObject("Late");
  go->SetActive(false);
  // The object is already inactive here, so Awake is held back, and the whole frame that follows
  // doesn't bring it on.
  Counter* c = go->AddComponent<Counter>();
  Frame(world);
  EXPECT_EQ(c->awake, 0);
  go->SetActive(true);
  // Awake and OnEnable run inside SetActive itself, while Start waits for the next RunStarts.
  EXPECT_EQ(c->awake, 1);
  EXPECT_EQ(c->enable, 1);
  EXPECT_EQ(c->start, 0);
  Frame(world);
  EXPECT_EQ(c->start, 1);
  EXPECT_EQ(c->update, 1);

  // A disabled component keeps its object but gets no Update and no Start.
  Counter* off = go->AddComponent<Counter>();
  // The object is active, so Awake and OnEnable have already run and disabling gives a matching
  // OnDisable. The Start still owed isn't lost: it runs in the first frame after the component is
  // enabled again.
  off->SetEnabled(false);
  EXPECT_EQ(off->awake, 1);
  EXPECT_EQ(off->disable, 1);
  Frame(world);
  EXPECT_EQ(off->start, 0);
  EXPECT_EQ(off->update, 0);
  off->SetEnabled(true);
  Frame(world);
  EXPECT_EQ(off->start, 1);
  EXPECT_EQ(off->update, 1);
}

TEST(Hierarchy, ReparentingKeepsWorldPoseAndFollowsTheNewParentsActivity) {
  World world;
  GameObject* p = world.CreateGameObject("P");
  p->transform().SetLocalPosition({10, 0, 0});
  p->transform().SetLocalScale({2, 2, 2});
  p->transform().Rotate({0, 1, 0}, 90);
  GameObject* child = world.CreateGameObject("Child");
  child->transform().SetPosition({1, 2, 3});
  Counter* c = child->AddComponent<Counter>();

  child->SetParent(p);
  EXPECT_NEAR(glm::distance(child->transform().position(), Vector3(1, 2, 3)), 0, 1e-5);
  // Keeping the world pose under a parent of scale 2 needs a local scale of 0.5, since 2 * 0.5 =
  // 1. The tolerances allow for float rounding in the rotation and division.
  EXPECT_NEAR(child->transform().lossyScale().x, 1, 1e-6);
  EXPECT_EQ(p->GetChild(0), child);
  EXPECT_EQ(p->Find("Child"), child);

  p->SetActive(false);
  EXPECT_EQ(c->disable, 1);
  child->SetParent(nullptr, false);  // back to the root: active again, local values kept
  EXPECT_TRUE(child->activeInHierarchy());
  // The first enable came with AddComponent, the second from leaving the inactive parent.
  EXPECT_EQ(c->enable, 2);
  EXPECT_EQ(world.activeScene()->rootCount(), 2);

  // A cycle is refused.
  child->SetParent(p);
  // Capture starts just before the refused call. The child is under P again, so accepting P under
  // the child would close a loop; P must stay a root.
  LogCapture log;
  p->SetParent(child);
  EXPECT_TRUE(log.HasPart("child of its own descendant"));
  EXPECT_EQ(p->parent(), nullptr);
}

// Copying the members alone would leave inner pointing into the source tree. RemapReferences swaps
// it for the matching object in the copy, while outer isn't mapped and keeps its target.
struct Holder : Component {
  int value = 0;
  GameObject* inner = nullptr;  // inside the same tree: follows the copy
  GameObject* outer = nullptr;  // outside: stays
  void RemapReferences(const CloneContext& ctx) override { inner = ctx.Map(inner); }
};

TEST(Instantiate, CopiesAreIndependentDeepCopies) {
  World world;
  GameObject* outside = world.CreateGameObject("Outside");
  GameObject* tmpl = world.CreateTemplate("Creature");
  tmpl->SetTag("Enemy");
  tmpl->SetLayer(9);
  GameObject* part = world.CreateGameObject("Part", &tmpl->transform());
  part->transform().SetLocalPosition({0, 1, 0});
  Counter* partCounter = part->AddComponent<Counter>();
  Holder* h = tmpl->AddComponent<Holder>();
  h->value = 7;
  h->inner = part;
  h->outer = outside;
  EXPECT_FALSE(tmpl->activeInHierarchy());
  EXPECT_EQ(partCounter->awake, 0);  // templates never run

  GameObject* parent = world.CreateGameObject("Pool");
  GameObject* one = Instantiate(*tmpl, &parent->transform());
  // Given a component, Instantiate copies the whole object it sits on and returns the matching
  // component of the copy, so two's object has its own Part.
  Holder* two = Instantiate(*h);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(one->name(), "Creature(Clone)");
  EXPECT_EQ(one->parent(), parent);
  EXPECT_TRUE(one->activeInHierarchy());
  EXPECT_TRUE(one->CompareTag("Enemy"));
  EXPECT_EQ(one->layer(), 9);

  Holder* h1 = one->GetComponent<Holder>();
  GameObject* part1 = one->Find("Part");
  ASSERT_NE(part1, nullptr);
  EXPECT_NE(part1, part);
  EXPECT_EQ(h1->inner, part1);
  EXPECT_EQ(h1->outer, outside);
  // The template's count was 0, so 1 is the copy's own single Awake.
  EXPECT_EQ(part1->GetComponent<Counter>()->awake, 1);

  // Changes to the first copy must reach neither the template nor the second copy.
  h1->value = 99;
  part1->transform().SetLocalPosition({5, 5, 5});
  part1->SetName("Changed");
  EXPECT_EQ(h->value, 7);
  EXPECT_EQ(two->value, 7);
  EXPECT_EQ(part->name(), "Part");
  EXPECT_EQ(part->transform().localPosition(), Vector3(0, 1, 0));
  EXPECT_EQ(two->gameObject().Find("Part")->transform().localPosition(), Vector3(0, 1, 0));

  Destroy(one);
  Frame(world);
  EXPECT_EQ(world.FindTemplate("Creature"), tmpl);
  EXPECT_EQ(two->gameObject().Find("Part")->GetComponent<Counter>()->destroy, 0);
  EXPECT_EQ(parent->childCount(), 0);
}

// Looks copyable to the type system but is not: copied through its own Clone.
struct Owning : Component {
  std::vector<std::unique_ptr<int>> items;
  std::unique_ptr<Component> Clone() const override {
    auto c = std::make_unique<Owning>();
    for (const auto& i : items) c->items.push_back(std::make_unique<int>(*i));
    return c;
  }
};
// The unique_ptr member deletes the copy constructor and there is no Clone override, so no way to
// copy it remains.
struct Uncopyable : Component {
  std::unique_ptr<int> p;
};
}  // namespace
// std::vector declares a copy constructor whatever its element type, so a type trait calls Owning
// copyable although compiling that copy would fail. The specialization can't sit in the unnamed
// namespace, which is why that closes and reopens around it, and it must come before the first use
// that depends on it.
template <>
inline constexpr bool CopyClone<Owning> = false;
namespace {

TEST(Instantiate, UsesCloneOverridesAndSkipsComponentsThatCannotBeCopied) {
  World world;
  GameObject* src = world.CreateTemplate("Bag");
  src->AddComponent<Owning>()->items.push_back(std::make_unique<int>(3));
  src->AddComponent<Uncopyable>();
  LogCapture log;
  GameObject* copy = Instantiate(*src);
  ASSERT_NE(copy->GetComponent<Owning>(), nullptr);
  EXPECT_EQ(*copy->GetComponent<Owning>()->items.at(0), 3);
  EXPECT_NE(copy->GetComponent<Owning>()->items[0].get(), src->GetComponent<Owning>()->items[0].get());
  EXPECT_EQ(copy->GetComponent<Uncopyable>(), nullptr);
  EXPECT_TRUE(log.Has("Instantiate: a component of 'Bag' can't be copied"));
}

// Probes the victim straight after Destroy, which works because the object lives until the end of
// the frame. The pointer is then cleared so later Updates don't touch a freed object.
struct Killer : Component {
  GameObject* victim = nullptr;
  bool seenAfterDestroy = false;
  void Update() override {
    if (!victim) return;
    Destroy(victim);
    seenAfterDestroy = victim->GetComponent<Counter>() != nullptr && victim->destroyPending();
    victim = nullptr;
  }
};

TEST(Destroy, TakesEffectAtTheEndOfTheFrameDisablingThenDestroyingChildrenToo) {
  World world;
  std::vector<std::string> log;
  Chain ch = MakeChain(world);
  ch.ca->log = ch.cb->log = ch.cc->log = &log;
  Killer* k = world.CreateGameObject("K")->AddComponent<Killer>();
  Frame(world);
  const size_t before = world.objectCount();
  log.clear();
  k->victim = ch.b;
  int updatesAfter = ch.cc->update;
  // The phases are spelled out instead of calling Frame, so the state between Update and EndFrame
  // can be checked: the destroy is pending, no callback has run and B is still A's child.
  world.clock().BeginFrame(1.0 / 60.0);
  world.RunStarts();
  world.RunUpdate();
  EXPECT_TRUE(k->seenAfterDestroy);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ch.a->childCount(), 1);
  world.EndFrame();
  // The whole subtree is disabled before anything in it is destroyed, parent before child in both
  // passes.
  EXPECT_EQ(log, (std::vector<std::string>{"B:OnDisable", "C:OnDisable", "B:OnDestroy", "C:OnDestroy"}));
  EXPECT_EQ(ch.a->childCount(), 0);
  EXPECT_EQ(world.objectCount(), before - 2);
  EXPECT_EQ(world.FindByName("C"), nullptr);
  (void)updatesAfter;

  // A single component goes the same way; its object stays.
  Destroy(ch.ca);
  EXPECT_NE(ch.a->GetComponent<Counter>(), nullptr);
  world.EndFrame();
  EXPECT_EQ(ch.a->GetComponent<Counter>(), nullptr);
  EXPECT_EQ(log.back(), "A:OnDestroy");
  Frame(world);  // the update list no longer holds it (ASan would object)
}

TEST(Objects, FindByNameAndTagSeeActiveObjectsOnly) {
  World world;
  GameObject* a = world.CreateGameObject("Spot");
  a->SetTag("TowerPlacement");
  GameObject* hidden = world.CreateGameObject("Hidden", &a->transform());
  EXPECT_EQ(GameObject::FindByName("Hidden"), hidden);
  EXPECT_EQ(GameObject::FindWithTag("TowerPlacement"), a);
  a->SetActive(false);
  EXPECT_EQ(GameObject::FindByName("Hidden"), nullptr);
  EXPECT_EQ(a->Find("Hidden"), hidden);  // child lookup sees inactive ones
  a->AddComponent<Counter>();
  // The search climbs from Hidden to A, which is inactive and so passed over unless the argument
  // is true.
  EXPECT_EQ(hidden->GetComponentInParent<Counter>(), nullptr);
  EXPECT_NE(hidden->GetComponentInParent<Counter>(true), nullptr);
  EXPECT_EQ(a->GetComponentInChildren<Counter>(), nullptr);
  EXPECT_NE(a->GetComponentInChildren<Counter>(true), nullptr);
}

}  // namespace
}  // namespace engine
