/*
 * Moves a content rectangle behind a viewport and keeps scrollbars in step. A drag records its
 * starting points, then places the content relative to them; after release, LateUpdate() coasts on
 * the velocity or springs back to the edge. CalculateOffset() is the shared measure of how far the
 * content has left its limits, and most moves pass through SetContentPosition(), which respects
 * the locked axes, refreshes the bars and notifies listeners.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"

namespace engine {

void Scrollbar::UpdateVisuals() {
  if (!handleRect) {
    return;
  }
  int axis = direction == Direction::BottomToTop ? 1 : 0;
  // The handle's free travel is 1 - size: with size 0.25, value 1 puts it from 0.75 to 1, flush
  // with the end.
  float start = value_ * (1 - size);
  handleRect->anchorMin[axis] = start;
  handleRect->anchorMax[axis] = start + size;
}

void Scrollbar::SetValue(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  // Listeners hear only real changes; a listener that sets the same value again ends here.
  if (v == value_) {
    return;
  }
  value_ = v;
  UpdateVisuals();
  onValueChanged.Invoke(value_);
}

// For callers that mirror a position into the bar, as ScrollRect does: no event is sent, so the
// two cannot trigger each other endlessly.
void Scrollbar::SetValueWithoutNotify(float v) {
  value_ = std::clamp(v, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (!IsInteractable()) {
    return;
  }
  RectTransform* rt = GetComponent<RectTransform>();
  Vector2 local;
  if (!rt || !rt->ScreenToLocal(e.position, local)) {
    return;
  }
  Rect r = rt->rect();
  int axis = direction == Direction::BottomToTop ? 1 : 0;
  float len = (axis ? r.height : r.width) * (1 - size);
  // Centres the handle on the pointer. On a bar 200 long with size 0.25 the travel is 150, so a
  // pointer at 100 gives (100 - 25) / 150 = 0.5.
  float at = (axis ? local.y - r.y : local.x - r.x) - (axis ? r.height : r.width) * size * 0.5f;
  SetValue(len > 0 ? at / len : 0);
}

RectTransform* ScrollRect::viewRect() const {
  return viewport ? viewport : GetComponent<RectTransform>();
}

ScrollRect::Bounds2 ScrollRect::ViewBounds() const {
  RectTransform* v = viewRect();
  if (!v) {
    return {};
  }
  Rect r = v->rect();
  return {r.min(), r.max()};
}

ScrollRect::Bounds2 ScrollRect::ContentBounds() const {
  RectTransform* v = viewRect();
  if (!content || !v) {
    return {};
  }
  Vector2 corners[4];
  // Going through screen space brings the content into the viewport's coordinates, whatever scale
  // or rotation lies between them.
  content->GetScreenCorners(corners);
  Bounds2 b;
  for (int i = 0; i < 4; ++i) {
    Vector2 local;
    v->ScreenToLocal(corners[i], local);
    if (i == 0) {
      b.min = b.max = local;
    } else {
      b.min = glm::min(b.min, local);
      b.max = glm::max(b.max, local);
    }
  }
  return b;
}

// Returns the correction to add after a move by `delta` so that no gap shows at an edge. With the
// view at 0 to 100 and content at 0 to 300, a move of +20 would open a gap, so the result is -20.
// Locked axes give 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset(0.0f);
  if (movementType == MovementType::Unrestricted || !content) {
    return offset;
  }
  Bounds2 view = ViewBounds(), c = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !horizontal : !vertical) {
      continue;
    }
    float cmin = c.min[axis], cmax = c.max[axis];
    float contentSize = cmax - cmin, viewSize = view.max[axis] - view.min[axis];
    // Content smaller than the view is padded to the view's size around its pivot.
    if (contentSize < viewSize) {
      float diff = viewSize - contentSize;
      cmin -= diff * content->pivot[axis];
      cmax += diff * (1 - content->pivot[axis]);
    }
    float mn = cmin + delta[axis], mx = cmax + delta[axis];
    if (mn > view.min[axis] + 0.001f) {
      offset[axis] = view.min[axis] - mn;
    } else if (mx < view.max[axis] - 0.001f) {
      offset[axis] = view.max[axis] - mx;
    }
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
  if (!content) {
    return;
  }
  Vector2 current = content->anchoredPosition();
  if (!horizontal) {
    position.x = current.x;
  }
  if (!vertical) {
    position.y = current.y;
  }
  if (position != current) {
    content->SetAnchoredPosition(position);
    // Bars are updated before the event, so listeners see them already in step.
    UpdateScrollbars();
    onValueChanged.Invoke(normalizedPosition());
  }
}

float ScrollRect::horizontalNormalizedPosition() const {
  Bounds2 view = ViewBounds(), c = ContentBounds();
  float hidden = c.size().x - view.size().x;
  if (hidden <= 0.001f) {
    // Nothing is hidden, so a ratio would divide by about zero; the answer is just one end or the
    // other.
    return view.min.x > c.min.x + 0.001f ? 1.0f : 0.0f;
  }
  // With content at -50 to 150 and a view at 0 to 100, 100 is hidden and 50 of it lies before the
  // view: 0.5.
  return (view.min.x - c.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
  Bounds2 view = ViewBounds(), c = ContentBounds();
  float hidden = c.size().y - view.size().y;
  if (hidden <= 0.001f) {
    return view.min.y > c.min.y + 0.001f ? 1.0f : 0.0f;
  }
  return (view.min.y - c.min.y) / hidden;
}

void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
  if (!content) {
    return;
  }
  Bounds2 view = ViewBounds(), c = ContentBounds();
  float hidden = c.size()[axis] - view.size()[axis];
  // The inverse of the normalized getters: value 0.5 with 100 hidden puts the content's lower edge
  // 50 before the view's.
  float contentMin = view.min[axis] - value * hidden;
  Vector2 pos = content->anchoredPosition();
  float next = pos[axis] + contentMin - c.min[axis];
  if (std::abs(next - pos[axis]) > 0.0001f) {
    pos[axis] = next;
    content->SetAnchoredPosition(pos);
    // Otherwise leftover inertia would carry the content away from the position just set.
    velocity[axis] = 0;
    UpdateScrollbars();
    onValueChanged.Invoke(normalizedPosition());
  }
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalizedPositionAxis(p.x, 0);
  SetNormalizedPositionAxis(p.y, 1);
}

void ScrollRect::UpdateScrollbars() {
  if (horizontalScrollbar) {
    horizontalScrollbar->SetValueWithoutNotify(horizontalNormalizedPosition());
  }
  if (verticalScrollbar) {
    verticalScrollbar->SetValueWithoutNotify(verticalNormalizedPosition());
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  // Pressing down stops a coasting list, even if no drag follows.
  velocity = Vector2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) {
    return;
  }
  RectTransform* v = viewRect();
  if (!v || !v->ScreenToLocal(e.position, pointerStart_)) {
    return;
  }
  // Later moves are measured from this pair rather than added up event by event, so resistance at
  // the edge does not accumulate.
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !isActiveAndEnabled() || !content) {
    return;
  }
  Vector2 local;
  if (!viewRect()->ScreenToLocal(e.position, local)) {
    return;
  }
  Vector2 position = contentStart_ + (local - pointerStart_);
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // Rubber band: the further past the edge, the less the content follows.
    Bounds2 view = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
      if (offset[axis] != 0) {
        float viewSize = view.size()[axis];
        float over = offset[axis];
        // The overshoot approaches the view's size but never reaches it: pulling 100 past the edge
        // of a 200 view moves the content about 43.
        float rubber = (1 - 1 / ((std::abs(over) * 0.55f / std::max(viewSize, 1.0f)) + 1)) * viewSize;
        position[axis] -= rubber * (over > 0 ? 1.0f : -1.0f);
      }
    }
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity = Vector2(0.0f);
  UIBehaviour::OnDisable();
}

void ScrollRect::LateUpdate() {
  if (!content) {
    return;
  }
  const float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset(Vector2(0.0f));
  if (!dragging_ && dt > 0 && (offset != Vector2(0.0f) || velocity != Vector2(0.0f))) {
    Vector2 position = content->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        // Spring back to the edge over about `elasticity` seconds.
        float target = position[axis] + offset[axis];
        float k = std::min(1.0f, dt / std::max(elasticity, 1e-4f));
        // Covers the fraction k of the remaining way: 0.016 s with elasticity 0.1 closes 16% of
        // the gap. The move slows as it nears, hence the snap below 0.01.
        float next = position[axis] + (target - position[axis]) * k;
        velocity[axis] = (next - position[axis]) / dt;
        position[axis] = std::abs(target - next) < 0.01f ? target : next;
        if (position[axis] == target) {
          velocity[axis] = 0;
        }
      } else if (inertia) {
        // The power makes the slowdown independent of frame rate: a rate of 0.135 leaves 13.5% of
        // the speed after one second, however many frames that took.
        velocity[axis] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity[axis]) < 1) {
          velocity[axis] = 0;
        }
        position[axis] += velocity[axis] * dt;
      } else {
        velocity[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // The content has to be moved first, because CalculateOffset() measures where it is now; the
      // second call then pulls it back inside.
      SetContentPosition(position);
      position += CalculateOffset(Vector2(0.0f));
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0 && havePrev_) {
    Vector2 v = (content->anchoredPosition() - prevPosition_) / dt;
    // Blends in the drag speed, 16% per frame at 0.016 s, so one uneven last movement does not
    // decide the throw.
    velocity = glm::mix(velocity, v, std::min(1.0f, dt * 10));
  }
  // Recorded outside drags as well, so the first dragged frame compares with the frame just before
  // it.
  prevPosition_ = content->anchoredPosition();
  havePrev_ = true;
}

}  // namespace engine
