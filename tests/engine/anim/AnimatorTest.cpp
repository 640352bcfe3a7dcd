// Animator: transitions by conditions and exit times, triggers consumed once, state
// hooks and events, layers, parameters by hash, and a timeline run headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;
using Log = std::vector<std::string>;

// Event and exit times are fractions of a state's length: Flinch lasts 0.5 s and its event at time
// 1 falls at its very end. The trigger Hit is wanted by both layers, but the second one also asks
// for Type above 1, so tests that leave Type alone exercise the base layer only.
const char* kCreature = R"({
  "name": "Creature",
  "parameters": [
    {"name": "WalkSpeed", "type": "float", "default": 1},
    {"name": "Hit", "type": "trigger"},
    {"name": "Dead", "type": "bool"},
    {"name": "Type", "type": "int"}
  ],
  "layers": [
    {"name": "Base", "defaultState": "Walk",
     "states": [
       {"name": "Walk", "length": 1, "loop": true, "speedParameter": "WalkSpeed", "behaviours": ["Recorder"],
        "events": [{"time": 0.5, "function": "Step", "int": 7}]},
       {"name": "Flinch", "length": 0.5, "tag": "Hurt", "behaviours": ["Recorder"],
        "events": [{"time": 1, "function": "FlinchEnd"}]},
       {"name": "Fall", "length": 2, "behaviours": ["Recorder"]}
     ],
     "transitions": [
       {"from": "Walk", "to": "Flinch", "conditions": [{"parameter": "Hit", "mode": "If"}]},
       {"from": "Flinch", "to": "Walk", "hasExitTime": true, "exitTime": 1},
       {"from": "Any", "to": "Fall", "canTransitionToSelf": false,
        "conditions": [{"parameter": "Dead", "mode": "If"}]}
     ]},
    {"name": "Hit", "weight": 0,
     "states": [{"name": "Idle", "length": 1}, {"name": "Shake", "length": 1}],
     "transitions": [
       {"from": "Idle", "to": "Shake", "duration": 0.5,
        "conditions": [{"parameter": "Type", "mode": "Greater", "threshold": 1}, {"parameter": "Hit", "mode": "If"}]}
     ]}
  ]
})";

// Behaviours are named in the JSON and not built by the test, so they reach the running test's log
// through this pointer.
Log* g_log = nullptr;

// Writes entries such as "enter Walk"; a layer above 0 adds a suffix such as " L1". It uses g_log
// unchecked, so no state may change outside SetUp and TearDown.
struct Recorder : StateMachineBehaviour {
  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int layer) override {
    g_log->push_back("enter " + *s.name + (layer ? " L" + std::to_string(layer) : ""));
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& s, int layer) override {
    g_log->push_back("exit " + *s.name + (layer ? " L" + std::to_string(layer) : ""));
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &log;
    StateMachineBehaviour::Register<Recorder>("Recorder");
    controller = AnimatorController::FromJson(kCreature);
    // A fatal failure here skips the test body, which would otherwise use a null animator.
    ASSERT_NE(controller, nullptr);
    GameObject* go = GameObject::Create("creature");
    anim = go->AddComponent<Animator>();
    anim->SetController(controller);
  }
  void TearDown() override { g_log = nullptr; }
  std::string Current(int layer = 0) { return *anim->GetCurrentAnimatorStateInfo(layer).name; }
  // Empties the log as it returns it, so each check sees only what happened since the previous
  // one.
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }

  // Declared first, so it is built before SetUp creates objects and destroyed after the other
  // members.
  World world;
  Log log;
  std::shared_ptr<const AnimatorController> controller;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TriggerMovesOnceAndIsConsumed) {
  anim->Tick(0.1f);
  EXPECT_EQ(Take(), Log{"enter Walk"});
  anim->SetTrigger("Hit");
  anim->Tick(0.1f);
  EXPECT_EQ(Current(), "Flinch");
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsTag("Hurt"));
  EXPECT_FALSE(anim->GetBool("Hit")) << "the transition took the trigger";
  EXPECT_EQ(Take(), (Log{"exit Walk", "enter Flinch"}));
  // Flinch lasts 0.5 s, then its exit time takes it back; the trigger does not re-fire.
  for (int i = 0; i < 10; ++i) anim->Tick(0.1f);
  EXPECT_EQ(Current(), "Walk");
  EXPECT_EQ(Take(), (Log{"exit Flinch", "enter Walk"}));
  // A trigger no transition can use stays set until reset.
  anim->SetBool("Dead", true);
  // This tick moves to Fall before Hit is set; with both set in Walk, the Flinch transition would
  // also be open. Fall has no way out, so the trigger then stays.
  anim->Tick(0.1f);
  anim->SetTrigger("Hit");
  for (int i = 0; i < 5; ++i) anim->Tick(0.1f);
  EXPECT_EQ(Current(), "Fall") << "any-state transition, not back to itself";
  EXPECT_TRUE(anim->GetBool("Hit"));
  anim->ResetTrigger("Hit");
  EXPECT_FALSE(anim->GetBool("Hit"));
  // Dead stays true for all the ticks, yet Fall is entered once because canTransitionToSelf is
  // false.
  EXPECT_EQ(Take(), (Log{"exit Walk", "enter Fall"}));
}

