/*
 * Connects a component to its GameObject and, through it, to the World that runs it. State changes
 * are recorded here first and then passed to the world, which brings its own bookkeeping into
 * line. The accessors for transform, world, name and tag need an attached component, as they
 * follow gameObject_ without a check.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

GameObject* CloneContext::Map(GameObject* source) const {
  auto it = objects_.find(static_cast<const void*>(source));
  return it == objects_.end() ? source : it->second;
}

Transform* CloneContext::Map(Transform* source) const {
  if (!source) {
    return nullptr;
  }
  // Goes through the owning object, so only the object map is needed; a transform outside the
  // copied tree comes back unchanged.
  return &Map(&source->gameObject())->transform();
}

Component::~Component() = default;

Transform& Component::transform() const {
  return gameObject_->transform();
}
World& Component::world() const {
  return gameObject_->world();
}

// Before attachment only the flag changes; GameObject::AddComponentInstance syncs it later.
void Component::SetEnabled(bool value) {
  if (enabled_ == value) {
    return;
  }
  enabled_ = value;
  if (gameObject_) {
    gameObject_->world().SyncComponent(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

bool Component::destroyPending() const {
  return destroyQueued_ || (gameObject_ && gameObject_->destroyPending());
}

const std::string& Component::name() const {
  return gameObject_->name();
}
const std::string& Component::tag() const {
  return gameObject_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
  return gameObject_->CompareTag(tag);
}

// Depends on the object being active, not on this component being enabled. A refused start returns
// an empty handle.
RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    LogWarning("Routine couldn't be started because the game object '" +
               (gameObject_ ? name() : std::string()) + "' is inactive!");
    return {};
  }
  return gameObject_->world().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
  if (gameObject_) {
    gameObject_->world().routines().Stop(handle);
  }
}

void Component::StopAllRoutines() {
  if (gameObject_) {
    gameObject_->world().routines().StopAll(this);
  }
}

// Reached only when the class leaves the phase to this base: stop calling it.
void Component::FixedUpdate() {
  SkipPhase(kFixedUpdate);
}
void Component::Update() {
  SkipPhase(kUpdate);
}
void Component::LateUpdate() {
  SkipPhase(kLateUpdate);
}

// The copy constructor carries these bits over, so copies needn't find out again.
void Component::SkipPhase(Phase phase) {
  skipPhases_ = static_cast<uint8_t>(skipPhases_ | phase);
  if (gameObject_) {
    gameObject_->world().SyncRunBits(*this);
  }
}

// Null when no copier was captured, as for a type that can't be copied.
std::unique_ptr<Component> Component::Clone() const {
  return cloner_ ? cloner_(*this) : nullptr;
}

}  // namespace engine
