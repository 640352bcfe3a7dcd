// Snap scrollers: page layout, gliding to the nearest page, fast swipes, buttons
// and page dots, adding and removing pages.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/ui/SnapScroller.h"

using namespace engine;
using namespace ug::VUI;

namespace {

// Builds one scroller under a canvas and drives it by hand. A test calls Build, sets further
// fields, runs Frames(1) so that the start code executes, and only then drags or presses. The
// clock moves by 1/60 s per frame, so swipe speeds do not depend on the machine.
class Snap : public ::testing::Test {
 protected:
  void SetUp() override {
    // GameObject::Create takes no world, so this one must be current before the first node is
    // made. UISystem is used through static calls and outlives a test, so it is reset as well.
    world.MakeCurrent();
    UISystem::Reset();
    UISystem::SetScreenSize(540, 960);
    root = Node("Canvas", nullptr);
    root->AddComponent<Canvas>();
    root->AddComponent<GraphicRaycaster>();
  }
  GameObject* Node(const char* name, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    go->AddComponent<RectTransform>();
    return go;
  }
  // A 300 x 200 view in the middle of the screen with `pages` pages.
  template <class T>
  T* Build(int pages, bool horizontal, int dots) {
    view = Node("View", root);
    view->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {300, 200});
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = horizontal;
    scroll->vertical = !horizontal;
    scroll->inertia = false;
    content = Node("Content", view);
    scroll->content = content->GetComponent<RectTransform>();
    for (int i = 0; i < pages; ++i) Node("Page", content)->AddComponent<Image>();
    GameObject* dotsGo = Node("Dots", root);
    group = dotsGo->AddComponent<ToggleGroup>();
    // Lets all the dots be off at once, the state expected when the current page has no dot of its
    // own.
    group->allowSwitchOff = true;
    for (int i = 0; i < dots; ++i) {
      auto* t = Node("Dot", dotsGo)->AddComponent<Toggle>();
      t->SetGroup(group);
    }
    auto* s = view->AddComponent<T>();
    s->Pagination = group;
    return s;
  }
  // feed runs between the input's BeginFrame and ProcessInput, so its events belong to this frame.
  // It is then replaced by an empty function: a pointer event is delivered once, even when n is
  // large.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.clock().BeginFrame(1.0 / 60.0);
      input.BeginFrame();
      feed(input);
      feed = [](Input&) {};
      UISystem::ProcessInput(input);
      world.RunStarts();
      world.RunUpdate();
      world.RunLateUpdate();
      world.EndFrame();
    }
  }
  // Takes moveFrames + 2 frames: one to press, the moves, and one to release at the end point. The
  // number of moves sets the speed: 60 last a second, 5 about a twelfth of one. From x 400 to 150
  // in 60 moves, a step is about 4.2 px.
  void Drag(Vector2 from, Vector2 to, int moveFrames) {
    feed = [=](Input& in) { in.PointerDown(1, from); };
    Frames(1);
    for (int i = 1; i <= moveFrames; ++i) {
      Vector2 p = from + (to - from) * (float(i) / float(moveFrames));
      feed = [=](Input& in) { in.PointerMove(1, p); };
      Frames(1);
    }
    feed = [=](Input& in) { in.PointerUp(1, to); };
    Frames(1);
  }
  std::vector<bool> Dots() const {
    std::vector<bool> on;
    for (Toggle* t : group->toggles()) on.push_back(t->isOn());
    return on;
  }
  float ContentX() const { return content->GetComponent<RectTransform>()->localPosition().x; }

  World world;
  Input input;
  std::function<void(Input&)> feed = [](Input&) {};
  GameObject* root = nullptr;
  GameObject* view = nullptr;
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
  ToggleGroup* group = nullptr;
};

TEST_F(Snap, PagesAreLaidOutAtTheStepAndEachTargetShowsItsPage) {
  auto* s = Build<HSnapScroller>(3, true, 3);
  Frames(1);
  EXPECT_EQ(s->screens, 3);
  EXPECT_EQ(s->PageStep, 360);  // 300 x 1.2
  EXPECT_EQ(content->GetComponent<RectTransform>()->size(), Vector2(300 + 2 * 360, 200));
  ASSERT_EQ(s->positions.size(), 3u);
  auto* page2 = content->GetChild(2)->GetComponent<RectTransform>();
  for (int i = 0; i < 3; ++i) {
    // Puts the content at the stored position by hand, without a glide; page i must then be
    // centred on the view, at half of 540 x 960.
    content->GetComponent<RectTransform>()->SetLocalPosition({s->positions[i].x, s->positions[i].y});
    Vector2 centre = content->GetChild(i)->GetComponent<RectTransform>()->ScreenRect().center();
    EXPECT_NEAR(centre.x, 270, 1e-2) << i;
    EXPECT_NEAR(centre.y, 480, 1e-2) << i;
  }
  EXPECT_NEAR(page2->size().x, 300, 1e-3);
  content->GetComponent<RectTransform>()->SetLocalPosition({s->positions[0].x, s->positions[0].y});
  EXPECT_EQ(s->currentScreen, 0);
  EXPECT_EQ(Dots(), (std::vector<bool>{true, false, false}));
}

