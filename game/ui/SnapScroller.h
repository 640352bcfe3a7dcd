#pragma once
// Pagers over a scroll view: the content's active children become equal pages, a
// drag ends by gliding to the nearest page, a quick flick moves one page, and
// optional next/previous buttons and page dots follow. HSnapScroller pages run
// to the right, VSnapScroller pages run downwards.
#include <vector>

#include "engine/core/Maths.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class ToggleGroup;
}  // namespace engine

namespace ug::VUI {

class SnapScrollerBase : public engine::UIBehaviour, public engine::BeginDragHandler, public engine::DragHandler,
                         public engine::EndDragHandler {
 public:
  engine::RectTransform* screensContainer = nullptr;
  int screens = 1;
  std::vector<engine::Vector3> positions;
  engine::ScrollRect* scroll_rect = nullptr;
  bool lerp = false;
  engine::Vector3 lerp_target{0.0f};
  float transitionSpeed = 7.5f;
  bool UseFastSwipe = true;
  int FastSwipeThreshold = 100;
  bool fastSwipeTimer = false;
  int fastSwipeCounter = 0;
  int fastSwipeTarget = 30;
  bool fastSwipe = false;
  bool startDrag = true;
  engine::Vector3 startPosition{0.0f};
  int currentScreen = 0;
  int StartingScreen = 1;  // counted from 1
  float PageDistance = 1.2f;
  int PageStep = 0;
  engine::ToggleGroup* Pagination = nullptr;
  engine::Button* NextButton = nullptr;
  engine::Button* PrevButton = nullptr;

  int CurrentPage() const { return CurrentScreenFromPosition(); }
  void NextScreen();
  void PreviousScreen();
  void GoToScreen(int screenIndex);
  void NextScreenCommand();
  void PrevScreenCommand();
  void UpdateLayout();
  void ForceUpdateLayout() { UpdateLayout(); }
  void AddChild(engine::GameObject* go);
  // False (nothing removed) for an index outside the pages.
  bool RemoveChild(int index, engine::GameObject*& ChildRemoved);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 protected:
  explicit SnapScrollerBase(int axis) : axis_(axis) {}
  SnapScrollerBase(const SnapScrollerBase& o);
  engine::Vector3 ContentPosition() const;
  void SetContentPosition(const engine::Vector3& p);
  int CurrentScreenFromPosition() const;
  void ChangeBulletsInfo(int page);
  void DistributePages();
  engine::Vector2 ViewSize() const;
  void ScrollToNormalized(float n);
  bool OwnDirection() const;

  int axis_;  // 0 horizontal, 1 vertical
  engine::Vector2 lastViewSize_{0.0f};
};

class HSnapScroller : public SnapScrollerBase {
 public:
  HSnapScroller() : SnapScrollerBase(0) {}
  HSnapScroller(const HSnapScroller& o) : SnapScrollerBase(o) {}
};

class VSnapScroller : public SnapScrollerBase {
 public:
  VSnapScroller() : SnapScrollerBase(1) {}
  VSnapScroller(const VSnapScroller& o) : SnapScrollerBase(o) {}
  // Lays out again when the view's size changes.
  void LateUpdate() override;
};

}  // namespace ug::VUI
