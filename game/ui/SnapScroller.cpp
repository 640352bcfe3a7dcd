/*
 * Splits a scroll view's content into evenly stepped pages and glides between them. UpdateLayout
 * places the pages, then records in positions the content position that shows each one. Buttons,
 * drags and GoToScreen choose a target from that table, and Update eases the content towards it.
 * The table fits one view size and one set of active pages, so UpdateLayout has to run again after
 * either changes.
 */
#include "game/ui/SnapScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace ug::VUI {

using engine::Vector2;
using engine::Vector3;

// The copy takes settings only. View, content, buttons, page dots, measured targets and drag state
// start at their defaults, so Awake has to find the copy's own view and content.
SnapScrollerBase::SnapScrollerBase(const SnapScrollerBase& o)
    : engine::UIBehaviour(o),
      transitionSpeed(o.transitionSpeed),
      UseFastSwipe(o.UseFastSwipe),
      FastSwipeThreshold(o.FastSwipeThreshold),
      fastSwipeTarget(o.fastSwipeTarget),
      StartingScreen(o.StartingScreen),
      PageDistance(o.PageDistance),
      axis_(o.axis_) {}

// Fills only the pointers that are still null, so Start can call it again without replacing what
// the scene assigned.
void SnapScrollerBase::Awake() {
  if (!scroll_rect) {
    scroll_rect = GetComponent<engine::ScrollRect>();
  }
  if (!screensContainer && scroll_rect) {
    screensContainer = scroll_rect->content;
  }
}

bool SnapScrollerBase::OwnDirection() const {
  return scroll_rect && (axis_ == 0 ? scroll_rect->horizontal : scroll_rect->vertical);
}

// Without a scroll view the pager's own rectangle counts as the view; with neither, the size is
// zero.
Vector2 SnapScrollerBase::ViewSize() const {
  engine::RectTransform* view = scroll_rect ? scroll_rect->viewRect() : GetComponent<engine::RectTransform>();
  return view ? view->size() : Vector2(0.0f);
}

Vector3 SnapScrollerBase::ContentPosition() const {
  if (!screensContainer) {
    return Vector3(0.0f);
  }
  Vector2 p = screensContainer->localPosition();
  return {p.x, p.y, 0.0f};
}

void SnapScrollerBase::SetContentPosition(const Vector3& p) {
  if (screensContainer) {
    screensContainer->SetLocalPosition({p.x, p.y});
  }
}

void SnapScrollerBase::ScrollToNormalized(float n) {
  if (!scroll_rect) {
    return;
  }
  // Vertical normalised positions count from the bottom; page 0 is at the top.
  if (axis_ == 0) {
    scroll_rect->SetHorizontalNormalizedPosition(n);
  } else {
    scroll_rect->SetVerticalNormalizedPosition(1.0f - n);
  }
}

void SnapScrollerBase::DistributePages() {
  if (!screensContainer) {
    return;
  }
  const Vector2 view = ViewSize();
  // The step is cut to a whole number: a view 333 wide at a PageDistance of 1.2 gives 399.6, so
  // pages lie 399 apart.
  PageStep = static_cast<int>(std::trunc((axis_ == 0 ? view.x : view.y) * PageDistance));
  std::vector<engine::RectTransform*> pages;
  for (engine::Transform* t : screensContainer->transform().children()) {
    // Hidden children take no page number and leave no gap.
    if (!t->gameObject().activeSelf()) {
      continue;
    }
    if (auto* rt = t->gameObject().GetComponent<engine::RectTransform>()) {
      pages.push_back(rt);
    }
  }
  // Even with no pages the count stays at 1, which keeps the clamps to screens - 1 valid.
  screens = std::max(1, static_cast<int>(pages.size()));
  for (size_t i = 0; i < pages.size(); ++i) {
    engine::RectTransform& page = *pages[i];
    // Both anchors sit in the content's top-left corner, so the offsets below are plain distances
    // from it. Y grows upwards, hence the negative offset for vertical pages.
    page.anchorMin = page.anchorMax = {0, 1};
    page.pivot = {0.5f, 0.5f};
    const float offset = static_cast<float>(PageStep) * static_cast<float>(i);
    Vector2 topLeft = axis_ == 0 ? Vector2(offset, 0) : Vector2(0, -offset);
    page.offsetMin = {topLeft.x, topLeft.y - view.y};
    page.offsetMax = {topLeft.x + view.x, topLeft.y};
  }
  // The content runs from the view's top-left corner: view size + step x (pages - 1).
  const float length =
      (axis_ == 0 ? view.x : view.y) + static_cast<float>(PageStep) * static_cast<float>(screens - 1);
  // A view 500 wide with 3 pages 600 apart gives a length of 1700. The scrollable part is then
  // 1200, exactly two steps, which is why evenly spaced scroll fractions land on the pages.
  screensContainer->anchorMin = screensContainer->anchorMax = {0, 1};
  screensContainer->pivot = {0, 1};
  Vector2 size = axis_ == 0 ? Vector2(length, view.y) : Vector2(view.x, length);
  // The place along the paging axis is kept, so a new layout does not scroll back to page 0.
  Vector2 keep = screensContainer->anchoredPosition();
  keep[1 - axis_] = 0.0f;  // flush with the view across the paging axis
  screensContainer->offsetMin = {keep.x, keep.y - size.y};
  screensContainer->offsetMax = {keep.x + size.x, keep.y};
}