TEST_F(AnimatorTest, EventsFireEachLoopAndOnceOnOneShotStates) {
  std::vector<float> steps;
  int flinchEnds = 0;
  anim->AddEventHandler("Step", [&](const AnimationEvent& e) {
    EXPECT_EQ(e.intParameter, 7);
    steps.push_back(e.state.normalizedTime);
  });
  anim->AddEventHandler("FlinchEnd", [&](const AnimationEvent&) { ++flinchEnds; });
  for (int i = 0; i < 32; ++i) anim->Tick(0.1f);  // 3.2 s of a 1 s loop
  // The steps fall at 0.5, 1.5 and 2.5 s. normalizedTime keeps counting whole loops, so the third
  // reads 2.5 and not 0.5.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_FLOAT_EQ(steps[2], 2.5f);
  // Twice the walk speed: twice the steps.
  steps.clear();
  anim->SetFloat("WalkSpeed", 2);
  for (int i = 0; i < 10; ++i) anim->Tick(0.1f);
  // One second at double speed runs from 3.2 to 5.2 loops and passes 3.5 and 4.5.
  EXPECT_EQ(steps.size(), 2u);
  anim->SetTrigger("Hit");
  for (int i = 0; i < 20; ++i) anim->Tick(0.1f);
  // The event sits at the same moment as the exit to Walk, so it must neither be lost to the
  // transition nor fire twice.
  EXPECT_EQ(flinchEnds, 1);
}

// Transitions are looked at again only after a parameter changed: many quiet ticks, a
// value set again unchanged, then a change made by an event in the tick itself.
TEST_F(AnimatorTest, AParameterChangedAfterQuietTicksStillMoves) {
  anim->AddEventHandler("Step", [&](const AnimationEvent&) { anim->SetTrigger("Hit"); });
  for (int i = 0; i < 4; ++i) {
    // Writes the value the parameter already has, which must not disturb anything.
    anim->SetFloat("WalkSpeed", 1);
    anim->Tick(0.1f);
  }
  EXPECT_EQ(Current(), "Walk");
  anim->Tick(0.1f);  // passes the step at 0.5
  EXPECT_EQ(Current(), "Flinch") << "the trigger the event set moved it in the same tick";
  anim->SetBool("Dead", true);
  // Flinch is far from its exit time after 0.01 s, so only the changed parameter can cause this
  // move.
  anim->Tick(0.01f);
  EXPECT_EQ(Current(), "Fall");
}

TEST_F(AnimatorTest, UnhandledEventIsLoggedOnce) {
  LogCapture capture;
  for (int i = 0; i < 30; ++i) anim->Tick(0.1f);
  // Three seconds of Walk pass the event three times, but one message is expected.
  EXPECT_EQ(capture.Count("AnimationEvent 'Step' on state 'Walk' has no receiver"), 1u);
}

