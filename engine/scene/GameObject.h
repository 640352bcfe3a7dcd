#pragma once
// An object in a scene: name, tag, layer, activation, a Transform and components.
// Objects are owned by their World; create them with GameObject::Create (or
// Scene::CreateGameObject, or Instantiate) and end them with Destroy, which takes
// effect at the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;
class World;

class GameObject {
 public:
  // A new active object in the current world's active scene, optionally under a parent
  // (local values kept at identity under it).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // First active object with this name / tag in the loaded scenes (and the persistent root).
  static GameObject* FindByName(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);

  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // Activation: OnEnable/OnDisable reach every component whose state changes, down the tree.
  void SetActive(bool value);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  World& world() const { return *world_; }
  bool destroyPending() const { return destroyQueued_; }

  // Hierarchy shortcuts over the Transform.
  GameObject* parent() const;
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int childCount() const { return transform_.childCount(); }
  GameObject* GetChild(int index) const;
  // Descendant by name or "a/b" path (inactive ones too).
  GameObject* Find(std::string_view path) const;

  // ---- components ----
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Moves whenever a component is added to or removed from this object, so lists kept
  // of some of its components know when to look again.
  uint32_t componentsVersion() const { return componentsVersion_; }
  // Moves whenever a component is added to or removed from any object.
  static uint64_t ComponentChanges() { return componentChanges_; }

  // Takes an already made component (registry factories, Clone). Returns it.
  Component* AddComponentInstance(std::unique_ptr<Component> component);

 private:
  friend class World;
  friend class Transform;
  GameObject(World& world, std::string name);

  World* world_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
  bool attached_ = false;  // placed in a scene and hierarchy (creation finished)
  int32_t worldIndex_ = -1;
  int32_t destroyIndex_ = -1;
  uint32_t componentsVersion_ = 1;
  static inline uint64_t componentChanges_ = 1;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Ends an object (with its children) or a component at the end of the frame:
// OnDisable, then OnDestroy, then the memory goes. Null is ignored.
void Destroy(GameObject* object);
void Destroy(Component* component);
// An independent deep copy of `source` (any object tree; typically an inactive
// template) under `parent`, or at the root of the active scene. The copy keeps the
// source's local position, rotation and scale and each object's activeSelf; its root
// is named after the source with "(Clone)" appended. Its components wake (Awake,
// OnEnable) once the whole copy is in place.
GameObject* Instantiate(const GameObject& source, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// Copies the component's object and returns the matching component of the copy.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr);
// Moves a root object to the persistent root that survives scene changes.
void DontDestroyOnLoad(GameObject* object);

// ---------------------------------------------------------------- templates

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  if constexpr (CopyClone<T>) {
    raw->cloner_ = &Component::CopyAs<T>;
  }
  AddComponentInstance(std::move(owned));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      return t;
    }
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
    }
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) {
    return nullptr;
  }
  if (T* t = GetComponent<T>()) {
    return t;
  }
  for (Transform* child : transform_.children()) {
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
      return t;
    }
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) {
    return;
  }
  GetComponents<T>(out);
  for (Transform* child : transform_.children()) {
    child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* go = this; go; go = go->parent()) {
    if (!includeInactive && !go->activeInHierarchy_) {
      continue;
    }
    if (T* t = go->GetComponent<T>()) {
      return t;
    }
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

template <class T>
T* Instantiate(const T& component, Transform* parent) {
  const GameObject& source = component.gameObject();
  GameObject* copy = Instantiate(source, parent);
  if (!copy) {
    return nullptr;
  }
  const auto& from = source.components();
  const auto& to = copy->components();
  for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
    if (from[i].get() == &component) {
      return dynamic_cast<T*>(to[i].get());
    }
  }
  return copy->GetComponent<T>();
}

}  // namespace engine
