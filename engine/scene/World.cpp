/*
 * Runs the life of scene objects from creation to deletion. New and cloned objects are linked into
 * a scene or under a parent, then RefreshActivation works out their active flags and SyncComponent
 * turns flag changes into Awake, OnEnable and OnDisable calls. Enabled components pass through
 * startQueue_ once, and from then on the bits in runBits_ decide which slots of updateList_ each
 * frame phase calls. Destroy and scene requests are only queued; EndFrame carries them out, so
 * pointers held during the phases stay usable until then. Callbacks may re-enter nearly any of
 * this, which is why flags are set before calls and loops walk by index or over copies.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <bit>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneJson.h"

namespace engine {
namespace {
World* g_world = nullptr;

template <class T>
void EraseValue(std::vector<T*>& list, const T* value) {
  // Erases the first match and keeps the order of the rest, which matters because these lists hold
  // sibling and root order. A value that is absent is ignored.
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) {
    list.erase(it);
  }
}
}  // namespace

// ---------------------------------------------------------------- life

World::World() {
  // The persistent and template scenes are kept out of scenes_, so a Single load, a lookup by name
  // and sceneCount() all pass them by.
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
  persistent_->loaded_ = true;
  templates_ = std::make_unique<Scene>(*this, "Templates", -1);
  templates_->loaded_ = true;
  templateHolder_ = NewObject("Templates");
  // Set before anything is attached under the holder: SetActiveFlags then gives every template an
  // inactive parent, and SyncComponent never reaches Awake for it.
  templateHolder_->activeSelf_ = false;
  Attach(*templateHolder_, templates_.get(), nullptr);
  EnsureActiveScene();
  if (!g_world) {
    MakeCurrent();
  }
}

World::~World() {
  // From here Destroy and SyncComponent return at once, so callbacks can't free an object and the
  // raw pointers gathered in roots stay valid until objects_.clear().
  tearingDown_ = true;
  routines_.StopEverything();
  routines_.Sweep();
  // Every live component hears OnDisable, then OnDestroy, as on quitting.
  std::vector<GameObject*> roots;
  for (auto& s : scenes_) {
    roots.insert(roots.end(), s->roots_.begin(), s->roots_.end());
  }
  // Template roots are left out: their components were never woken, so they have no callbacks due.
  roots.insert(roots.end(), persistent_->roots_.begin(), persistent_->roots_.end());
  // Two full passes, so every OnDisable has run across all the roots before the first OnDestroy.
  for (GameObject* r : roots) {
    DisableTree(*r);
  }
  for (GameObject* r : roots) {
    DestroyCallbacksTree(*r);
  }
  // Repeated because the callbacks above may have started new routines.
  routines_.StopEverything();
  routines_.Sweep();
  // The raw component pointers go before the objects that own the components are freed.
  updateList_.clear();
  for (auto& bits : runBits_) {
    bits.clear();
  }
  startQueue_.clear();
  objects_.clear();
  // Cleared only after the objects are gone, so their destructors can still reach the current
  // world. Another world that has since become current is left alone.
  if (g_world == this) {
    g_world = nullptr;
    if (FrameClock::Current() == &clock_) {
      FrameClock::SetCurrent(nullptr);
    }
  }
}

World* World::Current() {
  return g_world;
}

void World::MakeCurrent() {
  g_world = this;
  FrameClock::SetCurrent(&clock_);
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(std::string name) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* raw = owned.get();
  // worldIndex_ must always match the object's slot in objects_; DeleteTree relies on it to remove
  // an object without searching.
  raw->worldIndex_ = static_cast<int32_t>(objects_.size());
  objects_.push_back(std::move(owned));
  return raw;
}

// Guarantees a scene to create into. The active scene may be null after the last one was unloaded;
// the earliest loaded scene takes over, or an empty "Untitled" one is made.
Scene& World::EnsureActiveScene() {
  if (!activeScene_) {
    if (scenes_.empty()) {
      auto untitled = std::make_unique<Scene>(*this, "Untitled", -1);
      untitled->loaded_ = true;
      scenes_.push_back(std::move(untitled));
    }
    activeScene_ = scenes_.front().get();
  }
  return *activeScene_;
}

Scene* World::CreationScene() {
  return buildingScene_ ? buildingScene_ : &EnsureActiveScene();
}

// Lifecycle callbacks are held back while a tree is not yet linked in, as during cloning, or while
// its scene is still being built. Whoever ends that state must call RefreshActivation afterwards,
// or the components stay asleep.
bool World::SuspendedFor(const GameObject& object) {
  return !object.attached_ || (object.scene_ && object.scene_->building_);
}

// Links an object that has no parent or root entry yet. With a parent the scene argument is
// ignored and the parent's scene is used, so callers pass null there; without a parent the scene
// must not be null. No callbacks run here; RefreshActivation follows.
void World::Attach(GameObject& object, Scene* scene, Transform* parent) {
  if (parent) {
    object.transform_.parent_ = parent;
    parent->children_.push_back(&object.transform_);
    object.transform_.ParentChanged();
    scene = parent->gameObject().scene_;
  } else {
    scene->roots_.push_back(&object);
  }
  SetSceneTree(object, scene);
}

void World::SetSceneTree(GameObject& object, Scene* scene) {
  object.scene_ = scene;
  object.attached_ = true;
  for (Transform* c : object.transform_.children_) {
    SetSceneTree(c->gameObject(), scene);
  }
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  GameObject* object = NewObject(std::move(name));
  Attach(*object, parent ? nullptr : CreationScene(), parent);
  RefreshActivation(*object);
  return object;
}

GameObject* World::CreateGameObjectIn(Scene& scene, std::string name) {
  GameObject* object = NewObject(std::move(name));
  Attach(*object, &scene, nullptr);
  RefreshActivation(*object);
  return object;
}

GameObject* World::CreateTemplate(std::string name) {
  return CreateGameObject(std::move(name), &templateHolder_->transform_);
}

// Looks only at direct children of the holder, so an object nested inside a template is not found.
// With equal names the earliest in child order wins.
GameObject* World::FindTemplate(std::string_view name) const {
  for (Transform* t : templateHolder_->transform_.children_) {
    if (t->gameObject().name() == name) {
      return &t->gameObject();
    }
  }
  return nullptr;
}

void World::RegisterComponent(Component& component) {
  const size_t index = updateList_.size();
  component.updateIndex_ = static_cast<int32_t>(index);
  updateList_.push_back(&component);
  for (auto& bits : runBits_) {
    // The list grows by one slot at a time, so one more word is enough: slot 63 still fits in word
    // 0, slot 64 needs word 1.
    if (bits.size() <= index / 64) {
      bits.push_back(0);
    }
    bits[index / 64] &= ~(uint64_t{1} << (index % 64));
  }
}

void World::SyncRunBits(Component& c) {
  const size_t index = static_cast<size_t>(c.updateIndex_);
  // A component that isn't registered, or whose slot now holds something else, must not touch
  // another component's bit.
  if (c.updateIndex_ < 0 || index >= updateList_.size() || updateList_[index] != &c) {
    return;
  }
  // enabledNotified_ is true only between OnEnable and OnDisable, so it covers both the enabled
  // flag and the active hierarchy.
  const bool runs = c.started_ && c.enabledNotified_;
  const uint64_t bit = uint64_t{1} << (index % 64);
  // The order here ties each phase to its runBits_ index and must match RunPhase: 0 fixed update,
  // 1 update, 2 late update.
  const uint8_t phases[3] = {Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate};
  for (size_t p = 0; p < 3; ++p) {
    uint64_t& word = runBits_[p][index / 64];
    if (runs && !(c.skipPhases_ & phases[p])) {
      word |= bit;
    } else {
      word &= ~bit;
    }
  }
}

// ---------------------------------------------------------------- activation

void World::SetActiveFlags(GameObject& object, bool parentActive) {
  object.activeInHierarchy_ = parentActive && object.activeSelf_;
  for (Transform* c : object.transform_.children_) {
    SetActiveFlags(c->gameObject(), object.activeInHierarchy_);
  }
}

// Sets the flags of the whole subtree first and notifies second, so a callback that looks at a
// relative in the subtree sees its final active state. A root counts as having an active parent.
void World::RefreshActivation(GameObject& object) {
  if (!object.attached_) {
    return;
  }
  const Transform* parent = object.transform_.parent_;
  SetActiveFlags(object, parent ? parent->gameObject().activeInHierarchy_ : true);
  NotifyTree(object);
}

void World::NotifyTree(GameObject& object) {
  if (SuspendedFor(object)) {
    return;
  }
  // Callbacks may add components or move children: walk by index and re-check sizes.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    SyncComponent(*object.components_[i]);
  }
  for (size_t i = 0; i < object.transform_.children_.size(); ++i) {
    NotifyTree(object.transform_.children_[i]->gameObject());
  }
}

// Brings one component's callbacks in line with its current state; calling it again with nothing
// changed does nothing. Each condition is read afresh after the previous callback, since Awake or
// OnEnable may disable the component or deactivate its object.
void World::SyncComponent(Component& c) {
  GameObject& go = *c.gameObject_;
  if (SuspendedFor(go) || tearingDown_) {
    return;
  }
  // Awake depends on the object being active, not on enabled_, so a disabled component on an
  // active object still wakes, once.
  if (go.activeInHierarchy_ && !c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  if (go.activeInHierarchy_ && c.enabled_ && !c.enabledNotified_ && c.awoken_) {
    // Set before OnEnable: if that callback disables the component, the nested call sees the flag
    // and sends the matching OnDisable.
    c.enabledNotified_ = true;
    SyncRunBits(c);
    // startQueued_ keeps a component that is toggled several times before RunStarts from being
    // queued twice.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(&c);
    }
    c.OnEnable();
  }
  if (!(go.activeInHierarchy_ && c.enabled_) && c.enabledNotified_) {
    c.enabledNotified_ = false;
    SyncRunBits(c);
    c.OnDisable();
  }
  // Routines end when the object goes inactive; merely disabling the component leaves them
  // running.
  if (!go.activeInHierarchy_ && c.routineCount_ > 0) {
    routines_.StopAll(&c);
  }
}

// ---------------------------------------------------------------- hierarchy

void World::Reparent(GameObject& object, Transform* parent, bool worldPositionStays) {
  Transform& t = object.transform_;
  if (t.parent_ == parent) {
    return;
  }
  if (&object == templateHolder_) {
    return;
  }
  // A cycle in the tree would make the recursive walks here endless.
  if (parent && parent->IsChildOf(t)) {
    LogError("Can't make '" + object.name() + "' a child of its own descendant '" +
             parent->gameObject().name() + "'");
    return;
  }
  Vector3 position{}, scale{};
  Quaternion rotation{};
  // The world values have to be read while the old parent is still linked, since they depend on
  // it.
  if (worldPositionStays) {
    position = t.position();
    rotation = t.rotation();
    scale = t.lossyScale();
  }
  Scene* scene = object.scene_;
  if (t.parent_) {
    EraseValue(t.parent_->children_, &t);
  } else if (scene) {
    EraseValue(scene->roots_, &object);
  }
  t.parent_ = parent;
  t.ParentChanged();
  if (parent) {
    parent->children_.push_back(&t);
    scene = parent->gameObject().scene_;
  } else {
    // A root keeps the scene it was already in; only an object that had none gets the creation
    // scene.
    if (!scene) {
      scene = CreationScene();
    }
    scene->roots_.push_back(&object);
  }
  if (scene != object.scene_ || !object.attached_) {
    SetSceneTree(object, scene);
  }
  if (worldPositionStays) {
    t.SetPosition(position);
    t.SetRotation(rotation);
    const Vector3 parentScale = parent ? parent->lossyScale() : Vector3(1, 1, 1);
    // Divides the parent's scale out per axis: world scale 6 under a parent of scale 2 gives a
    // local scale of 3. A zero parent axis can't be divided by, so the world value is stored as it
    // is.
    t.localScale_ = Vector3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                            parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                            parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
    t.Changed();
  }
  RefreshActivation(object);
}

void World::SetRootSiblingIndex(GameObject& object, int index) {
  if (!object.scene_) {
    return;
  }
  auto& roots = object.scene_->roots_;
  auto it = std::find(roots.begin(), roots.end(), &object);
  if (it == roots.end()) {
    return;
  }
  roots.erase(it);
  // Clamped after the erase, so the limit is the count of the other roots. With three roots, index
  // 5 becomes 2, the last place, and a negative index becomes 0.
  const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(roots.size())));
  roots.insert(roots.begin() + static_cast<std::ptrdiff_t>(at), &object);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) {
    return;
  }
  if (object->transform_.parent_) {
    LogWarning("DontDestroyOnLoad only works for root objects: '" + object->name() + "'");
    return;
  }
  // Already outside the reach of scene unloading, so nothing has to move.
  if (object->scene_ == persistent_.get() || object->scene_ == templates_.get()) {
    return;
  }
  if (object->scene_) {
    EraseValue(object->scene_->roots_, object);
  }
  persistent_->roots_.push_back(object);
  SetSceneTree(*object, persistent_.get());
  // Out of a scene still being built: it wakes now rather than with that scene.
  RefreshActivation(*object);
}

// Depth-first search that tests a parent before its children. An inactive object ends the search
// of its whole subtree, as nothing below it can be active.
GameObject* World::FindInTree(GameObject& object, std::string_view key, bool byTag) const {
  if (!object.activeInHierarchy_) {
    return nullptr;
  }
  if ((byTag ? object.tag_ : object.name_) == key) {
    return &object;
  }
  for (Transform* c : object.transform_.children_) {
    if (GameObject* found = FindInTree(c->gameObject(), key, byTag)) {
      return found;
    }
  }
  return nullptr;
}

// Searches loaded scenes in load order, then the persistent one; templates are never returned. Of
// several active matches the first in that order wins.
GameObject* World::FindByName(std::string_view name) const {
  for (const auto& s : scenes_) {
    for (GameObject* r : s->roots_) {
      if (GameObject* found = FindInTree(*r, name, false)) {
        return found;
      }
    }
  }
  for (GameObject* r : persistent_->roots_) {
    if (GameObject* found = FindInTree(*r, name, false)) {
      return found;
    }
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& s : scenes_) {
    for (GameObject* r : s->roots_) {
      if (GameObject* found = FindInTree(*r, tag, true)) {
        return found;
      }
    }
  }
  for (GameObject* r : persistent_->roots_) {
    if (GameObject* found = FindInTree(*r, tag, true)) {
      return found;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- instantiate

GameObject* World::CloneTree(const GameObject& source, CloneContext& context, bool isRoot) {
  GameObject* copy = NewObject(isRoot ? source.name_ + "(Clone)" : source.name_);
  copy->tag_ = source.tag_;
  copy->layer_ = source.layer_;
  copy->activeSelf_ = source.activeSelf_;
  copy->transform_.localPosition_ = source.transform_.localPosition_;
  copy->transform_.localRotation_ = source.transform_.localRotation_;
  copy->transform_.localScale_ = source.transform_.localScale_;
  copy->transform_.Changed();
  context.objects_[&source] = copy;
  for (const auto& c : source.components_) {
    std::unique_ptr<Component> cloned = c->Clone();
    // One component that can't be copied is skipped with an error; the rest of the object is still
    // cloned.
    if (!cloned) {
      LogError("Instantiate: a component of '" + source.name_ + "' can't be copied");
      continue;
    }
    if (!cloned->cloner_) {
      cloned->cloner_ = c->cloner_;
    }
    context.components_[c.get()] = cloned.get();
    context.copies_.push_back(cloned.get());
    copy->AddComponentInstance(std::move(cloned));
  }
  for (const Transform* child : source.transform_.children_) {
    GameObject* childCopy = CloneTree(child->gameObject(), context, false);
    childCopy->transform_.parent_ = &copy->transform_;
    copy->transform_.children_.push_back(&childCopy->transform_);
    childCopy->transform_.ParentChanged();
  }
  return copy;
}

GameObject* World::InstantiateImpl(const GameObject& source, Transform* parent, const Vector3* position,
                                   const Quaternion* rotation) {
  if (&source == templateHolder_) {
    return nullptr;
  }
  CloneContext context;
  GameObject* root = CloneTree(source, context, true);
  // In copy order, so runs do not depend on where objects happen to live in memory.
  for (Component* copy : context.copies_) {
    copy->RemapReferences(context);
  }
  Attach(*root, parent ? nullptr : CreationScene(), parent);
  // Placed after attaching, so the world position and rotation are resolved against the final
  // parent, and before activation, so Awake already sees them.
  if (position) {
    root->transform_.SetPosition(*position);
  }
  if (rotation) {
    root->transform_.SetRotation(*rotation);
  }
  RefreshActivation(*root);
  return root;
}

GameObject* World::Instantiate(const GameObject& source, Transform* parent) {
  return InstantiateImpl(source, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& source, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
  return InstantiateImpl(source, parent, &position, &rotation);
}

// ---------------------------------------------------------------- destroy

void World::Destroy(GameObject* object) {
  if (!object || object->destroyQueued_ || tearingDown_) {
    return;
  }
  if (object == templateHolder_) {
    return;
  }
  object->destroyQueued_ = true;
  // Remembers the queue slot so that MarkDying can blank it directly if an ancestor is destroyed
  // first.
  object->destroyIndex_ = static_cast<int32_t>(destroyQueue_.size());
  destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyQueued_ || tearingDown_) {
    return;
  }
  component->destroyQueued_ = true;
  componentDestroyQueue_.push_back(component);
}

// Drains both queues, including requests that callbacks add meanwhile. The inner loops re-read the
// size to catch additions to their own queue; the outer loop catches component requests made while
// objects were being destroyed.
void World::ProcessDestroys() {
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    for (size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
      Component* c = componentDestroyQueue_[i];
      if (!c) {
        continue;
      }
      // The slot is emptied before the call, so no pointer to a deleted component stays in the
      // queue.
      componentDestroyQueue_[i] = nullptr;
      DestroyComponentNow(*c);
    }
    componentDestroyQueue_.clear();
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
      GameObject* o = destroyQueue_[i];
      if (!o) {
        continue;
      }
      destroyQueue_[i] = nullptr;
      o->destroyIndex_ = -1;
      DestroyTreeNow(*o);
    }
    destroyQueue_.clear();
  }
  CompactUpdateList();
}

// Makes later Destroy calls on anything in the subtree do nothing, and blanks entries already
// queued for it. If a child and its parent were both queued, the child goes with the parent and
// its own slot is skipped.
void World::MarkDying(GameObject& object) {
  object.destroyQueued_ = true;
  if (object.destroyIndex_ >= 0) {
    destroyQueue_[static_cast<size_t>(object.destroyIndex_)] = nullptr;
    object.destroyIndex_ = -1;
  }
  for (Transform* c : object.transform_.children_) {
    MarkDying(c->gameObject());
  }
}

// Sends OnDisable throughout the subtree without changing activeSelf_ or enabled_. The flag drops
// before the call, so a nested pass can't send it twice.
void World::DisableTree(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.enabledNotified_) {
      c.enabledNotified_ = false;
      SyncRunBits(c);
      c.OnDisable();
    }
  }
  for (size_t i = 0; i < object.transform_.children_.size(); ++i) {
    DisableTree(object.transform_.children_[i]->gameObject());
  }
}

// Only components that were woken hear OnDestroy. Routines are stopped on both sides of it,
// because OnDestroy itself may start one.
void World::DestroyCallbacksTree(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    routines_.StopAll(&c);
    if (c.awoken_) {
      c.awoken_ = false;
      c.OnDestroy();
    }
    routines_.StopAll(&c);
  }
  for (size_t i = 0; i < object.transform_.children_.size(); ++i) {
    DestroyCallbacksTree(object.transform_.children_[i]->gameObject());
  }
}

void World::Detach(GameObject& object) {
  Transform& t = object.transform_;
  if (t.parent_) {
    EraseValue(t.parent_->children_, &t);
    t.parent_ = nullptr;
    t.ParentChanged();
  } else if (object.scene_) {
    EraseValue(object.scene_->roots_, &object);
  }
}

// The order matters: everything in the subtree hears OnDisable, then OnDestroy, while the tree is
// still linked and in memory. Stopped routines are swept before the components they belong to are
// freed, and the memory goes last.
void World::DestroyTreeNow(GameObject& object) {
  MarkDying(object);
  DisableTree(object);
  DestroyCallbacksTree(object);
  object.activeInHierarchy_ = false;
  routines_.Sweep();
  Detach(object);
  DeleteTree(object);
}

// Clears the raw pointers the world's lists hold to a component about to be freed. Slots are set
// to null rather than erased, so the indices of other components and of running loops stay right;
// CompactUpdateList closes the gaps later.
void World::ForgetComponent(Component& c) {
  if (c.updateIndex_ >= 0 && static_cast<size_t>(c.updateIndex_) < updateList_.size() &&
      updateList_[static_cast<size_t>(c.updateIndex_)] == &c) {
    const size_t index = static_cast<size_t>(c.updateIndex_);
    for (auto& bits : runBits_) {
      bits[index / 64] &= ~(uint64_t{1} << (index % 64));
    }
    updateList_[index] = nullptr;
    updateListDirty_ = true;
  }
  if (c.startQueued_) {
    std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
  }
  if (c.destroyQueued_) {
    std::replace(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), &c,
                 static_cast<Component*>(nullptr));
  }
}

void World::DeleteTree(GameObject& object) {
  // Children go first, taken from the back so that no remaining entries have to shift.
  while (!object.transform_.children_.empty()) {
    GameObject& child = object.transform_.children_.back()->gameObject();
    object.transform_.children_.pop_back();
    child.transform_.parent_ = nullptr;
    child.transform_.ParentChanged();
    DeleteTree(child);
  }
  for (auto& c : object.components_) {
    ForgetComponent(*c);
  }
  // Read only after the children are gone, as their removal may have moved this object to another
  // slot.
  const size_t index = static_cast<size_t>(object.worldIndex_);
  std::unique_ptr<GameObject> dying = std::move(objects_[index]);
  // The last object fills the gap, so deletion doesn't shift the list. With five objects, removing
  // slot 1 moves the one in slot 4 there and updates its worldIndex_. For the last slot itself
  // this must be skipped: its pointer has already been moved out and is null.
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->worldIndex_ = static_cast<int32_t>(index);
  }
  objects_.pop_back();
  // Destruction waits until objects_ is consistent again, in case a destructor uses the world.
  dying.reset();
}

// Ends a single component and leaves its object alive, with the same callback order as for a whole
// tree. The reference is dead once the erase below has run.
void World::DestroyComponentNow(Component& c) {
  GameObject& go = *c.gameObject_;
  if (c.enabledNotified_) {
    c.enabledNotified_ = false;
    SyncRunBits(c);
    c.OnDisable();
  }
  routines_.StopAll(&c);
  if (c.awoken_) {
    c.awoken_ = false;
    c.OnDestroy();
  }
  routines_.StopAll(&c);
  routines_.Sweep();
  ForgetComponent(c);
  auto it = std::find_if(go.components_.begin(), go.components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it != go.components_.end()) {
    go.components_.erase(it);
    ++go.componentsVersion_;
    ++GameObject::componentChanges_;
  }
}

// Closes the gaps left by ForgetComponent while keeping creation order: A, null, B becomes A, B,
// and B's updateIndex_ goes from 2 to 1. Must not run during a phase loop, which relies on fixed
// slots.
void World::CompactUpdateList() {
  if (!updateListDirty_) {
    return;
  }
  updateListDirty_ = false;
  size_t keep = 0;
  for (size_t i = 0; i < updateList_.size(); ++i) {
    if (Component* c = updateList_[i]) {
      c->updateIndex_ = static_cast<int32_t>(keep);
      updateList_[keep++] = c;
    }
  }
  updateList_.resize(keep);
  for (auto& bits : runBits_) {
    // Rounds up to whole words: 64 components need one, 65 need two. Every bit is cleared and
    // derived again, because a bit's position follows the slot that has just changed.
    bits.resize((keep + 63) / 64);
    std::fill(bits.begin(), bits.end(), uint64_t{0});
  }
  for (Component* c : updateList_) {
    SyncRunBits(*c);
  }
}

// ---------------------------------------------------------------- phases

void World::RunStarts() {
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) {
      continue;
    }
    startQueue_[i] = nullptr;
    // Cleared even when Start is skipped below: a component disabled while waiting can then be
    // queued again the next time it is enabled.
    c->startQueued_ = false;
    if (c->started_ || !c->enabledNotified_) {
      continue;
    }
    c->started_ = true;
    // The run bits are set before Start, so that a Start which disables its own component has the
    // last word.
    SyncRunBits(*c);
    c->Start();
  }
  startQueue_.clear();
}

// Visits the slots present when the phase began, in list order, whose bit is set at the
// moment the loop reaches them: the word is re-read after every call, since a callback
// may enable or disable any component (or add new ones past the end).
template <int Phase>
void World::RunPhase() {
  const size_t count = updateList_.size();
  // A reference to the vector, not to its data: components added by a callback may make it
  // reallocate, and bits[w] still reads the current storage.
  const std::vector<uint64_t>& bits = runBits_[Phase];
  for (size_t base = 0; base < count; base += 64) {
    const size_t w = base / 64;
    // Masks off slots added during the phase. With 70 components, the word at base 64 keeps its
    // low 6 bits. A full word is handled apart, since shifting by 64 is undefined.
    const uint64_t inRange = count - base >= 64 ? ~uint64_t{0} : (uint64_t{1} << (count - base)) - 1;
    uint64_t passed = 0;  // slots of this word already reached
    for (;;) {
      const uint64_t pending = bits[w] & inRange & ~passed;
      if (!pending) {
        break;
      }
      const int slot = std::countr_zero(pending);
      // Marks this slot and all lower ones as passed: slot 5 gives 63, bits 0 to 5. A component
      // enabled behind the current position therefore waits for the next run of the phase, while
      // one ahead still gets its call.
      passed = slot == 63 ? ~uint64_t{0} : (uint64_t{2} << slot) - 1;
      Component* c = updateList_[base + static_cast<size_t>(slot)];
      if constexpr (Phase == 0) {
        c->FixedUpdate();
      } else if constexpr (Phase == 1) {
        c->Update();
      } else {
        c->LateUpdate();
      }
    }
  }
}

void World::RunFixedUpdate() {
  RunPhase<0>();
}

void World::RunUpdate() {
  RunPhase<1>();
}

void World::RunLateUpdate() {
  RunPhase<2>();
}

// Destroys requested during the frame finish before scenes change. The second pass handles
// requests made by load and unload callbacks, and closes the updateList_ gaps that unloading left.
void World::EndFrame() {
  ProcessDestroys();
  ProcessLoads();
  ProcessDestroys();
}

// Reaches components that are active and enabled even if they have not started yet. Those
// registered by a callback during the loop are not told.
void World::SendApplicationFocus(bool hasFocus) {
  const size_t count = updateList_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updateList_[i];
    if (c && c->enabledNotified_) {
      c->OnApplicationFocus(hasFocus);
    }
  }
}

void World::SendApplicationPause(bool paused) {
  const size_t count = updateList_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updateList_[i];
    if (c && c->enabledNotified_) {
      c->OnApplicationPause(paused);
    }
  }
}

// ---------------------------------------------------------------- scenes

const World::SceneEntry* World::FindEntry(std::string_view name) const {
  for (const auto& e : registry_) {
    if (e.name == name) {
      return &e;
    }
  }
  return nullptr;
}

bool World::RegisterScene(std::string name, SceneBuilder builder, int buildIndex) {
  if (FindEntry(name)) {
    LogError("Scene '" + name + "' is registered twice");
    return false;
  }
  // A negative index asks for the next one after the highest in use: with 0 and 5 taken the result
  // is 6, and the first scene gets 0. Gaps are not filled.
  if (buildIndex < 0) {
    buildIndex = 0;
    for (const auto& e : registry_) {
      buildIndex = std::max(buildIndex, e.buildIndex + 1);
    }
  } else if (SceneNameOf(buildIndex)) {
    LogError("Scene '" + name + "': build index " + std::to_string(buildIndex) + " is taken");
    return false;
  }
  registry_.push_back(SceneEntry{std::move(name), buildIndex, std::move(builder)});
  return true;
}

bool World::RegisterSceneJson(std::string name, const std::string& jsonText, int buildIndex) {
  std::string why;
  // Parsed once at registration, so malformed text is refused here and not at load time. The
  // builder keeps its own copy of the result and can run for any number of loads.
  std::optional<nlohmann::json> parsed = ParseJson(jsonText, &why);
  if (!parsed) {
    LogError("Scene '" + name + "': the description is " + why);
    return false;
  }
  nlohmann::json description = std::move(*parsed);
  return RegisterScene(
      std::move(name), [description](Scene& scene) { SceneJson::Build(scene, description); }, buildIndex);
}

bool World::IsRegistered(std::string_view name) const {
  return FindEntry(name) != nullptr;
}

int World::BuildIndexOf(std::string_view name) const {
  const SceneEntry* e = FindEntry(name);
  return e ? e->buildIndex : -1;
}

const std::string* World::SceneNameOf(int buildIndex) const {
  for (const auto& e : registry_) {
    if (e.buildIndex == buildIndex) {
      return &e.name;
    }
  }
  return nullptr;
}

// A true result means the request is queued, not that the scene is loaded; ProcessLoads builds it
// at the end of the frame.
bool World::LoadScene(std::string_view name) {
  const SceneEntry* entry = FindEntry(name);
  if (!entry) {
    LogError("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
    return false;
  }
  pendingLoads_.push_back(
      PendingLoad{static_cast<size_t>(entry - registry_.data()), LoadSceneMode::Single, nullptr});
  return true;
}

AsyncOperation* World::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  const SceneEntry* entry = FindEntry(name);
  if (!entry) {
    LogError("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
    return nullptr;
  }
  auto op = std::make_unique<AsyncOperation>();
  op->sceneName_ = entry->name;
  op->mode_ = mode;
  AsyncOperation* raw = op.get();
  // The world owns the operation; the caller gets a plain pointer and must not delete it.
  operations_.push_back(std::move(op));
  pendingLoads_.push_back(PendingLoad{static_cast<size_t>(entry - registry_.data()), mode, raw});
  return raw;
}

bool World::UnloadScene(std::string_view name) {
  if (!GetSceneByName(name)) {
    return false;
  }
  // Kept as an owned string, since the caller's view may not last until the end of the frame. The
  // name is looked up again then, and is ignored if the scene has gone by that time.
  pendingUnloads_.emplace_back(name);
  return true;
}

Scene* World::GetSceneAt(int index) const {
  if (index < 0 || index >= sceneCount()) {
    return nullptr;
  }
  return scenes_[static_cast<size_t>(index)].get();
}

Scene* World::GetSceneByName(std::string_view name) const {
  for (const auto& s : scenes_) {
    if (s->name_ == name) {
      return s.get();
    }
  }
  return nullptr;
}

// Only compares pointers with the loaded scenes, so null, the persistent scene and one already
// unloaded are all refused without being dereferenced.
bool World::SetActiveScene(Scene* scene) {
  for (const auto& s : scenes_) {
    if (s.get() == scene) {
      activeScene_ = scene;
      return true;
    }
  }
  return false;
}

void World::ProcessLoads() {
  for (size_t u = 0; u < pendingUnloads_.size(); ++u) {
    if (Scene* s = GetSceneByName(pendingUnloads_[u])) {
      UnloadSceneNow(*s);
    }
  }
  pendingUnloads_.clear();

  // Only the requests made before this point; a builder's own requests wait a frame.
  size_t budget = pendingLoads_.size();
  while (budget > 0 && !pendingLoads_.empty()) {
    PendingLoad& front = pendingLoads_.front();
    if (front.op && front.op->progress_ < 0.9f) {
      front.op->progress_ = 0.9f;
    }
    // A held activation holds the loads queued behind it too.
    if (front.op && !front.op->allowActivation) {
      break;
    }
    // Copied out first: the erase shifts the queue, and the build below may add to it.
    const PendingLoad load = front;
    pendingLoads_.erase(pendingLoads_.begin());
    --budget;
    BuildScene(load.entry, load.mode);
    if (load.op) {
      load.op->progress_ = 1.0f;
      load.op->done_ = true;
      // Moved out before the calls, so a callback that registers another one doesn't disturb this
      // loop. By now done_ is set, and the callbacks see a finished operation.
      auto callbacks = std::move(load.op->completed_);
      load.op->completed_.clear();
      for (auto& cb : callbacks) {
        cb(*load.op);
      }
    }
  }
  // The rest of a held queue still reports it has loaded as far as it can.
  for (auto& p : pendingLoads_) {
    if (p.op && p.op->progress_ < 0.9f) {
      p.op->progress_ = 0.9f;
    }
  }
}

void World::UnloadSceneNow(Scene& scene) {
  scene.unloading_ = true;
  // A copy, because each DestroyTreeNow takes its root out of scene.roots_. A root that a callback
  // moves to the persistent scene fails the check below and survives.
  const std::vector<GameObject*> roots = scene.roots_;
  for (GameObject* r : roots) {
    // A root may have gone with an earlier one's callbacks.
    if (std::find(scene.roots_.begin(), scene.roots_.end(), r) != scene.roots_.end()) {
      DestroyTreeNow(*r);
    }
  }
  scene.loaded_ = false;
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
    if (it->get() == &scene) {
      if (activeScene_ == &scene) {
        activeScene_ = nullptr;
      }
      // Frees the Scene itself; the reference passed in must not be used after this.
      scenes_.erase(it);
      break;
    }
  }
  if (!activeScene_ && !scenes_.empty()) {
    activeScene_ = scenes_.front().get();
  }
}

void World::BuildScene(size_t entryIndex, LoadSceneMode mode) {
  // A copy: the builder may register more scenes while it runs.
  const SceneEntry entry = registry_[entryIndex];
  // The old scenes go completely, latest loaded first, before the new one exists, so their
  // OnDestroy callbacks can't find it.
  if (mode == LoadSceneMode::Single) {
    while (!scenes_.empty()) {
      UnloadSceneNow(*scenes_.back());
    }
  }
  auto owned = std::make_unique<Scene>(*this, entry.name, entry.buildIndex);
  Scene* scene = owned.get();
  scenes_.push_back(std::move(owned));
  if (mode == LoadSceneMode::Single || !activeScene_) {
    activeScene_ = scene;
  }
  // Components wake once the whole scene is built, so Awake can find its neighbours.
  scene->building_ = true;
  // While this is set, CreateGameObject puts unparented objects into this scene even if another
  // one is active, as in an additive load.
  buildingScene_ = scene;
  if (entry.builder) {
    entry.builder(*scene);
  }
  buildingScene_ = nullptr;
  scene->building_ = false;
  scene->loaded_ = true;
  // Awake may add or remove roots, so a copy is walked. Roots that Awake creates go to the active
  // scene and are activated by their own creation call.
  const std::vector<GameObject*> roots = scene->roots_;
  for (GameObject* r : roots) {
    RefreshActivation(*r);
  }
}

}  // namespace engine
