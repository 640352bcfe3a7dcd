#pragma once
// The root of a UI tree (drawn over the 3D view), the groups that fade and
// block parts of it, and the receiver that lets a canvas take pointer input.
#include <vector>

#include "engine/core/Maths.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;  // higher draws later, on top, and is hit first
  // Scale with the window: canvas units are referenceResolution at the reference size,
  // blended between matching width (0) and height (1). Otherwise one unit = one pixel.
  bool scaleWithScreenSize = true;
  Vector2 referenceResolution{540.0f, 960.0f};
  float matchWidthOrHeight = 0.5f;

  // A canvas with no canvas above it.
  bool isRootCanvas() const;
  float scaleFactor() const;
  Vector2 screenSize() const;
  Vector2 canvasSize() const { return screenSize() / scaleFactor(); }

  // Root canvases currently enabled, in sorting order (ties: enable order).
  static std::vector<Canvas*> RootCanvases();
  // The same into `out` (emptied first).
  static void RootCanvases(std::vector<Canvas*>& out);

  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;
};

// Fades and gates a subtree: alpha multiplies down, interactable false disables the
// selectables inside, blocksRaycasts false lets pointers pass through.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Lets the graphics of its canvas (not of nested canvases) receive pointer events.
class GraphicRaycaster : public Component {};

}  // namespace engine
