// Scenes by name and build index, replacement, the persistent root, async additive
// loading with held activation, and JSON descriptions through the component registry.
#include <gtest/gtest.h>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneJson.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// The counts are static, so they add up over all Markers and outlive any one World. The fixture
// resets them before each test.
struct Marker : Component {
  static inline int destroyed = 0;
  static inline int awoken = 0;
  void Awake() override { ++awoken; }
  void OnDestroy() override { ++destroyed; }
};

// Awake must see objects the builder made after it.
struct FindsNeighbour : Component {
  // Stays null if Awake runs before the object named "Later" exists, which is how a test can tell
  // when Awake ran.
  GameObject* found = nullptr;
  void Awake() override { found = GameObject::FindByName("Later"); }
};

void Builder(Scene& scene, const char* rootName) {
  GameObject* root = scene.CreateGameObject(rootName);
  root->AddComponent<Marker>();
}

class SceneLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    Marker::destroyed = 0;
    Marker::awoken = 0;
    // Without an index argument, scenes are numbered in order of registration: this one gets 0 and
    // "Level" gets 1. "Background" asks for 5.
    world.RegisterScene("01MainMenu", [](Scene& s) { Builder(s, "Menu"); });
    world.RegisterScene("Level", [](Scene& s) {
      // "Early" is made first on purpose: its Awake can find "Later" only if waking is put off
      // until the builder has finished.
      s.CreateGameObject("Early")->AddComponent<FindsNeighbour>();
      s.CreateGameObject("Later");
    });
    world.RegisterScene(
        "Background", [](Scene& s) { Builder(s, "Sky"); }, 5);
    world.RegisterScene("Splash", [](Scene& s) {
      GameObject* root = s.CreateGameObject("engineGO");
      root->AddComponent<Marker>();
      // Called while the scene is still being built, so the root leaves the scene before its
      // objects have been woken.
      DontDestroyOnLoad(root);
    });
  }
  World world;
};

TEST_F(SceneLoading, LoadSceneReplacesAtTheEndOfTheFrameAndKeepsThePersistentRoot) {
  EXPECT_EQ(world.BuildIndexOf("01MainMenu"), 0);
  EXPECT_EQ(world.BuildIndexOf("Level"), 1);
  EXPECT_EQ(world.BuildIndexOf("Background"), 5);

  GameObject* engineGO = world.CreateGameObject("Engine");
  DontDestroyOnLoad(engineGO);
  ASSERT_TRUE(SceneManager::LoadScene("01MainMenu"));
  // LoadScene only queues the change. The old scene stays active until EndFrame, so code later in
  // the frame still sees its objects.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Untitled");  // not yet
  world.EndFrame();
  // The persistent scene, which holds "Engine" by now, isn't part of this count.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0);
  ASSERT_NE(GameObject::FindByName("Menu"), nullptr);

  ASSERT_TRUE(SceneManager::LoadScene(1));
  world.EndFrame();
  // Only "Menu" carried a Marker, so one OnDestroy means the first scene was torn down once.
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_EQ(GameObject::FindByName("Menu"), nullptr);
  EXPECT_EQ(GameObject::FindByName("Engine"), engineGO);
  EXPECT_EQ(engineGO->scene(), &world.persistentScene());
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
  auto* early = GameObject::FindByName("Early")->GetComponent<FindsNeighbour>();
  EXPECT_EQ(early->found, GameObject::FindByName("Later"));
}

TEST_F(SceneLoading, APersistentRootMadeWhileBuildingWakesOnceAndSurvives) {
  world.LoadScene("Splash");
  world.EndFrame();
  GameObject* root = GameObject::FindByName("engineGO");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->activeInHierarchy());
  // Moving to the persistent scene during the build must neither skip the wake-up nor repeat it.
  EXPECT_EQ(Marker::awoken, 1);
  world.LoadScene("01MainMenu");
  world.EndFrame();
  EXPECT_EQ(GameObject::FindByName("engineGO"), root);
  EXPECT_EQ(Marker::destroyed, 0);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

// Tidies a persistent helper when its scene goes.
struct Janitor : Component {
  GameObject* helper = nullptr;
  // Runs while the world is already carrying out destroys, so this one is added to the work in
  // progress.
  void OnDestroy() override { Destroy(helper); }
};