void SnapScrollerBase::UpdateLayout() {
  if (scroll_rect && (scroll_rect->horizontalScrollbar || scroll_rect->verticalScrollbar)) {
    engine::LogWarning(
        "Warning, using scrollbors with the Scroll Snap controls is not advised as it causes unpredictable "
        "results");
  }
  DistributePages();
  // Snap targets: the content position that shows page i, read back from the view.
  const Vector3 keep = ContentPosition();
  positions.clear();
  for (int i = 0; i < screens; ++i) {
    // The content really moves to each page in turn and is put back after the loop. Three pages
    // use the fractions 0, 0.5 and 1; a single page uses 0, as screens - 1 would divide by zero.
    ScrollToNormalized(screens > 1 ? static_cast<float>(i) / static_cast<float>(screens - 1) : 0.0f);
    positions.push_back(ContentPosition());
  }
  SetContentPosition(keep);
  lastViewSize_ = ViewSize();
}

void SnapScrollerBase::Start() {
  Awake();
  // Has to come before the starting page is chosen, since it counts the screens.
  UpdateLayout();
  // StartingScreen counts from 1; the current screen counts from 0 like every page index.
  currentScreen = std::clamp(StartingScreen - 1, 0, screens - 1);
  ScrollToNormalized(screens > 1 ? static_cast<float>(StartingScreen - 1) / static_cast<float>(screens - 1)
                                 : 0.0f);
  ChangeBulletsInfo(currentScreen);
  if (NextButton) {
    // The handler keeps a bare pointer to this pager, which must therefore still exist whenever
    // the button is clicked.
    NextButton->onClick += [this] { NextScreen(); };
  }
  if (PrevButton) {
    PrevButton->onClick += [this] { PreviousScreen(); };
  }
}

