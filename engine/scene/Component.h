#pragma once
// Base of every behaviour attached to a GameObject.
//
// Lifecycle, as the frame loop and the hierarchy drive it:
//   Awake       once, when the object is first active in the hierarchy (at once for
//               AddComponent on an active object; after the whole scene or copy is built
//               for scene loads and Instantiate)
//   OnEnable    each time the component becomes enabled and its object active
//   Start       once, before the component's first FixedUpdate/Update
//   FixedUpdate each fixed step; Update and LateUpdate each frame, in creation order,
//               while enabled and active
// The world skips a phase for a component whose class leaves it to this base class: the
// base FixedUpdate, Update and LateUpdate mark themselves unused on their first call. An
// override therefore never calls Component::Update (or the others) itself.
//   OnDisable   each time it stops being enabled-and-active (also before destruction)
//   OnDestroy   once, at the end of the frame it was destroyed in (only if it woke)
// Copies for Instantiate use Clone(): by default the copy constructor captured when the
// component was added (AddComponent<T> with a copyable T). A component that links to
// objects inside its own tree rewrites those links in RemapReferences.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Maps objects of a copied tree to their copies while Instantiate runs.
class CloneContext {
 public:
  // The copy of `source` when it lies inside the copied tree, else `source` itself.
  GameObject* Map(GameObject* source) const;
  Transform* Map(Transform* source) const;
  template <class T>
  T* Map(T* source) const {
    auto it = components_.find(static_cast<const void*>(source));
    return it == components_.end() ? source : static_cast<T*>(it->second);
  }

 private:
  friend class World;
  std::unordered_map<const void*, GameObject*> objects_;
  std::unordered_map<const void*, Component*> components_;
  std::vector<Component*> copies_;
};

// Whether Instantiate copies a T through its copy constructor. Specialise to false for
// a type that only looks copyable (a std::vector of std::unique_ptr, say) and override
// Component::Clone for it instead.
template <class T>
inline constexpr bool CopyClone = std::is_copy_constructible_v<T>;

class Component {
 public:
  Component() = default;
  // The copy takes the authored state (and `enabled`); links and lifecycle start afresh.
  Component(const Component& other) : skipPhases_(other.skipPhases_), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  // True from Destroy until the end of the frame (and on the object being destroyed).
  bool destroyPending() const;

  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Routines owned by this component.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void FixedUpdate();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
  virtual void OnApplicationPause(bool paused) { (void)paused; }

  virtual std::unique_ptr<Component> Clone() const;
  virtual void RemapReferences(const CloneContext& context) { (void)context; }

  // Copy-constructs a T from `c`: the default way Instantiate copies a component.
  template <class T>
  static std::unique_ptr<Component> CopyAs(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
  }

 private:
  friend class GameObject;
  friend class World;
  friend class ComponentRegistry;
  friend class RoutineScheduler;
  using Cloner = std::unique_ptr<Component> (*)(const Component&);
  // Bits of the frame phases this component's class does not override.
  enum Phase : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
  void SkipPhase(Phase phase);

  GameObject* gameObject_ = nullptr;
  Cloner cloner_ = nullptr;
  int32_t updateIndex_ = -1;
  int32_t routineCount_ = 0;
  uint8_t skipPhases_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledNotified_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
};

}  // namespace engine