TEST_F(AnimatorTest, LayersWeightsAndTimedTransitions) {
  int hitLayer = anim->GetLayerIndex("Hit");
  EXPECT_EQ(hitLayer, 1);
  EXPECT_EQ(anim->GetLayerIndex("Nope"), -1);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(hitLayer), 0);
  // Weights are clamped to at most 1, so 1.5 reads back as 1.
  anim->SetLayerWeight(hitLayer, 1.5f);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(hitLayer), 1);
  anim->SetLayerWeight(hitLayer, 0.5f);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(hitLayer), 0.5f);
  anim->SetLayerWeight(7, 1);  // ignored

  // Two conditions on layer 1; both layers see the same trigger, the first to move takes it.
  anim->SetInteger("Type", 2);
  anim->Tick(0.1f);
  anim->SetTrigger(Animator::StringToHash("Hit"));
  anim->Tick(0.1f);
  EXPECT_EQ(Current(0), "Flinch");
  EXPECT_EQ(Current(1), "Idle") << "layer 0 consumed the trigger first";
  // The base layer is now in Flinch, which has no transition on Hit, so this trigger is left for
  // layer 1.
  anim->SetTrigger("Hit");
  anim->Tick(0.1f);
  EXPECT_TRUE(anim->IsInTransition(1));
  EXPECT_EQ(*anim->GetNextAnimatorStateInfo(1).name, "Shake");
  // During a timed transition the source is still the current state and the target is the next
  // one.
  EXPECT_EQ(Current(1), "Idle");
  anim->Tick(0.2f);
  EXPECT_TRUE(anim->IsInTransition(1));
  // With the 0.2 s before it this makes up the 0.5 s duration, so the target becomes current.
  anim->Tick(0.3f);
  EXPECT_FALSE(anim->IsInTransition(1));
  EXPECT_EQ(Current(1), "Shake");
}

TEST_F(AnimatorTest, ParametersByNameAndHashAndUnknownOnesWarnOnce) {
  anim->SetFloat(Animator::StringToHash("WalkSpeed"), 0.25f);
  EXPECT_FLOAT_EQ(anim->GetFloat("WalkSpeed"), 0.25f);
  anim->SetInteger("Type", 3);
  EXPECT_EQ(anim->GetInteger(Animator::StringToHash("Type")), 3);
  LogCapture capture;
  anim->SetFloat("HitSpeed", 2);
  anim->SetFloat("HitSpeed", 3);
  // Type is an int, so the float write is refused with a warning and the 3 stored above survives.
  anim->SetFloat("Type", 1);
  EXPECT_EQ(capture.Count("Parameter 'HitSpeed' does not exist in animator 'creature'"), 1u);
  EXPECT_TRUE(capture.Has("Parameter 'Type' has another type in animator 'creature'"));
  EXPECT_EQ(anim->GetInteger("Type"), 3);

  // Without a controller the animator just keeps what it is given.
  Animator* store = GameObject::Create("store")->AddComponent<Animator>();
  store->SetFloat("HitLightRatio", 0.5f);
  store->SetTrigger("HoldTrigger");
  EXPECT_FLOAT_EQ(store->GetFloat("HitLightRatio"), 0.5f);
  // A trigger reads back through GetBool, here as in the tests with a controller.
  EXPECT_TRUE(store->GetBool("HoldTrigger"));
  store->Tick(0.1f);
  EXPECT_EQ(store->GetLayerIndex("Hit"), -1);
}

TEST(AnimatorController, RejectsBrokenDescriptions) {
  struct Case {
    const char* json;
    const char* logged;
  } cases[] = {
      {"not json", "Animator controller 'bad': not a JSON object"},
      {R"({"layers": []})", "Animator controller 'bad': no layers"},
      {R"({"layers": [{"name": "B", "states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "Z", "hasExitTime": true}]}]})",
       "Animator controller 'bad': a transition leads to unknown state 'Z'"},
      {R"({"layers": [{"name": "B", "states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "P"}]}]}]})",
       "Animator controller 'bad': a condition names unknown parameter 'P'"},
      {R"({"parameters": [{"name": "P", "type": "vector"}], "layers": [{"states": [{"name": "A"}]}]})",
       "Animator controller 'bad': parameter 'P' has unknown type 'vector'"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps a message logged by an earlier one from satisfying this
    // check.
    LogCapture capture;
    EXPECT_EQ(AnimatorController::FromJson(c.json, "bad"), nullptr) << c.json;
    EXPECT_TRUE(capture.Has(c.logged)) << c.logged;
  }
}

// A cutscene as a timeline: shots chained by exit times, hooks on tagged states.
const char* kCutscene = R"({
  "layers": [{"name": "Base", "states": [
      {"name": "Shot1", "length": 2, "behaviours": ["TagWatch"]},
      {"name": "Shot2", "length": 1.5, "tag": "FadeOut", "behaviours": ["TagWatch"],
       "events": [{"time": 0.5, "function": "ShowDialog", "int": 2}]},
      {"name": "End", "length": 0, "tag": "CutsceneEnded", "behaviours": ["TagWatch"]}],
    "transitions": [
      {"from": "Shot1", "to": "Shot2", "hasExitTime": true, "exitTime": 1},
      {"from": "Shot2", "to": "End", "hasExitTime": true, "exitTime": 1, "duration": 0.25}]}]
})";