TEST_F(Snap, SlowDragGlidesToTheNearestPageAndFlickMovesOnePage) {
  auto* s = Build<HSnapScroller>(3, true, 3);
  Frames(1);
  // Slow: 60 frames (past the fast-swipe window), 250 px left: nearer page 1.
  Drag({400, 480}, {150, 480}, 60);
  // Page 1 is nearer because 250 px is more than half the step of 360, that is 180. The 90 frames
  // leave 1.5 s for the glide to settle.
  Frames(90);
  EXPECT_NEAR(ContentX(), s->positions[1].x, 0.01);
  EXPECT_EQ(s->currentScreen, 1);
  EXPECT_EQ(Dots(), (std::vector<bool>{false, true, false}));
  // Slow but short: back to the same page.
  Drag({300, 480}, {250, 480}, 60);
  // 50 px is under the 180 px half step, so page 1 stays nearest.
  Frames(90);
  EXPECT_NEAR(ContentX(), s->positions[1].x, 0.01);
  // Quick flick of 150 px to the left: one page on, even though page 1 is nearer.
  Drag({350, 480}, {200, 480}, 5);
  // 150 px is also under 180, so distance alone would return to page 1; the speed of the swipe
  // carries it on.
  Frames(90);
  EXPECT_NEAR(ContentX(), s->positions[2].x, 0.01);
  // Quick flick right: one page back.
  Drag({200, 480}, {350, 480}, 5);
  Frames(90);
  EXPECT_NEAR(ContentX(), s->positions[1].x, 0.01);
}

TEST_F(Snap, ButtonsGoToAndFewerDotsThanPages) {
  auto* s = Build<HSnapScroller>(4, true, 2);
  GameObject* next = Node("Next", root);
  // Assigned before the first frame, so the scroller finds the button when it starts.
  s->NextButton = next->AddComponent<Button>();
  Frames(1);
  s->NextButton->Press();
  Frames(90);
  EXPECT_EQ(s->currentScreen, 1);
  EXPECT_NEAR(ContentX(), s->positions[1].x, 0.01);
  s->NextScreen();
  s->NextScreen();
  s->NextScreen();  // past the last page: ignored
  Frames(120);
  EXPECT_EQ(s->currentScreen, 3);
  EXPECT_EQ(Dots(), (std::vector<bool>{false, false}));  // no dot for page 3
  // Valid indexes are 0 to 3; for 7 no glide begins, so lerp stays false.
  s->GoToScreen(7);  // ignored
  EXPECT_FALSE(s->lerp);
  s->GoToScreen(0);
  Frames(120);
  EXPECT_NEAR(ContentX(), s->positions[0].x, 0.01);
  EXPECT_EQ(s->currentScreen, 3);  // GoToScreen moves the view and the dots only
  EXPECT_EQ(Dots(), (std::vector<bool>{true, false}));
}

TEST_F(Snap, StartingScreenCountsFromOne) {
  auto* s = Build<HSnapScroller>(3, true, 3);
  s->StartingScreen = 2;
  Frames(1);
  EXPECT_EQ(s->currentScreen, 1);
  EXPECT_NEAR(ContentX(), s->positions[1].x, 0.01);
  EXPECT_EQ(Dots(), (std::vector<bool>{false, true, false}));
}

TEST_F(Snap, AddAndRemoveChildKeepTheCurrentPageClamped) {
  auto* s = Build<HSnapScroller>(3, true, 0);
  Frames(1);
  s->NextScreen();
  s->NextScreen();
  Frames(120);
  // Stays null when the index is out of range; otherwise it receives the removed page, which
  // AddChild puts back below.
  GameObject* removed = nullptr;
  EXPECT_FALSE(s->RemoveChild(5, removed));
  EXPECT_EQ(removed, nullptr);
  ASSERT_TRUE(s->RemoveChild(2, removed));
  ASSERT_NE(removed, nullptr);
  // The page in view was index 2, the last one. With two pages left the index drops to 1, and the
  // content has already moved there without a frame being run.
  EXPECT_EQ(s->screens, 2);
  EXPECT_EQ(s->currentScreen, 1);
  EXPECT_NEAR(ContentX(), s->positions[1].x, 0.01);
  s->AddChild(removed);
  EXPECT_EQ(s->screens, 3);
  EXPECT_EQ(s->currentScreen, 1);
}

TEST_F(Snap, VerticalPagesRunDownAndScrollBarsWarn) {
  auto* s = Build<VSnapScroller>(3, false, 3);
  GameObject* bar = Node("Bar", view);
  scroll->verticalScrollbar = bar->AddComponent<Scrollbar>();
  // Must be listening before the first frame, in which the warning is logged.
  LogCapture log;
  Frames(1);
  EXPECT_TRUE(log.Has("Warning, using scrollbors with the Scroll Snap controls is not advised as it causes unpredictable results"));
  scroll->verticalScrollbar = nullptr;
  auto* page1 = content->GetChild(1)->GetComponent<RectTransform>();
  EXPECT_LT(page1->ScreenRect().center().y, content->GetChild(0)->GetComponent<RectTransform>()->ScreenRect().center().y);
  // Dragging up brings the next page (below) into view.
  Drag({270, 400}, {270, 550}, 5);
  Frames(90);
  EXPECT_NEAR(page1->ScreenRect().center().y, 480, 0.05);
  // The view grows: pages are laid out again at the new step.
  view->GetComponent<RectTransform>()->SetSizeDelta({300, 300});
  Frames(1);
  // The step follows the view's height here: 300 x 1.2 = 360, where a height of 200 gives 240.
  EXPECT_EQ(s->PageStep, 360);
}

}  // namespace