TEST_F(SceneLoading, DestroysQueuedInAReplacedSceneAndFromItsOnDestroyAreSafe) {
  world.LoadScene("01MainMenu");
  world.EndFrame();
  GameObject* helper = world.CreateGameObject("Helper");
  DontDestroyOnLoad(helper);
  GameObject* menu = GameObject::FindByName("Menu");
  menu->AddComponent<Janitor>()->helper = helper;
  GameObject* child = world.CreateGameObject("Child", &menu->transform());
  Destroy(child);  // queued, then its whole scene goes in the same frame
  Destroy(menu);
  // The menu is now due to go twice, by its own Destroy and with its scene, yet its Marker must
  // count one OnDestroy. The helper is in the persistent scene, so only the Janitor's call removes
  // it, and within the same EndFrame.
  world.LoadScene("Level");
  world.EndFrame();
  EXPECT_EQ(GameObject::FindByName("Helper"), nullptr);
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
}

TEST_F(SceneLoading, UnknownScenesAreRefusedWithAMessage) {
  LogCapture log;
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere", LoadSceneMode::Additive), nullptr);
  // One message comes from the direct load and one from the async load.
  EXPECT_EQ(log.Count("Scene 'Nowhere' couldn't be loaded because it has not been registered"), 2u);
  EXPECT_FALSE(world.RegisterScene("Level", nullptr));
  EXPECT_FALSE(world.RegisterScene("Other", nullptr, 5));  // build index taken
}

TEST_F(SceneLoading, AdditiveAsyncLoadHoldsAtNineTenthsUntilAllowed) {
  world.LoadScene("01MainMenu");
  world.EndFrame();
  AsyncOperation* op = SceneManager::LoadSceneAsync("Background", LoadSceneMode::Additive);
  ASSERT_NE(op, nullptr);
  op->allowActivation = false;
  int completions = 0;
  op->OnCompleted([&](AsyncOperation&) { ++completions; });
  EXPECT_EQ(op->progress(), 0.0f);
  // One EndFrame is enough for a load that isn't held, as the single-mode load below shows, so
  // three prove that the operation is waiting for allowActivation. Until then the scene isn't
  // counted as loaded.
  for (int i = 0; i < 3; ++i) world.EndFrame();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 1);

  op->allowActivation = true;
  world.EndFrame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  // The callback was registered before the load finished and runs once, not on each held frame.
  EXPECT_EQ(completions, 1);
  ASSERT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetSceneAt(1)->name(), "Background");
  EXPECT_EQ(SceneManager::GetSceneAt(1)->GetRootObjects().at(0)->name(), "Sky");
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "01MainMenu");  // additive keeps the active scene

  // A single-mode async load replaces both.
  AsyncOperation* single = SceneManager::LoadSceneAsync("Level");
  world.EndFrame();
  EXPECT_TRUE(single->isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  // The two are the Markers on "Menu" and "Sky"; "Level" has none.
  EXPECT_EQ(Marker::destroyed, 2);
}

TEST_F(SceneLoading, UnloadSceneRemovesItsObjects) {
  world.LoadScene("01MainMenu");
  world.EndFrame();
  world.LoadSceneAsync("Background", LoadSceneMode::Additive);
  world.EndFrame();
  // True means the unload was accepted; the objects are gone after EndFrame. The second call
  // returns false because the scene is no longer loaded.
  ASSERT_TRUE(SceneManager::UnloadScene("Background"));
  world.EndFrame();
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(GameObject::FindByName("Sky"), nullptr);
  EXPECT_FALSE(SceneManager::UnloadScene("Background"));
}

// ClassName is the "type" a description asks for, and the names in Fields are its JSON keys.
// Members that are absent or refused keep the defaults given here.
struct Spinner : Component {
  static constexpr const char* ClassName = "Spinner";
  float Speed = 1;
  std::string Label;
  Vector3 Axis{0, 1, 0};
  std::vector<int32_t> Steps;
  template <class V>
  void Fields(V& v) {
    v("Speed", Speed);
    v("Label", Label);
    v("Axis", Axis);
    v("Steps", Steps);
  }
};

