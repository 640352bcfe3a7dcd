/*
 * Gives scene objects their public operations and hands the work that affects the hierarchy or
 * lifetimes to the World. An existing object uses its own world, while creating a root object or
 * searching by name or tag uses the current one.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
// The name passed in only labels the error, so the log shows which call failed.
World* CurrentWorld(const char* what) {
  World* w = World::Current();
  if (!w) {
    LogError(std::string(what) + ": there is no world");
  }
  return w;
}
}  // namespace

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

// A parent decides the world, so the child joins it even when another world is current.
GameObject* GameObject::Create(std::string name, Transform* parent) {
  World* w = parent ? &parent->gameObject().world() : CurrentWorld("GameObject::Create");
  return w ? w->CreateGameObject(std::move(name), parent) : nullptr;
}

// Without a world this returns null quietly, unlike Create, which logs an error.
GameObject* GameObject::FindByName(std::string_view name) {
  World* w = World::Current();
  return w ? w->FindByName(name) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  World* w = World::Current();
  return w ? w->FindWithTag(tag) : nullptr;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) {
    return;
  }
  // Changed before the refresh, so that the world works from the new value.
  activeSelf_ = value;
  world_->RefreshActivation(*this);
}

GameObject* GameObject::parent() const {
  return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  world_->Reparent(*this, parent ? &parent->transform_ : nullptr, worldPositionStays);
}

GameObject* GameObject::GetChild(int index) const {
  Transform* t = transform_.GetChild(index);
  return t ? &t->gameObject() : nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
  Transform* t = transform_.Find(path);
  return t ? &t->gameObject() : nullptr;
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
  if (!component) {
    return nullptr;
  }
  Component* raw = component.get();
  // The owner link and the list entry come before the world calls, since syncing may run hooks
  // that use gameObject() or look the component up. The object keeps ownership; the returned
  // pointer is only borrowed.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  ++componentsVersion_;
  ++componentChanges_;
  world_->RegisterComponent(*raw);
  world_->SyncComponent(*raw);
  return raw;
}

void Destroy(GameObject* object) {
  if (object) {
    object->world().Destroy(object);
  }
}

// Null is ignored, but the component must be attached, because its world is reached through its
// object.
void Destroy(Component* component) {
  if (component) {
    component->world().Destroy(component);
  }
}

// The copy is made in the source's world, whichever world is current.
GameObject* Instantiate(const GameObject& source, Transform* parent) {
  return source.world().Instantiate(source, parent);
}

GameObject* Instantiate(const GameObject& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return source.world().Instantiate(source, position, rotation, parent);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object) {
    object->world().DontDestroyOnLoad(object);
  }
}

}  // namespace engine
