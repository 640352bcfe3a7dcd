/*
 * Declares a bar and a view that take part in the pointer routing of UISystem as drag handlers.
 * The bar holds one value; the view holds a content rectangle, a velocity and the state of the
 * drag in progress, and can point to one bar per axis. The rectangles and bars are plain pointers
 * that start null.
 */
#pragma once
// A scroll view: the content moves inside the viewport under drags, with
// elastic edges and inertia (on unscaled time), and optional scroll bars.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Scrollbar : public Selectable, public DragHandler, public InitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, BottomToTop };
  Scrollbar() = default;
  // A copy keeps the settings and the value, but handleRect starts null and the listeners of
  // onValueChanged stay behind, so both must be wired up again.
  Scrollbar(const Scrollbar& o) : Selectable(o), direction(o.direction), size(o.size), value_(o.value_) {}
  RectTransform* handleRect = nullptr;
  Direction direction = Direction::BottomToTop;
  float size = 0.2f;  // handle length as a fraction of the bar
  Event<float> onValueChanged;
  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void OnDrag(PointerEventData& e) override;
  // The empty body still makes the bar a handler: ExecuteHierarchy stops at the first object that
  // has one, so the event does not climb to a ScrollRect above the bar.
  void OnInitializePotentialDrag(PointerEventData& e) override { (void)e; }

 private:
  void UpdateVisuals();
  float value_ = 0;
};

class ScrollRect : public UIBehaviour, public InitializePotentialDragHandler, public BeginDragHandler,
                   public DragHandler, public EndDragHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic, Clamped };
  ScrollRect() = default;
  // Copies settings only: content, viewport and both scrollbars start null, velocity starts at
  // zero and the copy is not dragging, whatever the source was doing.
  ScrollRect(const ScrollRect& o)
      : UIBehaviour(o), horizontal(o.horizontal), vertical(o.vertical), movementType(o.movementType),
        elasticity(o.elasticity), inertia(o.inertia), decelerationRate(o.decelerationRate) {}

  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // null: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  Scrollbar* horizontalScrollbar = nullptr;
  Scrollbar* verticalScrollbar = nullptr;
  Vector2 velocity{0.0f};
  Event<Vector2> onValueChanged;

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  // Axis 0 is x and axis 1 is y.
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }
  // Clears the speed only; dragging_ and the content's position are left as they are.
  void StopMovement() { velocity = Vector2(0.0f); }
  bool isDragging() const { return dragging_; }
  RectTransform* viewRect() const;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds2 {
    Vector2 min{0.0f}, max{0.0f};
    Vector2 size() const { return max - min; }
  };
  Bounds2 ViewBounds() const;
  Bounds2 ContentBounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentPosition(Vector2 position);
  void SetNormalizedPositionAxis(float value, int axis);
  void UpdateScrollbars();

  bool dragging_ = false;
  Vector2 pointerStart_{0.0f};
  Vector2 contentStart_{0.0f};
  Vector2 prevPosition_{0.0f};
  bool havePrev_ = false;
};

}  // namespace engine
