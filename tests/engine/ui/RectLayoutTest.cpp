// Rectangle placement: anchors, pivot, offsets, rotation, scale and canvas scaling.
#include <glm/gtc/quaternion.hpp>

#include "tests/engine/ui/UIFixture.h"

namespace uitest {
namespace {

using RectLayout = UIFixture;

// Anchors are fractions of the parent's size, and offsets are pixels from the anchor points to the
// rectangle's lower-left and upper-right corners.
struct PlaceCase {
  const char* name;
  Vector2 anchorMin, anchorMax, offsetMin, offsetMax, pivot;
  engine::Rect expectScreen;  // x, y, w, h in window pixels
};

TEST_F(RectLayout, AnchorsOffsetsAndPivotPlaceTheRectangle) {
  const PlaceCase cases[] = {
      {"centred 100x50", {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25}, {50, 25}, {0.5f, 0.5f}, {220, 455, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {10, 20}, {-30, -40}, {0.5f, 0.5f}, {10, 20, 500, 900}},
      {"top-left corner", {0, 1}, {0, 1}, {0, -80}, {120, 0}, {0, 1}, {0, 880, 120, 80}},
      {"bottom strip", {0, 0}, {1, 0}, {0, 0}, {0, 100}, {0.5f, 0}, {0, 0, 540, 100}},
      {"right half", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {1, 0.5f}, {270, 0, 270, 960}},
  };
  // Each edge is anchor times parent size plus offset. On the 540 by 960 canvas the centred case
  // starts at x = 270 - 50 = 220, and the stretched one is 540 - 10 - 30 = 500 wide. The pivot
  // varies but does not move a rectangle that is neither turned nor scaled.
  for (const PlaceCase& c : cases) {
    GameObject* go = GameObject::Create(c.name, &canvasObject->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->offsetMin = c.offsetMin;
    rt->offsetMax = c.offsetMax;
    rt->pivot = c.pivot;
    engine::Rect r = rt->ScreenRect();
    EXPECT_NEAR(r.x, c.expectScreen.x, 1e-3) << c.name;
    EXPECT_NEAR(r.y, c.expectScreen.y, 1e-3) << c.name;
    EXPECT_NEAR(r.width, c.expectScreen.width, 1e-3) << c.name;
    EXPECT_NEAR(r.height, c.expectScreen.height, 1e-3) << c.name;
  }
}

TEST_F(RectLayout, NestedRotationAndScaleTurnAboutThePivot) {
  // The parent is centred on (270, 480) and spans x from 170 to 370 and y from 430 to 530.
  RectTransform* parent = Rect("parent", nullptr, {0.5f, 0.5f}, {200, 100});
  RectTransform* child = Rect("child", &parent->gameObject(), {1, 1}, {20, 20});
  // Child centre at the parent's top-right corner.
  EXPECT_NEAR(child->ScreenRect().center().x, 370, 1e-3);
  EXPECT_NEAR(child->ScreenRect().center().y, 530, 1e-3);
  // Doubling about the centre pivot takes the corner from 100 to 200 right of it, so x is 270 +
  // 200 = 470, and the child's 20 becomes 40.
  parent->transform().SetLocalScale({2, 2, 1});
  EXPECT_NEAR(child->ScreenRect().center().x, 470, 1e-3);
  EXPECT_NEAR(child->ScreenRect().width, 40, 1e-3);
  // The scale is reset first, so that the next numbers come from the turn alone.
  parent->transform().SetLocalScale({1, 1, 1});
  parent->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 0, 1)));
  // A quarter turn anticlockwise takes (100, 50) to (-50, 100) round the centre.
  EXPECT_NEAR(child->ScreenRect().center().x, 270 - 50, 1e-2);
  EXPECT_NEAR(child->ScreenRect().center().y, 480 + 100, 1e-2);
  EXPECT_TRUE(parent->ContainsScreenPoint({270 + 40, 480}));   // inside the turned 100-wide span
  EXPECT_FALSE(parent->ContainsScreenPoint({270 + 90, 480}));  // was inside before the turn
}

TEST_F(RectLayout, SizeDeltaAndAnchoredPositionStayConsistent) {
  RectTransform* rt = Rect("r", nullptr, {0.5f, 0.5f}, {100, 40}, {30, 10});
  rt->pivot = {0, 0};
  // Read after the pivot is changed, because the anchored position is that of the pivot and
  // changes with it.
  Vector2 pos = rt->anchoredPosition();
  rt->SetSizeDelta({60, 60});
  EXPECT_EQ(rt->anchoredPosition(), pos);
  EXPECT_EQ(rt->sizeDelta(), Vector2(60, 60));
  rt->SetAnchoredPosition({0, 0});
  // With the pivot in the lower-left corner, position (0, 0) puts that corner on the anchor, and
  // the upper offset equals the size.
  EXPECT_EQ(rt->offsetMin, Vector2(0, 0));
  EXPECT_EQ(rt->offsetMax, Vector2(60, 60));
}

TEST_F(RectLayout, CanvasScalesWithTheWindow) {
  RectTransform* rt = Rect("r", nullptr, {1, 1}, {100, 100}, {-50, -50});
  UISystem::SetScreenSize(1080, 1920);
  // The window is twice the canvas's 540 by 960 reference in both directions. The canvas keeps its
  // size in units, and only the conversion to pixels doubles.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
  EXPECT_EQ(canvasObject->GetComponent<RectTransform>()->size(), Vector2(540, 960));
  engine::Rect r = rt->ScreenRect();
  // The 100-unit square touches the right edge, so its left side is 200 pixels in from 1080.
  EXPECT_NEAR(r.x, 1080 - 200, 1e-3);
  EXPECT_NEAR(r.width, 200, 1e-3);
  // Without scaling one unit is one pixel, so the canvas takes the window's size.
  canvas->scaleWithScreenSize = false;
  EXPECT_EQ(canvasObject->GetComponent<RectTransform>()->size(), Vector2(1080, 1920));
}

}  // namespace
}  // namespace uitest
