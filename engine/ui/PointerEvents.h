#pragma once
// Pointer event data and the handler interfaces UI components implement.
// Events go to the first object up the hierarchy from the hit one that has a
// component with the matching handler.
#include "engine/core/Maths.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

// Base of UI components: when one is disabled or destroyed, pointers stop
// referring to its object, so no event reaches a vanished object.
class UIBehaviour : public Component {
 public:
  void OnDisable() override;
};

struct PointerEventData {
  int pointerId = 0;  // the touch's finger id
  Vector2 position{0.0f};
  Vector2 delta{0.0f};
  Vector2 pressPosition{0.0f};
  GameObject* pointerEnter = nullptr;        // object under the pointer (the hit graphic's)
  GameObject* pointerPress = nullptr;        // object that took the down event
  GameObject* rawPointerPress = nullptr;     // hit object at the down event
  GameObject* pointerDrag = nullptr;         // object receiving drag events
  GameObject* pointerCurrentRaycast = nullptr;  // hit object this frame
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  bool used = false;
  void Use() { used = true; }
};

struct PointerEnterHandler {
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct PointerExitHandler {
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct PointerDownHandler {
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct PointerUpHandler {
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct PointerClickHandler {
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct InitializePotentialDragHandler {
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct BeginDragHandler {
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct DragHandler {
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct EndDragHandler {
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct DropHandler {
  virtual ~DropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};

}  // namespace engine
