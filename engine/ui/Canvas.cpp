/*
 * Keeps a process-wide list of enabled canvases, from which the sorted root canvases are picked,
 * and computes the scale from pixels to canvas units. OnEnable adds to the list; OnDisable and the
 * destructor remove from it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SmallSort.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> list;
  return list;
}
}  // namespace

bool Canvas::isRootCanvas() const {
  for (GameObject* go = gameObject().parent(); go; go = go->parent()) {
    // A canvas on any ancestor counts, not just the direct parent.
    if (go->GetComponent<Canvas>()) {
      return false;
    }
  }
  return true;
}

Vector2 Canvas::screenSize() const {
  return UISystem::screenSize();
}

float Canvas::scaleFactor() const {
  if (!scaleWithScreenSize) {
    return 1.0f;
  }
  Vector2 s = screenSize();
  float lw = std::log2(s.x / std::max(1.0f, referenceResolution.x));
  float lh = std::log2(s.y / std::max(1.0f, referenceResolution.y));
  // Blending logarithms makes opposite ratios cancel: twice the reference width and half its
  // height at 0.5 give 2^0 = 1. Twice both gives 2.
  return std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight);
}

void Canvas::OnEnable() {
  auto& list = Enabled();
  if (std::find(list.begin(), list.end(), this) == list.end()) {
    list.push_back(this);
  }
}

void Canvas::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Erasing again is harmless after OnDisable, and leaves no dangling pointer in the list without
// it.
Canvas::~Canvas() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> roots;
  RootCanvases(roots);
  return roots;
}

void Canvas::RootCanvases(std::vector<Canvas*>& roots) {
  roots.clear();
  for (Canvas* c : Enabled()) {
    if (c->isActiveAndEnabled() && c->isRootCanvas()) {
      roots.push_back(c);
    }
  }
  // A stable sort keeps equal sorting orders in enable order.
  StableSortSmall(roots.begin(), roots.end(),
                  [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

}  // namespace engine
