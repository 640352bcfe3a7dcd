/*
 * Declares the controls that share one base for pointer state and tint. The base tracks pressed
 * and hovered from pointer events and reapplies the tint each frame; Button, Toggle and Slider add
 * a click, an on/off state and a ranged value. Toggles and their group refer to each other by
 * plain pointers, kept in step by Register and Unregister. Copying a control carries over settings
 * and values, but not references to other objects or listeners.
 */
#pragma once
// Interactive UI controls: the shared pressed/highlighted/disabled colour tint,
// buttons, toggles (with groups) and sliders.
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct ColorBlock {
  Color normalColor{1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public UIBehaviour, public PointerEnterHandler, public PointerExitHandler,
                   public PointerDownHandler, public PointerUpHandler {
 public:
  enum class Transition { None = 0, ColorTint };
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Graphic* targetGraphic = nullptr;  // found on the object at Awake when not set

  // Own flag and every canvas group above allowing interaction.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  bool isHighlighted() const { return hovered_; }
  // The tint the target graphic shows now (multiplied with its colour when drawn).
  Color currentTint() const;

  void Awake() override;
  void LateUpdate() override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnDisable() override;

 protected:
  Selectable() = default;
  // targetGraphic is left null so that Awake can find the copy's own graphic instead of tinting
  // the source's. The pressed and hovered flags start false.
  Selectable(const Selectable& o)
      : UIBehaviour(o), interactable(o.interactable), transition(o.transition), colors(o.colors) {}
  void ApplyTint();
  bool pressed_ = false;
  bool hovered_ = false;
};

class Button : public Selectable, public PointerClickHandler {
 public:
  Button() = default;
  Button(const Button& o) : Selectable(o) {}
  Event<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  // What a click does, for code that presses the button.
  void Press();
};

class Toggle;

class ToggleGroup : public UIBehaviour {
 public:
  // While false, Toggle::Set refuses to switch off the last toggle that is on.
  // SetIsOnWithoutNotify is not held to this.
  bool allowSwitchOff = false;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyToggleOn(Toggle* t);
  bool AnyTogglesOn() const;
  // A live view: registering or unregistering a toggle changes the vector and can invalidate
  // iterators into it.
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 private:
  // Not owned. A toggle takes itself out in OnDestroy, which keeps dead pointers from staying
  // here.
  std::vector<Toggle*> toggles_;
};

class Toggle : public Selectable, public PointerClickHandler {
 public:
  Toggle() = default;
  // The copy keeps its on state but belongs to no group until one is assigned.
  Toggle(const Toggle& o) : Selectable(o), graphic(nullptr), group(nullptr), isOn_(o.isOn_) {}
  Graphic* graphic = nullptr;  // the checkmark, shown while on
  // Assigning this directly is enough before Awake, which registers the toggle. Later use
  // SetGroup, which also leaves the old group.
  ToggleGroup* group = nullptr;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  void SetGroup(ToggleGroup* g);
  void OnPointerClick(PointerEventData& e) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void Set(bool value, bool notify);
  void UpdateGraphic();
  // Starts on, so a first SetIsOn(true) changes nothing and sends no event.
  bool isOn_ = true;
};

class Slider : public Selectable, public DragHandler, public InitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft, BottomToTop, TopToBottom };
  Slider() = default;
  // Keeps the range and value, while fillRect and handleRect start null and listeners are not
  // carried over.
  Slider(const Slider& o)
      : Selectable(o), direction(o.direction), minValue(o.minValue), maxValue(o.maxValue),
        wholeNumbers(o.wholeNumbers), value_(o.value_) {}
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  // Being a handler is enough to stop the event here, so a scroll view around the slider does not
  // receive it.
  void OnInitializePotentialDrag(PointerEventData& e) override { (void)e; }
  void Awake() override { UpdateVisuals(); }

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void FromPointer(Vector2 screen);
  float value_ = 0;
};

}  // namespace engine