struct TagWatch : StateMachineBehaviour {
  // Null outside a recorded run, which silences the hook when another test plays the same
  // cutscene.
  static inline std::vector<std::pair<std::string, double>>* seen = nullptr;
  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override {
    if (!seen) return;
    // States with neither tag are recorded as "-", so entering Shot1 is the first of the four
    // entries.
    const char* tag = s.IsTag("FadeOut") ? "FadeOut" : s.IsTag("CutsceneEnded") ? "CutsceneEnded" : "-";
    seen->emplace_back(std::string("enter ") + tag, Time::time());
  }
};

TEST(AnimatorTimeline, HeadlessFramesSeeTheSameStateChangesAtTheSameTimes) {
  auto run = [] {
    // Declared before the world, so it outlives the animator whose handler refers to it.
    std::vector<std::pair<std::string, double>> seen;
    TagWatch::seen = &seen;
    StateMachineBehaviour::Register<TagWatch>("TagWatch");
    World world;
    world.MakeCurrent();
    auto* anim = GameObject::Create("cutscene")->AddComponent<Animator>();
    anim->SetController(AnimatorController::FromJson(kCutscene));
    anim->AddEventHandler("ShowDialog", [&](const AnimationEvent& e) {
      seen.emplace_back("dialog " + std::to_string(e.intParameter), Time::time());
    });
    for (int f = 0; f < 300; ++f) {
      // The clock advances before the starts and updates, so the hooks record the time of the
      // frame they run in. 300 frames make 5 s, enough to pass the end at 3.5 s.
      world.clock().BeginFrame(1.0 / 60.0);
      world.RunStarts();
      world.RunUpdate();
      world.EndFrame();
    }
    // Cleared before returning, since the vector it points to is local.
    TagWatch::seen = nullptr;
    return seen;
  };
  auto first = run();
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[1].first, "enter FadeOut");
  // Expected times follow from the lengths: Shot1 ends at 2 s, the dialog comes half of 1.5 s
  // later at 2.75, and Shot2 ends at 3.5. The tolerance is one and a half frames.
  EXPECT_NEAR(first[1].second, 2.0, 1.5 / 60);
  EXPECT_EQ(first[2].first, "dialog 2");
  EXPECT_NEAR(first[2].second, 2.75, 1.5 / 60);
  EXPECT_EQ(first[3].first, "enter CutsceneEnded");
  // The enter hook fires when the 0.25 s transition begins, not when it finishes at 3.75.
  EXPECT_NEAR(first[3].second, 3.5, 1.5 / 60);
  // Names and times are compared exactly, with no tolerance.
  EXPECT_EQ(run(), first) << "a second run matches to the frame";
}

}  // namespace

namespace {
TEST(AnimatorScene, JsonComponentTakesARegisteredControllerOnAwake) {
  engine::World world;
  world.MakeCurrent();
  engine::RegisterAnimationComponents();
  // Registered before the component is added, because the JSON refers to the controller by name.
  engine::AnimatorController::Register("Cutscene", engine::AnimatorController::FromJson(kCutscene));
  engine::GameObject* go = engine::GameObject::Create("cam");
  nlohmann::json fields = {{"controller", "Cutscene"}, {"speed", 2}};
  auto* anim = dynamic_cast<engine::Animator*>(engine::ComponentRegistry::Add(*go, "Animator", &fields));
  ASSERT_NE(anim, nullptr);
  ASSERT_NE(anim->controller(), nullptr);
  anim->Tick(1.1f);  // 2.2 s of a 2 s shot at double speed
  anim->Tick(0.01f);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Shot2"));
  engine::LogCapture capture;
  nlohmann::json missing = {{"controller", "Nope"}};
  // An unknown name is reported together with the name of the object that asked for it.
  engine::ComponentRegistry::Add(*go, "Animator", &missing);
  EXPECT_TRUE(capture.Has("Animator controller 'Nope' of 'cam' is not loaded"));
}
}  // namespace
