#pragma once
// A UI rectangle placed in its parent's rectangle by anchors (fractions of the
// parent) and offsets (pixels of the canvas from those anchors), turned about its
// pivot by the object's local rotation and scale.
//
// Coordinates: canvas units, y up. rect() is relative to the pivot. The screen
// matrix maps local points to window pixels with (0, 0) at the bottom-left.
#include "engine/core/Maths.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 offsetMin{-50.0f, -50.0f};
  Vector2 offsetMax{50.0f, 50.0f};
  Vector2 pivot{0.5f, 0.5f};

  Vector2 sizeDelta() const { return offsetMax - offsetMin; }
  void SetSizeDelta(Vector2 size);  // keeps anchoredPosition
  // The pivot's offset from the anchor reference point.
  Vector2 anchoredPosition() const { return offsetMin + (offsetMax - offsetMin) * pivot; }
  void SetAnchoredPosition(Vector2 position);
  // Fills the parent with the given margins (anchors 0..1).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Anchors at one point of the parent, with a fixed size and the pivot at `anchoredPos`.
  void Place(Vector2 anchor, Vector2 size, Vector2 anchoredPos = {0, 0}, Vector2 pivotAt = {0.5f, 0.5f});

  Vector2 parentSize() const;
  Rect rect() const;  // relative to the pivot
  Vector2 size() const { return rect().size(); }
  // The pivot's position in the parent's rect space (relative to the parent's pivot).
  Vector2 localPosition() const;
  void SetLocalPosition(Vector2 position);

  Matrix4 localToScreen() const;
  // False when the matrix cannot be inverted (zero scale).
  bool ScreenToLocal(Vector2 screen, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screen) const;
  // Window pixels: bottom-left, top-left, top-right, bottom-right.
  void GetScreenCorners(Vector2 corners[4]) const;
  // Axis-aligned bounds of the corners in window pixels.
  Rect ScreenRect() const;

  RectTransform* parentRect() const;
  Canvas* rootCanvas() const;

  void Awake() override;
};

}  // namespace engine
