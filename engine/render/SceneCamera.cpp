/*
 * Tracks enabled cameras in a list kept in enable order, from which the main camera and the
 * depth-sorted drawing order are taken. Position and rotation belong to the object's transform and
 * are copied into the inner camera before it is used for conversions.
 */
#include "engine/render/SceneCamera.h"

#include <algorithm>

#include "engine/core/SmallSort.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
std::vector<SceneCamera*>& Enabled() {
  static std::vector<SceneCamera*> list;
  return list;
}
}  // namespace

SceneCamera* SceneCamera::main() {
  // Goes by enable order; depth plays no part here.
  for (SceneCamera* c : Enabled()) {
    if (c->CompareTag("MainCamera")) {
      return c;
    }
  }
  return Enabled().empty() ? nullptr : Enabled().front();
}

std::vector<SceneCamera*> SceneCamera::AllEnabled() {
  std::vector<SceneCamera*> out;
  AllEnabled(out);
  return out;
}

void SceneCamera::AllEnabled(std::vector<SceneCamera*>& out) {
  // Sorts a copy, so the enable order survives. The sort is stable: depths 1, 0, 1 come out as
  // second, first, third.
  out.assign(Enabled().begin(), Enabled().end());
  StableSortSmall(out.begin(), out.end(),
                  [](SceneCamera* a, SceneCamera* b) { return a->camera.depth < b->camera.depth; });
}

int SceneCamera::EnabledCount() {
  return static_cast<int>(Enabled().size());
}

void SceneCamera::SyncFromTransform() {
  camera.position = transform().position();
  camera.rotation = transform().rotation();
}

Vector3 SceneCamera::WorldToScreenPoint(const Vector3& world) {
  // The object may have moved since the last rendered frame, so the pose is refreshed first.
  SyncFromTransform();
  return camera.WorldToScreenPoint(world);
}

Ray SceneCamera::ScreenPointToRay(const Vector2& screen) {
  SyncFromTransform();
  return camera.ScreenPointToRay(screen);
}

void SceneCamera::OnEnable() {
  auto& l = Enabled();
  if (std::find(l.begin(), l.end(), this) == l.end()) {
    l.push_back(this);
  }
}

void SceneCamera::OnDisable() {
  auto& l = Enabled();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

SceneCamera::~SceneCamera() {
  // Keeps a destroyed camera's pointer out of the list, even without a prior OnDisable.
  auto& l = Enabled();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

}  // namespace engine
