#pragma once
// Scenes by name and build index, and the scene manager facade.
//
// A scene is registered once with a builder (a function that fills it) or a JSON
// description; build indices follow registration order unless given. LoadScene
// replaces every loaded scene at the end of the frame; LoadSceneAsync loads a scene
// alone or additively, reporting progress 0.9 while its activation is held
// (allowActivation false) and 1 with isDone once it is in. Objects under the
// persistent root (DontDestroyOnLoad) survive every replacement.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  Scene(World& world, std::string name, int buildIndex)
      : world_(&world), name_(std::move(name)), buildIndex_(buildIndex) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  World& world() const { return *world_; }

  // A new active root object in this scene.
  GameObject* CreateGameObject(std::string name = "GameObject");
  const std::vector<GameObject*>& GetRootObjects() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class World;
  World* world_;
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  bool unloading_ = false;
  bool building_ = false;
  std::vector<GameObject*> roots_;
};

// Progress of an asynchronous scene load.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowActivation = true;
  const std::string& sceneName() const { return sceneName_; }
  // Called once when the scene is in (at once if it already is).
  void OnCompleted(std::function<void(AsyncOperation&)> callback);

  // Routines can `co_await WaitUntil{[op]{ return op->isDone(); }}`.
 private:
  std::vector<std::function<void(AsyncOperation&)>> completed_;
  friend class World;
  std::string sceneName_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// Static access to the current world's scenes, in the shape game code expects.
struct SceneManager {
  // Registers a scene. buildIndex -1 takes the next free index. False if the name is taken.
  static bool Register(std::string name, SceneBuilder builder, int buildIndex = -1);
  static bool RegisterJson(std::string name, const std::string& jsonText, int buildIndex = -1);
  static bool IsRegistered(std::string_view name);
  static int BuildIndexOf(std::string_view name);  // -1 when unknown

  // Replace every loaded scene with this one at the end of the frame. False if unknown.
  static bool LoadScene(std::string_view name);
  static bool LoadScene(int buildIndex);
  // Null if the scene is unknown. The operation lives as long as the world.
  static AsyncOperation* LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static AsyncOperation* LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static bool UnloadScene(std::string_view name);

  static int sceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* GetSceneByName(std::string_view name);
  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  // Build index of the active scene, -1 when none.
  static int activeSceneBuildIndex();
};

}  // namespace engine
