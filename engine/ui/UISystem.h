#pragma once
// Runs the UI each frame: lays out layout groups, routes touches to pointer
// handlers, and draws every root canvas in sorting order over the 3D view.
//
// Pointer routing follows touch screens: a touch that begins over a graphic sends
// enter and down; moving past the drag threshold begins a drag on the nearest
// drag handler (the press then no longer counts as a click); lifting sends up,
// click (when still over the pressed object and no drag began), drop on the
// object under the finger and end drag, then exit.
#include <map>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class Input;
class RenderDevice;

class UISystem {
 public:
  static void SetScreenSize(int width, int height);
  static Vector2 screenSize();
  static float dragThreshold;  // pixels, default 10

  // Layout pass over every root canvas (also run by ProcessInput and Draw).
  static void UpdateLayout();
  // Touches of this frame, after Input::BeginFrame and the frame's events.
  static void ProcessInput(const Input& input);
  // True when finger `pointerId` is over a graphic that receives input.
  static bool IsPointerOverUI(int pointerId);
  // The topmost graphic at a window point that receives input (null: none).
  static Graphic* Raycast(Vector2 screen);
  static void RaycastAll(Vector2 screen, std::vector<Graphic*>& hits);

  // Builds the triangles of every root canvas.
  static void BuildGeometry(UIGeometry& out);
  static void Draw(RenderDevice& device);

  // Forgets every pointer (scene changes and tests).
  static void Reset();

  // Sends an event up the hierarchy from `target`; returns the object that handled it.
  template <class Handler, class Fn>
  static GameObject* ExecuteHierarchy(GameObject* target, Fn&& fn);
  template <class Handler>
  static GameObject* GetEventHandler(GameObject* target);

 private:
  friend class UIBehaviour;
  static std::map<int, PointerEventData>& Pointers();
  static std::map<int, PointerEventData>& PointersForCleanup();
};

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {

template <class Handler>
GameObject* UISystem::GetEventHandler(GameObject* target) {
  for (GameObject* go = target; go; go = go->parent()) {
    for (const auto& c : go->components()) {
      if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) {
        return go;
      }
    }
  }
  return nullptr;
}

template <class Handler, class Fn>
GameObject* UISystem::ExecuteHierarchy(GameObject* target, Fn&& fn) {
  GameObject* go = GetEventHandler<Handler>(target);
  if (!go) {
    return nullptr;
  }
  // Collect first: a handler may add or remove components.
  std::vector<Handler*> handlers;
  for (const auto& c : go->components()) {
    if (!c->isActiveAndEnabled()) {
      continue;
    }
    if (auto* h = dynamic_cast<Handler*>(c.get())) {
      handlers.push_back(h);
    }
  }
  for (Handler* h : handlers) {
    fn(*h);
  }
  return go;
}

}  // namespace engine
