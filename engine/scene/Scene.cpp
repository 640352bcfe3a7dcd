/*
 * Forwards the static scene calls to the current world, which holds the scene registry and the
 * loaded scenes, so nothing is kept here between calls. Registering, loading and unloading go
 * through Current(), which logs when there is no world; the queries and SetActiveScene ask
 * World::Current() directly and answer false, -1, 0 or null without a log. Loading by build index
 * first turns the index into a registered name and then takes the same route as loading by name.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
// The log does not stop the call: null still comes back, so a caller has to test the result before
// using it.
World* Current() {
  World* w = World::Current();
  if (!w) {
    LogError("SceneManager: there is no world");
  }
  return w;
}
}  // namespace

GameObject* Scene::CreateGameObject(std::string name) {
  return world_->CreateGameObjectIn(*this, std::move(name));
}

// A callback given after completion runs inside this call, before it returns; an earlier one waits
// in the list. An empty function is dropped here because calling one would throw.
void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (!callback) {
    return;
  }
  if (done_) {
    callback(*this);
  } else {
    completed_.push_back(std::move(callback));
  }
}

bool SceneManager::Register(std::string name, SceneBuilder builder, int buildIndex) {
  World* w = Current();
  return w && w->RegisterScene(std::move(name), std::move(builder), buildIndex);
}

bool SceneManager::RegisterJson(std::string name, const std::string& jsonText, int buildIndex) {
  World* w = Current();
  return w && w->RegisterSceneJson(std::move(name), jsonText, buildIndex);
}

bool SceneManager::IsRegistered(std::string_view name) {
  World* w = World::Current();
  return w && w->IsRegistered(name);
}

int SceneManager::BuildIndexOf(std::string_view name) {
  World* w = World::Current();
  return w ? w->BuildIndexOf(name) : -1;
}

bool SceneManager::LoadScene(std::string_view name) {
  World* w = Current();
  return w && w->LoadScene(name);
}

bool SceneManager::LoadScene(int buildIndex) {
  World* w = Current();
  if (!w) {
    return false;
  }
  // Resolving the index here lets the log give the number that was asked for, which the load by
  // name never sees.
  const std::string* name = w->SceneNameOf(buildIndex);
  if (!name) {
    LogError("Scene with build index " + std::to_string(buildIndex) +
             " couldn't be loaded because it has not been registered");
    return false;
  }
  return w->LoadScene(*name);
}

AsyncOperation* SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  World* w = Current();
  return w ? w->LoadSceneAsync(name, mode) : nullptr;
}

AsyncOperation* SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  World* w = Current();
  if (!w) {
    return nullptr;
  }
  const std::string* name = w->SceneNameOf(buildIndex);
  if (!name) {
    LogError("Scene with build index " + std::to_string(buildIndex) +
             " couldn't be loaded because it has not been registered");
    return nullptr;
  }
  return w->LoadSceneAsync(*name, mode);
}

bool SceneManager::UnloadScene(std::string_view name) {
  World* w = Current();
  return w && w->UnloadScene(name);
}

int SceneManager::sceneCount() {
  World* w = World::Current();
  return w ? w->sceneCount() : 0;
}

Scene* SceneManager::GetSceneAt(int index) {
  World* w = World::Current();
  return w ? w->GetSceneAt(index) : nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  World* w = World::Current();
  return w ? w->GetSceneByName(name) : nullptr;
}

Scene* SceneManager::GetActiveScene() {
  World* w = World::Current();
  return w ? w->activeScene() : nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  World* w = World::Current();
  return w && w->SetActiveScene(scene);
}

// GetActiveScene is null without a world as well as without an active scene, so one test covers
// both cases.
int SceneManager::activeSceneBuildIndex() {
  Scene* s = GetActiveScene();
  return s ? s->buildIndex() : -1;
}

}  // namespace engine
