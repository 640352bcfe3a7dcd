/*
 * Turns pointer events into control state, and state into tints, anchors and change events. Each
 * control passes through IsInteractable before it acts on a press, click or drag. Toggle and
 * Slider funnel their notifying setters into a private Set, which drops unchanged values, stores
 * the new one, refreshes the visuals and only then invokes the listeners. Toggles in a group also
 * call each other through ToggleGroup, so the order of steps in Toggle::Set matters.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Climbs from this object to the root, so the nearest group is asked first. A group with
// ignoreParentGroups still has its own flag checked before the climb ends; a blocking group above
// it then has no effect.
bool Selectable::IsInteractable() const {
  if (!interactable) {
    return false;
  }
  for (GameObject* go = &gameObject(); go; go = go->parent()) {
    if (CanvasGroup* g = go->GetComponent<CanvasGroup>(); g && g->enabled()) {
      if (!g->interactable) {
        return false;
      }
      if (g->ignoreParentGroups) {
        break;
      }
    }
  }
  return true;
}

// The order sets the priority: a disabled control looks disabled even while held, and a held one
// looks pressed even while hovered.
Color Selectable::currentTint() const {
  if (!IsInteractable()) {
    return colors.disabledColor;
  }
  if (pressed_) {
    return colors.pressedColor;
  }
  if (hovered_) {
    return colors.highlightedColor;
  }
  return colors.normalColor;
}

void Selectable::Awake() {
  if (!targetGraphic) {
    targetGraphic = GetComponent<Graphic>();
  }
}

void Selectable::ApplyTint() {
  if (transition != Transition::ColorTint || !targetGraphic) {
    return;
  }
  targetGraphic->tint = currentTint();
}

// Interactable can change from outside (a flag, a canvas group): follow it each frame.
void Selectable::LateUpdate() {
  ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  ApplyTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  ApplyTint();
}
void Selectable::OnPointerDown(PointerEventData&) {
  // Only the press is gated. OnPointerUp clears pressed_ without asking, so a control that is
  // disabled while held does not stay pressed.
  if (!IsInteractable()) {
    return;
  }
  pressed_ = true;
  ApplyTint();
}
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}
void Selectable::OnDisable() {
  pressed_ = hovered_ = false;
  UIBehaviour::OnDisable();
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) {
    return;
  }
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

void ToggleGroup::Register(Toggle* t) {
  // Awake and SetGroup can both register the same toggle, so a second entry is refused.
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) {
    toggles_.push_back(t);
  }
}
void ToggleGroup::Unregister(Toggle* t) {
  toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end());
}
// Switches the others off through SetIsOn, so their listeners hear about it. The caller must
// already be on: that is what lets the others pass the keep-one-on check in Toggle::Set.
void ToggleGroup::NotifyToggleOn(Toggle* on) {
  for (Toggle* t : toggles_) {
    if (t != on && t->isOn()) {
      t->SetIsOn(false);
    }
  }
}
bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

void Toggle::Awake() {
  Selectable::Awake();
  if (group) {
    group->Register(this);
  }
  UpdateGraphic();
}

void Toggle::OnDestroy() {
  if (group) {
    group->Unregister(this);
  }
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (group) {
    group->Unregister(this);
  }
  group = g;
  if (group) {
    group->Register(this);
  }
  // Joining while on makes this toggle the chosen one and switches off the others in the new
  // group.
  if (group && isOn_) {
    group->NotifyToggleOn(this);
  }
}

void Toggle::UpdateGraphic() {
  if (graphic) {
    graphic->tint.a = isOn_ ? 1.0f : 0.0f;
  }
}

void Toggle::Set(bool value, bool notify) {
  // Besides saving an event, this ends the calls that toggles of a group make to each other.
  if (isOn_ == value) {
    return;
  }
  // In a group that must keep one on, the on toggle cannot switch itself off.
  if (!value && group && !group->allowSwitchOff && notify) {
    bool othersOn = false;
    for (Toggle* t : group->toggles()) {
      othersOn = othersOn || (t != this && t->isOn());
    }
    if (!othersOn) {
      return;
    }
  }
  // Store the state before telling the group. The others then find this toggle on when they check
  // whether they may switch off.
  isOn_ = value;
  if (isOn_ && group) {
    group->NotifyToggleOn(this);
  }
  UpdateGraphic();
  if (notify) {
    onValueChanged.Invoke(isOn_);
  }
}

void Toggle::SetIsOn(bool value) {
  Set(value, true);
}
// Writes the flag directly: the group is not told, and its keep-one-on rule is not applied.
void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  UpdateGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) {
    return;
  }
  SetIsOn(!isOn_);
}

// Equal limits return 0 rather than dividing by zero. Reversed limits work too: from 10 to 0, a
// value of 2.5 gives -7.5 / -10 = 0.75.
float Slider::normalizedValue() const {
  if (maxValue == minValue) {
    return 0;
  }
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
  // std::clamp needs its lower bound first, and minValue may be the larger one.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) {
    v = std::round(v);
  }
  if (v == value_) {
    // The limits or the direction may have changed even when the value did not, so the anchors are
    // refreshed without an event.
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) {
    onValueChanged.Invoke(value_);
  }
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}
void Slider::SetNormalizedValue(float n) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = vertical ? 1 : 0;
  // With n = 0.25 the fill spans anchors 0 to 0.25, or 0.75 to 1 when reversed; the handle sits at
  // 0.25 or 0.75.
  if (fillRect) {
    fillRect->anchorMin[axis] = reverse ? 1 - n : 0;
    fillRect->anchorMax[axis] = reverse ? 1 : n;
  }
  if (handleRect) {
    float at = reverse ? 1 - n : n;
    handleRect->anchorMin[axis] = at;
    handleRect->anchorMax[axis] = at;
  }
}

void Slider::FromPointer(Vector2 screen) {
  RectTransform* area =
      fillRect && fillRect->parentRect() ? fillRect->parentRect() : GetComponent<RectTransform>();
  // The handle's parent wins over the fill's parent, and the slider's own rectangle is the last
  // resort.
  if (handleRect && handleRect->parentRect()) {
    area = handleRect->parentRect();
  }
  if (!area) {
    return;
  }
  Vector2 local;
  if (!area->ScreenToLocal(screen, local)) {
    return;
  }
  Rect r = area->rect();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  // For r.x = -50, a width of 200 and local.x = 0 this gives 0.25, or 0.75 once reversed. An area
  // without size gives 0.
  float n = vertical ? (r.height > 0 ? (local.y - r.y) / r.height : 0)
                     : (r.width > 0 ? (local.x - r.x) / r.width : 0);
  n = std::clamp(n, 0.0f, 1.0f);
  SetNormalizedValue(reverse ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // A press moves the value at once, without waiting for the drag threshold.
  if (IsInteractable()) {
    FromPointer(e.position);
  }
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) {
    FromPointer(e.position);
  }
}

}  // namespace engine