// Finds the page whose target lies nearest. With targets 0, -600 and -1200 and the content at
// -350, the distances are 350, 250 and 850, so the result is 1. On a tie the lower page wins.
int SnapScrollerBase::CurrentScreenFromPosition() const {
  if (positions.empty()) {
    return 0;
  }
  const Vector3 p = ContentPosition();
  int best = 0;
  float bestDist = glm::length(positions[0] - p);
  for (int i = 1; i < static_cast<int>(positions.size()); ++i) {
    float d = glm::length(positions[static_cast<size_t>(i)] - p);
    if (d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  return best;
}

void SnapScrollerBase::ChangeBulletsInfo(int page) {
  if (!Pagination) {
    return;
  }
  const auto& toggles = Pagination->toggles();
  for (size_t k = 0; k < toggles.size(); ++k) {
    // Set without notice, so that lighting a dot here does not reach listeners as if the user had
    // chosen it.
    toggles[k]->SetIsOnWithoutNotify(static_cast<int>(k) == page);
  }
}

// currentScreen moves on at once, not when the glide ends, so quick clicks add up: two from page 0
// aim at page 2. On the last page nothing happens.
void SnapScrollerBase::NextScreen() {
  if (currentScreen < screens - 1 && currentScreen + 1 < static_cast<int>(positions.size())) {
    ++currentScreen;
    lerp = true;
    lerp_target = positions[static_cast<size_t>(currentScreen)];
    ChangeBulletsInfo(currentScreen);
  }
}

void SnapScrollerBase::PreviousScreen() {
  if (currentScreen > 0 && currentScreen - 1 < static_cast<int>(positions.size())) {
    --currentScreen;
    lerp = true;
    lerp_target = positions[static_cast<size_t>(currentScreen)];
    ChangeBulletsInfo(currentScreen);
  }
}

// Serves the quick flick. currentScreen then holds the page OnDrag recorded at the start, so the
// glide ends one page from there however far the content was pulled.
void SnapScrollerBase::NextScreenCommand() {
  if (currentScreen < screens - 1 && currentScreen + 1 < static_cast<int>(positions.size())) {
    lerp = true;
    lerp_target = positions[static_cast<size_t>(currentScreen + 1)];
    ChangeBulletsInfo(currentScreen + 1);
  }
}

void SnapScrollerBase::PrevScreenCommand() {
  if (currentScreen > 0 && currentScreen - 1 < static_cast<int>(positions.size())) {
    lerp = true;
    lerp_target = positions[static_cast<size_t>(currentScreen - 1)];
    ChangeBulletsInfo(currentScreen - 1);
  }
}

// An index out of range is ignored, not clamped, and a glide under way goes on.
void SnapScrollerBase::GoToScreen(int screenIndex) {
  if (screenIndex < 0 || screenIndex >= screens || screenIndex >= static_cast<int>(positions.size())) {
    return;
  }
  lerp = true;
  lerp_target = positions[static_cast<size_t>(screenIndex)];
  ChangeBulletsInfo(screenIndex);
}

void SnapScrollerBase::AddChild(engine::GameObject* go) {
  if (!go || !screensContainer) {
    return;
  }
  go->SetParent(&screensContainer->gameObject(), false);
  UpdateLayout();
  currentScreen = std::clamp(currentScreen, 0, screens - 1);
  if (!positions.empty()) {
    // Set directly, without a glide, because the layout under the old position has changed.
    SetContentPosition(positions[static_cast<size_t>(currentScreen)]);
  }
}

bool SnapScrollerBase::RemoveChild(int index, engine::GameObject*& ChildRemoved) {
  ChildRemoved = nullptr;
  if (!screensContainer || index < 0 || index >= screensContainer->gameObject().childCount()) {
    return false;
  }
  ChildRemoved = screensContainer->gameObject().GetChild(index);
  // The child is detached but not destroyed; the caller receives it through ChildRemoved.
  ChildRemoved->SetParent(nullptr, false);
  UpdateLayout();
  // If page 2 of 3 was showing and one page goes, the index drops to 1, the new last page.
  currentScreen = std::clamp(currentScreen, 0, screens - 1);
  if (!positions.empty()) {
    SetContentPosition(positions[static_cast<size_t>(currentScreen)]);
  }
  return true;
}

void SnapScrollerBase::Update() {
  if (lerp && screensContainer) {
    // The share of the remaining way covered in this frame: 7.5 x 0.02 s = 0.15, so 600 units
    // shrink by 90. The upper limit keeps a long frame from overshooting the target.
    const float k = std::clamp(transitionSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
    Vector3 p = glm::mix(ContentPosition(), lerp_target, k);
    SetContentPosition(p);
    const float d = glm::length(p - lerp_target);
    // Easing by a share only creeps closer, so the last bit is jumped to end the glide.
    if (d < 0.005f) {
      SetContentPosition(lerp_target);
      lerp = false;
    }
    if (d < 10.0f) {
      ChangeBulletsInfo(CurrentScreenFromPosition());
    }
  }
  if (fastSwipeTimer) {
    // Counts frames, not time, so the limit of 30 lasts half a second at 60 frames per second.
    ++fastSwipeCounter;
  }
}

void SnapScrollerBase::OnBeginDrag(engine::PointerEventData&) {}

void SnapScrollerBase::OnDrag(engine::PointerEventData&) {
  // OnEndDrag sets startDrag again, so only the first move of each drag records the start values
  // below.
  if (!startDrag) {
    return;
  }
  startDrag = false;
  startPosition = ContentPosition();
  fastSwipeCounter = 0;
  fastSwipeTimer = true;
  currentScreen = CurrentScreenFromPosition();
  // Stops a running glide, which would otherwise pull the content away from the finger.
  lerp = false;
}

void SnapScrollerBase::OnEndDrag(engine::PointerEventData&) {
  startDrag = true;
  if (!OwnDirection()) {
    return;
  }
  // The scroll view's own glide would fight ours.
  if (scroll_rect) {
    scroll_rect->StopMovement();
  }
  const Vector3 now = ContentPosition();
  fastSwipe = false;
  fastSwipeTimer = false;
  // A flick must be both short and far enough: with the defaults, 140 units within 12 frames
  // counts, while 80 units does not.
  if (UseFastSwipe && fastSwipeCounter <= fastSwipeTarget &&
      std::abs(startPosition[axis_] - now[axis_]) > static_cast<float>(FastSwipeThreshold)) {
    fastSwipe = true;
  }
  if (fastSwipe) {
    // One page on when the content moved towards the next page's target.
    const float moved = now[axis_] - startPosition[axis_];
    // Taking the direction from the targets serves both axes, whichever way the content moves.
    // With targets 0 and -600, a move of -140 gives a positive product and so the next page.
    const float towardsNext = positions.size() > 1 ? positions[1][axis_] - positions[0][axis_] : -1.0f;
    if (moved * towardsNext > 0) {
      NextScreenCommand();
    } else {
      PrevScreenCommand();
    }
  } else {
    lerp = true;
    currentScreen = CurrentScreenFromPosition();
    lerp_target = positions.empty() ? now : positions[static_cast<size_t>(currentScreen)];
  }
}

void VSnapScroller::LateUpdate() {
  // UpdateLayout stores the new size, so one change of size causes one new layout.
  if (ViewSize() != lastViewSize_) {
    UpdateLayout();
  }
}

}  // namespace ug::VUI
