// Pointer routing: hits, click, enter/exit, drag and drop, blocking and gating.
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "tests/engine/ui/UIFixture.h"

namespace uitest {
namespace {

// Records every pointer event it receives.
class Recorder : public UIBehaviour, public PointerEnterHandler, public PointerExitHandler,
                 public PointerDownHandler, public PointerUpHandler, public PointerClickHandler,
                 public BeginDragHandler, public DragHandler, public EndDragHandler, public DropHandler {
 public:
  // The log is borrowed, so it must outlive the recorder's last event.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnBeginDrag(PointerEventData&) override { Add("begin"); }
  void OnDrag(PointerEventData&) override { Add("drag"); }
  void OnEndDrag(PointerEventData&) override { Add("end"); }
  void OnDrop(PointerEventData&) override { Add("drop"); }

 private:
  // Prefixing the object's name lets several recorders share one log, which then shows the order
  // of events across objects.
  void Add(const char* what) { log_->push_back(gameObject().name() + ":" + what); }
  std::vector<std::string>* log_;
};

// Two images of 100 by 100 with a gap between them: A covers x from 120 to 220 and B from 320 to
// 420, both centred on y 480.
class PointerRouting : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    a = Img("A", nullptr, {0.5f, 0.5f}, {100, 100}, {-100, 0});  // centre (170, 480)
    b = Img("B", nullptr, {0.5f, 0.5f}, {100, 100}, {100, 0});   // centre (370, 480)
    a->gameObject().AddComponent<Recorder>(&log);
    b->gameObject().AddComponent<Recorder>(&log);
  }
  std::vector<std::string> log;
  Image* a = nullptr;
  Image* b = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(PointerRouting, TapSendsEnterDownUpClickExit) {
  Tap({170, 480});
  // The exit comes last, once the finger is lifted, because a touch that has ended is over
  // nothing.
  EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));
  EXPECT_FALSE(UISystem::IsPointerOverUI(0));
}

TEST_F(PointerRouting, DragFromOneToAnotherDropsAndIsNoClick) {
  // At release A gets its up first, then B the drop, and A's end comes last, so a drop handler
  // runs before the drag's source is told it is over. Neither gets a click.
  DragPath({170, 480}, {370, 480}, 4);
  // Drag events stay with A while the finger crosses the gap and enters B; B gets the drop.
  EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:begin", "A:drag", "A:exit", "A:drag", "B:enter", "A:drag", "A:drag",
                      "A:up", "B:drop", "A:end", "B:exit"}));
}

TEST_F(PointerRouting, ReleasingElsewhereIsNoClick) {
  UISystem::dragThreshold = 1000;  // no drag: the press just moves off
  // Press, move and release each get a frame of their own, so the pointer is seen over B before it
  // is lifted.
  Frame([&](Input& in) { in.PointerDown(1, {170, 480}); });
  Frame([&](Input& in) { in.PointerMove(1, {370, 480}); });
  Frame([&](Input& in) { in.PointerUp(1, {370, 480}); });
  // The threshold is static, so it is put back for the tests that follow.
  UISystem::dragThreshold = 10;
  EXPECT_EQ(std::count(log.begin(), log.end(), "A:click"), 0);
  // The up goes to the object that was pressed, even though the finger is over B by then.
  EXPECT_EQ(std::count(log.begin(), log.end(), "A:up"), 1);
}

TEST_F(PointerRouting, TopmostGraphicWinsAndPointerOverUIIsPerFinger) {
  // The cover lies over A's centre and is created after it, so it is drawn on top. The second
  // finger at (20, 20) is outside all the images.
  Image* cover = Img("Cover", nullptr, {0.5f, 0.5f}, {60, 60}, {-100, 0});
  Frame([&](Input& in) {
    in.PointerDown(1, {170, 480});
    in.PointerDown(2, {20, 20});
  });
  EXPECT_EQ(UISystem::Raycast({170, 480}), cover);
  // The finger pressed as 1 is asked for as 0, and the one pressed as 2 as 1.
  EXPECT_TRUE(UISystem::IsPointerOverUI(0));
  EXPECT_FALSE(UISystem::IsPointerOverUI(1));
  // The cover has no handler: the event goes up to the canvas (none) and A gets nothing.
  EXPECT_TRUE(log.empty());
}

TEST_F(PointerRouting, GroupsRaycastersAndNestedCanvasesGateHits) {
  // Each gate shuts off input by one means and then restores it. Testing after the undo as well
  // keeps a gate left shut from making the next case pass.
  struct Gate {
    const char* name;
    std::function<void()> apply, undo;
  };
  auto* group = a->gameObject().AddComponent<CanvasGroup>();
  const Gate gates[] = {
      {"group blocks no rays", [&] { group->blocksRaycasts = false; }, [&] { group->blocksRaycasts = true; }},
      {"raycaster off", [&] { canvasObject->GetComponent<GraphicRaycaster>()->SetEnabled(false); },
       [&] { canvasObject->GetComponent<GraphicRaycaster>()->SetEnabled(true); }},
      {"not a raycast target", [&] { a->raycastTarget = false; }, [&] { a->raycastTarget = true; }},
      {"inactive", [&] { a->gameObject().SetActive(false); }, [&] { a->gameObject().SetActive(true); }},
      {"canvas off", [&] { canvas->SetEnabled(false); }, [&] { canvas->SetEnabled(true); }},
  };
  // Without a hit to start from, the nullptr results below would prove nothing.
  ASSERT_EQ(UISystem::Raycast({170, 480}), a);
  for (const Gate& g : gates) {
    g.apply();
    EXPECT_EQ(UISystem::Raycast({170, 480}), nullptr) << g.name;
    g.undo();
    EXPECT_EQ(UISystem::Raycast({170, 480}), a) << g.name;
  }
  // A nested canvas without its own raycaster takes no input.
  a->gameObject().AddComponent<Canvas>();
  // This part comes last because the added canvas is not removed again. Adding a raycaster to the
  // same object brings the hits back.
  EXPECT_EQ(UISystem::Raycast({170, 480}), nullptr);
  a->gameObject().AddComponent<GraphicRaycaster>();
  EXPECT_EQ(UISystem::Raycast({170, 480}), a);
}

TEST_F(PointerRouting, ButtonClicksOnlyWhileInteractable) {
  auto* button = a->gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick += [&] { ++clicks; };
  Tap({170, 480});
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  Tap({170, 480});
  EXPECT_EQ(clicks, 1);
  button->interactable = true;
  // The group sits on the canvas, above the button, and still switches it off although the
  // button's own flag is true.
  auto* group = canvasObject->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap({170, 480});
  EXPECT_EQ(clicks, 1);
  // The tint is brought up to date in the late update, so it has to run before the colour is read.
  world.RunLateUpdate();
  EXPECT_EQ(a->tint, button->colors.disabledColor);
}

TEST_F(PointerRouting, DisablingAnObjectMidPressDropsItsEvents) {
  Frame([&](Input& in) { in.PointerDown(1, {170, 480}); });
  a->gameObject().SetActive(false);
  Frame([&](Input& in) { in.PointerUp(1, {170, 480}); });
  // Switched off between two frames, A gets neither up, click nor exit, so a handler cannot count
  // on an up for each down.
  EXPECT_EQ(log, (Log{"A:enter", "A:down"}));
}

}  // namespace
}  // namespace uitest
