/*
 * Measures and places the children of stacks and grids, and fits rectangles to their content. Each
 * group filters its children, asks for preferred sizes where it controls them, and hands top-left
 * positions to SetChildRect. Measuring recurses through nested groups without moving anything;
 * ApplyLayout does the moving and reads the group's own current size, so that size should be
 * settled first.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform().children()) {
    GameObject& go = t->gameObject();
    if (!go.activeSelf()) {
      continue;
    }
    LayoutElement* le = go.GetComponent<LayoutElement>();
    if (le && le->ignoreLayout) {
      continue;
    }
    // Children without a RectTransform take no slot and add no spacing.
    if (RectTransform* rt = go.GetComponent<RectTransform>()) {
      out.push_back(rt);
    }
  }
  return out;
}

namespace {
// The child's own layout group (not a size fitter), if any.
LayoutGroup* GroupOf(RectTransform& child) {
  std::vector<LayoutGroup*> groups;
  child.gameObject().GetComponents<LayoutGroup>(groups);
  for (LayoutGroup* g : groups) {
    // A size fitter is also a LayoutGroup but reports a zero preferred size, so counting it would
    // collapse the child.
    if (g->enabled() && !dynamic_cast<ContentSizeFitter*>(g)) {
      return g;
    }
  }
  return nullptr;
}
}  // namespace

// The first source that applies wins: an explicit element value, a nested group, a label, then the
// child's own size delta. Zero counts as an explicit value; only a negative one falls through.
float LayoutGroup::PreferredHeightOf(RectTransform& child) {
  if (auto* le = child.GetComponent<LayoutElement>(); le && le->preferredHeight >= 0) {
    return le->preferredHeight;
  }
  if (auto* g = GroupOf(child)) {
    return g->PreferredSize().y;
  }
  if (auto* l = child.GetComponent<Label>()) {
    // The label is measured in the rectangle it has at this moment.
    return l->preferredHeight();
  }
  return child.sizeDelta().y;
}

float LayoutGroup::PreferredWidthOf(RectTransform& child) {
  if (auto* le = child.GetComponent<LayoutElement>(); le && le->preferredWidth >= 0) {
    return le->preferredWidth;
  }
  if (auto* g = GroupOf(child)) {
    return g->PreferredSize().x;
  }
  if (auto* l = child.GetComponent<Label>()) {
    return l->preferredWidth();
  }
  return child.sizeDelta().x;
}

void LayoutGroup::SetChildRect(RectTransform& child, float x, float y, float w, float h) {
  // Both anchors sit on the parent's top-left corner, so offsets count from there. Since y points
  // up, distances downward are negated: x 10, y 20, 100 wide and 30 high gives offsets (10, -50)
  // and (110, -20).
  child.anchorMin = child.anchorMax = {0, 1};
  // Keep the child's pivot; place its corners.
  child.offsetMin = {x, -y - h};
  child.offsetMax = {x + w, -y};
}

namespace {
// Relies on the enum listing three columns per row. MiddleRight is 5: 5 % 3 = 2 gives 1.0 across,
// and 5 / 3 = 1 gives 0.5 down in AlignY.
float AlignX(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
float AlignY(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}
}  // namespace

// Heights add up while the widest child sets the width. Children of 30 and 40 with spacing 5 and
// padding 10 above and below need 95.
Vector2 VerticalLayoutGroup::PreferredSize() {
  auto children = LayoutChildren();
  float h = padding.top + padding.bottom, w = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    h += (childControlHeight ? PreferredHeightOf(*children[i]) : children[i]->sizeDelta().y) +
         (i > 0 ? spacing : 0);
    w = std::max(w, childControlWidth ? PreferredWidthOf(*children[i]) : children[i]->sizeDelta().x);
  }
  return {w + padding.left + padding.right, h};
}

void VerticalLayoutGroup::ApplyLayout() {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) {
    return;
  }
  const Vector2 size = self->size();
  auto children = LayoutChildren();
  const float innerW = size.x - padding.left - padding.right;
  std::vector<float> heights;
  float total = 0;
  for (RectTransform* c : children) {
    heights.push_back(childControlHeight ? PreferredHeightOf(*c) : c->sizeDelta().y);
    total += heights.back();
  }
  // The empty case is handled apart because size() - 1 is unsigned and would wrap round.
  total += spacing * static_cast<float>(children.empty() ? 0 : children.size() - 1);
  const float innerH = size.y - padding.top - padding.bottom;
  float extra = 0;
  // Spare height is shared equally, and only if this group controls heights. With 200 inside and
  // 140 used, three children gain 20 each. Raising the total to the inner height leaves the
  // alignment below nothing to distribute.
  if (childForceExpandHeight && childControlHeight && !children.empty() && innerH > total) {
    extra = (innerH - total) / static_cast<float>(children.size());
    total = innerH;
  }
  // When the children need more than the inner height, the offset stays at the top padding and
  // they run past the bottom.
  float y = padding.top + std::max(0.0f, innerH - total) * AlignY(childAlignment);
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform& c = *children[i];
    float w = childControlWidth ? (childForceExpandWidth ? innerW : std::min(innerW, PreferredWidthOf(c)))
                                : c.sizeDelta().x;
    // This difference is not clamped: a centred child 140 wide in 100 of room starts 20 left of
    // the padding.
    float x = padding.left + (innerW - w) * AlignX(childAlignment);
    float h = heights[i] + extra;
    SetChildRect(c, x, y, w, h);
    y += h + spacing;
  }
}

// The stack's rules with the axes swapped: widths add up and the tallest child sets the height.
Vector2 HorizontalLayoutGroup::PreferredSize() {
  auto children = LayoutChildren();
  float w = padding.left + padding.right, h = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    w += (childControlWidth ? PreferredWidthOf(*children[i]) : children[i]->sizeDelta().x) +
         (i > 0 ? spacing : 0);
    h = std::max(h, childControlHeight ? PreferredHeightOf(*children[i]) : children[i]->sizeDelta().y);
  }
  return {w, h + padding.top + padding.bottom};
}

void HorizontalLayoutGroup::ApplyLayout() {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) {
    return;
  }
  const Vector2 size = self->size();
  auto children = LayoutChildren();
  const float innerH = size.y - padding.top - padding.bottom;
  const float innerW = size.x - padding.left - padding.right;
  std::vector<float> widths;
  float total = 0;
  for (RectTransform* c : children) {
    // Widths are collected before placing, since both the leftover share and the starting x depend
    // on their total.
    widths.push_back(childControlWidth ? PreferredWidthOf(*c) : c->sizeDelta().x);
    total += widths.back();
  }
  total += spacing * static_cast<float>(children.empty() ? 0 : children.size() - 1);
  float extra = 0;
  if (childForceExpandWidth && childControlWidth && !children.empty() && innerW > total) {
    extra = (innerW - total) / static_cast<float>(children.size());
    total = innerW;
  }
  float x = padding.left + std::max(0.0f, innerW - total) * AlignX(childAlignment);
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform& c = *children[i];
    // Forced expansion across the row fills the inner height; otherwise the preferred height is
    // capped to it.
    float h = childControlHeight ? (childForceExpandHeight ? innerH : std::min(innerH, PreferredHeightOf(c)))
                                 : c.sizeDelta().y;
    float y = padding.top + (innerH - h) * AlignY(childAlignment);
    float w = widths[i] + extra;
    SetChildRect(c, x, y, w, h);
    x += w + spacing;
  }
}

int GridLayoutGroup::ColumnCount(int children) const {
  if (constraint == Constraint::FixedColumnCount) {
    return std::max(1, constraintCount);
  }
  if (constraint == Constraint::FixedRowCount) {
    int rows = std::max(1, constraintCount);
    // Rounds up so that the children fit in the given rows: 7 children in 2 rows need 4 columns.
    return std::max(1, (children + rows - 1) / rows);
  }
  RectTransform* self = GetComponent<RectTransform>();
  float w = self ? self->size().x - padding.left - padding.right : cellSize.x;
  // A row of n cells has n - 1 gaps, so one spacing is added to the width before dividing. Width
  // 320 with cells of 100 and spacing 10 gives 330 / 110 = 3. The small constant keeps rounding
  // error from losing a column that just fits, and there is at least one column.
  return std::max(1, static_cast<int>(std::floor((w + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
}

Vector2 GridLayoutGroup::PreferredSize() {
  int n = static_cast<int>(LayoutChildren().size());
  int cols = ColumnCount(n);
  int rows = n == 0 ? 0 : (n + cols - 1) / cols;
  // The width covers all the columns, even when there are fewer children than columns.
  return {padding.left + padding.right + static_cast<float>(cols) * cellSize.x +
              static_cast<float>(std::max(0, cols - 1)) * spacing.x,
          padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
              static_cast<float>(std::max(0, rows - 1)) * spacing.y};
}

void GridLayoutGroup::ApplyLayout() {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) {
    return;
  }
  auto children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  const int cols = ColumnCount(n);
  // Aligns only the columns in use: two children in a five-column grid are centred as a block of
  // two.
  const int usedCols = std::min(cols, std::max(1, n));
  const float blockW =
      static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x;
  const float innerW = self->size().x - padding.left - padding.right;
  const float startX = padding.left + std::max(0.0f, innerW - blockW) * AlignX(childAlignment);
  for (int i = 0; i < n; ++i) {
    // Cells fill row by row, also with a fixed row count, where only the column count is derived
    // from the rows.
    int col = i % cols, row = i / cols;
    SetChildRect(*children[static_cast<size_t>(i)],
                 startX + static_cast<float>(col) * (cellSize.x + spacing.x),
                 padding.top + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
  }
}

void ContentSizeFitter::ApplyLayout() {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) {
    return;
  }
  Vector2 preferred = self->sizeDelta();
  bool found = false;
  std::vector<LayoutGroup*> groups;
  gameObject().GetComponents<LayoutGroup>(groups);
  for (LayoutGroup* g : groups) {
    // The fitter finds itself in this list and must skip its own zero size.
    if (g != this && g->enabled()) {
      preferred = g->PreferredSize();
      found = true;
      break;
    }
  }
  if (!found) {
    if (Label* l = GetComponent<Label>()) {
      preferred = {l->preferredWidth(), l->preferredHeight()};
    }
  }
  Vector2 size = self->sizeDelta();
  // With stretched anchors the size delta is relative; fit only along fixed axes.
  if (fitHorizontal) {
    // Size equals the delta plus the parent's share between the anchors. With a parent of 400,
    // anchors 0 and 0.5 and a preferred width of 260, the delta is 260 - 200 = 60. Equal anchors
    // subtract nothing.
    size.x = preferred.x - self->parentSize().x * (self->anchorMax.x - self->anchorMin.x);
  }
  if (fitVertical) {
    size.y = preferred.y - self->parentSize().y * (self->anchorMax.y - self->anchorMin.y);
  }
  self->SetSizeDelta(size);
}

}  // namespace engine
