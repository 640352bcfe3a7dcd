/*
 * Turns anchors, offsets and pivot into sizes, positions and a screen matrix. Sizes resolve
 * upwards: rect() asks for the parent's rect() until a root canvas supplies its own size or no
 * parent rectangle is left. localToScreen() climbs the same way, and the hit test and corner
 * queries go through its matrix. Results are computed anew on each call, so a change to an
 * ancestor shows at once, at the cost of a walk up the tree.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Awake() {}

void RectTransform::SetSizeDelta(Vector2 size) {
  // Read before the offsets change, because the position is derived from them. At position 0 with
  // pivot 0.5, a width of 200 gives offsets -100 and 100.
  Vector2 pos = anchoredPosition();
  offsetMin = pos - size * pivot;
  offsetMax = offsetMin + size;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  Vector2 delta = position - anchoredPosition();
  offsetMin += delta;
  offsetMax += delta;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  offsetMin = {left, bottom};
  // Offsets count from the parent's top-right corner here, so a positive margin has to be negated
  // to move the edge inwards.
  offsetMax = {-right, -top};
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 anchoredPos, Vector2 pivotAt) {
  anchorMin = anchorMax = anchor;
  pivot = pivotAt;
  offsetMin = anchoredPos - size * pivotAt;
  offsetMax = offsetMin + size;
}

RectTransform* RectTransform::parentRect() const {
  GameObject* p = gameObject().parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (GameObject* go = &gameObject(); go; go = go->parent()) {
    if (Canvas* c = go->GetComponent<Canvas>()) {
      // No early exit: a later match overwrites an earlier one, so the outermost canvas wins.
      found = c;
    }
  }
  return found;
}

Vector2 RectTransform::parentSize() const {
  if (RectTransform* p = parentRect()) {
    return p->size();
  }
  return {0, 0};
}

Rect RectTransform::rect() const {
  Vector2 size;
  if (Canvas* c = gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) {
    size = c->canvasSize();
  } else {
    // With anchors 0 and 1, a parent 800 wide and offsets 10 and -20, the width is 800 - 30 = 770.
    // Equal anchors cancel the parent's part and leave the plain size.
    size = parentSize() * (anchorMax - anchorMin) + sizeDelta();
  }
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::localPosition() const {
  RectTransform* p = parentRect();
  if (!p) {
    return anchoredPosition();
  }
  Rect pr = p->rect();
  Vector2 minCorner = pr.min() + pr.size() * anchorMin + offsetMin;
  Vector2 maxCorner = pr.min() + pr.size() * anchorMax + offsetMax;
  return minCorner + (maxCorner - minCorner) * pivot;
}

void RectTransform::SetLocalPosition(Vector2 position) {
  Vector2 delta = position - localPosition();
  offsetMin += delta;
  offsetMax += delta;
}

Matrix4 RectTransform::localToScreen() const {
  const Transform& t = transform();
  Matrix4 local = glm::mat4_cast(t.localRotation());
  local = glm::scale(local, t.localScale());
  if (Canvas* c = gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) {
    Vector2 screen = c->screenSize();
    Matrix4 m = glm::translate(Matrix4(1.0f), Vector3(screen * pivot, 0.0f));
    // A root canvas takes neither its own rotation nor its own scale; its pivot lands at that
    // fraction of the screen.
    return glm::scale(m, Vector3(c->scaleFactor(), c->scaleFactor(), 1.0f));
  }
  RectTransform* p = parentRect();
  Matrix4 parentM = p ? p->localToScreen() : Matrix4(1.0f);
  // Read right to left: rotation and scale act about the pivot at the origin, then the pivot moves
  // into place in the parent.
  return parentM * glm::translate(Matrix4(1.0f), Vector3(localPosition(), 0.0f)) * local;
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
  Matrix4 m = localToScreen();
  float det = glm::determinant(m);
  if (std::abs(det) < 1e-12f) {
    return false;
  }
  Vector4 l = glm::inverse(m) * Vector4(screen, 0.0f, 1.0f);
  local = {l.x, l.y};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Vector2 local;
  return ScreenToLocal(screen, local) && rect().Contains(local);
}

void RectTransform::GetScreenCorners(Vector2 corners[4]) const {
  Rect r = rect();
  Matrix4 m = localToScreen();
  const Vector2 local[4] = {
      {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) {
    corners[i] = Vector2(m * Vector4(local[i], 0.0f, 1.0f));
  }
}

Rect RectTransform::ScreenRect() const {
  Vector2 c[4];
  GetScreenCorners(c);
  Vector2 lo = c[0], hi = c[0];
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, c[i]);
    hi = glm::max(hi, c[i]);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
