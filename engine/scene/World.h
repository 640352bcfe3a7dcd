#pragma once
// The world: every object, the loaded scenes, the persistent root, templates, the
// routine scheduler and the clock. One world is current at a time (the game's, or a
// test's); GameObject::Create, Destroy, Instantiate, SceneManager and Time read it.
//
// The frame loop calls the phase functions in this order each frame:
//   RunStarts, { FixedUpdate steps }, RunStarts, RunUpdate, routines.ResumeAfterUpdate,
//   RunLateUpdate, (render), routines.ResumeEndOfFrame, EndFrame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameClock.h"

namespace engine {

class World {
 public:
  // Becomes the current world (and its clock the current clock) when none is.
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();
  void MakeCurrent();

  FrameClock& clock() { return clock_; }
  const FrameClock& clock() const { return clock_; }
  RoutineScheduler& routines() { return routines_; }

  // ---- objects ----
  // In the active scene (or the scene being built), under `parent` when given.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  GameObject* CreateGameObjectIn(Scene& scene, std::string name);
  // A template root: kept under an inactive holder outside every scene, so it and its
  // components never run; survives scene changes. Instantiate copies of it.
  GameObject* CreateTemplate(std::string name);
  GameObject* FindTemplate(std::string_view name) const;
  GameObject* Instantiate(const GameObject& source, Transform* parent);
  GameObject* Instantiate(const GameObject& source, const Vector3& position, const Quaternion& rotation,
                          Transform* parent);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);
  GameObject* FindByName(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  size_t objectCount() const { return objects_.size(); }

  // ---- scenes ----
  bool RegisterScene(std::string name, SceneBuilder builder, int buildIndex = -1);
  bool RegisterSceneJson(std::string name, const std::string& jsonText, int buildIndex = -1);
  bool IsRegistered(std::string_view name) const;
  int BuildIndexOf(std::string_view name) const;
  const std::string* SceneNameOf(int buildIndex) const;
  bool LoadScene(std::string_view name);
  AsyncOperation* LoadSceneAsync(std::string_view name, LoadSceneMode mode);
  bool UnloadScene(std::string_view name);
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  Scene* GetSceneAt(int index) const;
  Scene* GetSceneByName(std::string_view name) const;
  Scene* activeScene() const { return activeScene_; }
  bool SetActiveScene(Scene* scene);
  Scene& persistentScene() { return *persistent_; }

  // ---- frame phases ----
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  // Deferred destroys, then pending scene loads and activations.
  void EndFrame();
  void SendApplicationFocus(bool hasFocus);
  void SendApplicationPause(bool paused);

  // Internal: lifecycle plumbing used by GameObject and Component.
  void RegisterComponent(Component& component);
  void SyncComponent(Component& component);
  // Re-derives whether the component runs in each frame phase (after its started,
  // enabled or skipped-phase state changed).
  void SyncRunBits(Component& component);
  void RefreshActivation(GameObject& object);
  void Reparent(GameObject& object, Transform* parent, bool worldPositionStays);
  void SetRootSiblingIndex(GameObject& object, int index);

 private:
  struct SceneEntry {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };
  struct PendingLoad {
    size_t entry;  // index in the registry
    LoadSceneMode mode;
    AsyncOperation* op;  // null for LoadScene
  };

  GameObject* NewObject(std::string name);
  Scene& EnsureActiveScene();
  Scene* CreationScene();
  void Attach(GameObject& object, Scene* scene, Transform* parent);
  void SetSceneTree(GameObject& object, Scene* scene);
  void NotifyTree(GameObject& object);
  void SetActiveFlags(GameObject& object, bool parentActive);
  GameObject* CloneTree(const GameObject& source, CloneContext& context, bool isRoot);
  GameObject* InstantiateImpl(const GameObject& source, Transform* parent, const Vector3* position,
                              const Quaternion* rotation);
  void ProcessDestroys();
  void DestroyTreeNow(GameObject& object);
  void MarkDying(GameObject& object);
  void DisableTree(GameObject& object);
  void DestroyCallbacksTree(GameObject& object);
  void Detach(GameObject& object);
  void DeleteTree(GameObject& object);
  void ForgetComponent(Component& component);
  void DestroyComponentNow(Component& component);
  void CompactUpdateList();
  template <int Phase>
  void RunPhase();
  void ProcessLoads();
  void BuildScene(size_t entryIndex, LoadSceneMode mode);
  void UnloadSceneNow(Scene& scene);
  const SceneEntry* FindEntry(std::string_view name) const;
  static bool SuspendedFor(const GameObject& object);
  GameObject* FindInTree(GameObject& object, std::string_view key, bool byTag) const;

  FrameClock clock_;
  RoutineScheduler routines_{clock_};
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> updateList_;  // creation order; null entries removed at end of frame
  // Per phase (fixed update, update, late update), one bit per updateList_ slot: set
  // while that component is started, enabled and active, and its class runs the phase.
  // The phase loops scan these words, so pooled inactive objects cost nothing.
  std::vector<uint64_t> runBits_[3];
  std::vector<Component*> startQueue_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes, load order
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> templates_;
  GameObject* templateHolder_ = nullptr;
  Scene* activeScene_ = nullptr;
  Scene* buildingScene_ = nullptr;
  std::vector<SceneEntry> registry_;
  std::vector<PendingLoad> pendingLoads_;
  std::vector<std::string> pendingUnloads_;
  std::vector<std::unique_ptr<AsyncOperation>> operations_;
  bool updateListDirty_ = false;
  bool tearingDown_ = false;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (const auto& object : objects_) {
    if (!object->attached_ || object->scene_ == templates_.get()) {
      continue;
    }
    if (!includeInactive && !object->activeInHierarchy_) {
      continue;
    }
    if (T* t = object->GetComponent<T>()) {
      return t;
    }
  }
  return nullptr;
}

}  // namespace engine