TEST(SceneJsonTest, BuildsObjectsComponentsAndTemplatesFromJson) {
  // The type must be registered before the descriptions that name it are built, or it would be
  // reported like "NoSuchThing" below.
  ComponentRegistry::Register<Spinner>();
  World world;
  SceneJson::CreateTemplate(world, nlohmann::json::parse(R"({"name": "Lamp", "tag": "Tower",
      "components": [{"type": "Spinner", "Speed": 4}]})"));
  // Registration succeeds although "Odd" has an unknown type and a mistyped field. Those are
  // reported when the scene is built, so the log capture can start after this call.
  ASSERT_TRUE(world.RegisterSceneJson("Grove", R"({"objects": [
      {"name": "Trunk", "tag": "Trunk", "layer": 11, "position": [0, 2, 0], "rotation": [0, 90, 0],
       "components": [{"type": "Spinner", "Speed": 30, "Label": "bark", "Axis": [1, 0, 0], "Steps": [1, 2]}],
       "children": [{"name": "Ring", "active": false}]},
      {"template": "Lamp", "name": "Lamp A", "position": [1, 0, 0]},
      {"name": "Odd", "components": [{"type": "NoSuchThing"}, {"type": "Spinner", "Speed": "fast"}]}]})"));
  LogCapture log;
  world.LoadScene("Grove");
  world.EndFrame();
  EXPECT_TRUE(log.Has("Unknown component type 'NoSuchThing' on 'Odd'"));
  EXPECT_TRUE(log.Has("Spinner on 'Odd': field Speed has the wrong type"));

  GameObject* trunk = GameObject::FindByName("Trunk");
  ASSERT_NE(trunk, nullptr);
  EXPECT_TRUE(trunk->CompareTag("Trunk"));
  EXPECT_EQ(trunk->layer(), 11);
  // A turn of 90 degrees about Y takes forward from +Z to +X.
  EXPECT_NEAR(glm::distance(trunk->transform().forward(), Vector3(1, 0, 0)), 0, 1e-5);
  auto* s = trunk->GetComponent<Spinner>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Speed, 30);
  EXPECT_EQ(s->Label, "bark");
  EXPECT_EQ(s->Axis, Vector3(1, 0, 0));
  EXPECT_EQ(s->Steps, (std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(trunk->Find("Ring")->activeSelf());
  GameObject* lamp = GameObject::FindByName("Lamp A");
  ASSERT_NE(lamp, nullptr);
  // The scene entry sets only name and position, so Speed 4 comes from the template.
  EXPECT_EQ(lamp->GetComponent<Spinner>()->Speed, 4);
  EXPECT_EQ(lamp->transform().position(), Vector3(1, 0, 0));
  // "fast" was refused, so the component is still there with its default Speed of 1.
  EXPECT_EQ(GameObject::FindByName("Odd")->GetComponent<Spinner>()->Speed, 1);

  // Describe writes what CreateObject reads.
  const nlohmann::json described = SceneJson::Describe(*trunk);
  GameObject* again = SceneJson::CreateObject(world, world.activeScene(), nullptr, described);
  auto* s2 = again->GetComponent<Spinner>();
  EXPECT_EQ(s2->Label, "bark");
  EXPECT_EQ(s2->Steps, s->Steps);
  EXPECT_NEAR(glm::distance(again->transform().position(), trunk->transform().position()), 0, 1e-6);
  EXPECT_EQ(again->Find("Ring")->activeSelf(), false);
}

TEST(SceneJsonTest, MalformedDescriptionsAreReportedNotFatal) {
  World world;
  LogCapture log;
  EXPECT_FALSE(world.RegisterSceneJson("Broken", "{ not json"));
  EXPECT_TRUE(log.Has("Scene 'Broken': the description is not valid JSON"));
  // Refused when nested deeper than the other readers of outside JSON allow.
  const auto nested = [](size_t depth) { return "{\"objects\": " + std::string(depth, '[') + std::string(depth, ']') + "}"; };
  // The helper puts its lists inside one object, so nested(2) gives {"objects": [[]]}, three
  // levels deep. Half the limit therefore passes with room to spare.
  EXPECT_TRUE(world.RegisterSceneJson("Deep", nested(kJsonMaxDepth / 2)));
  EXPECT_FALSE(world.RegisterSceneJson("TooDeep", nested(100000)));
  EXPECT_TRUE(log.Has("Scene 'TooDeep': the description is nested deeper than 200 levels"));
  EXPECT_FALSE(world.IsRegistered("TooDeep"));
  // This is valid JSON of the wrong shape, so registering it succeeds and the problem is reported
  // on loading. The scene still becomes the active one.
  ASSERT_TRUE(world.RegisterSceneJson("NoList", R"({"things": []})"));
  world.LoadScene("NoList");
  world.EndFrame();
  EXPECT_TRUE(log.Has("Scene 'NoList': the description has no \"objects\" list"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "NoList");
}

}  // namespace
}  // namespace engine
