#pragma once
// Layout groups place their active children: a vertical (or horizontal) stack,
// or a grid of equal cells. A content size fitter sizes a rectangle to the
// preferred size of its layout group.
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

enum class TextAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Preferred sizes a child reports to layout groups (negative: not set).
class LayoutElement : public UIBehaviour {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1;
  float preferredHeight = -1;
};

class LayoutGroup : public UIBehaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  virtual void ApplyLayout() = 0;
  // The size the children need (with padding).
  virtual Vector2 PreferredSize() = 0;

 protected:
  // Active children not marked ignoreLayout, in sibling order.
  std::vector<RectTransform*> LayoutChildren() const;
  static float PreferredHeightOf(RectTransform& child);
  static float PreferredWidthOf(RectTransform& child);
  // Places a child with its top-left corner at (x, y) from the parent's top-left.
  static void SetChildRect(RectTransform& child, float x, float y, float w, float h);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void ApplyLayout() override;
  Vector2 PreferredSize() override;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void ApplyLayout() override;
  Vector2 PreferredSize() override;
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible = 0, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  void ApplyLayout() override;
  Vector2 PreferredSize() override;
  int ColumnCount(int children) const;
};

// Sizes the rectangle to its layout group's (or label's) preferred size per axis.
class ContentSizeFitter : public LayoutGroup {
 public:
  bool fitHorizontal = false;
  bool fitVertical = true;
  void ApplyLayout() override;
  Vector2 PreferredSize() override { return {0, 0}; }
};

}  // namespace engine
