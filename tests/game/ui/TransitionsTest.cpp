// UI transitions: rectangle show/hide timing and events, screen panel input
// blocking, button fades and pulses, curve players.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/ui/SBAPosition.h"
#include "game/ui/VButton.h"
#include "game/ui/VScreenPanel.h"

using namespace engine;
using namespace ug::VUI;

namespace {

// Steps the world by hand, with no pointer input. The frames are 1/60 s long, but the layout and
// button transitions move on by a fixed 0.02 s per frame, so expected lengths are counted in
// frames: 0.5 s takes 25 and 0.2 s takes 10.
class Transitions : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    UISystem::SetScreenSize(540, 960);
    root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    root->AddComponent<GraphicRaycaster>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.clock().BeginFrame(1.0 / 60.0);
      world.RunStarts();
      world.RunUpdate();
      world.RunLateUpdate();
      world.EndFrame();
    }
  }
  // A panel sliding in from below: anchors y from -1 (in) to 0 (target) to +1 (out).
  template <class T>
  T* Panel(GameObject* go) {
    auto* rt = go->GetComponent<RectTransform>();
    rt->Stretch();
    auto* v = go->AddComponent<T>();
    // All three states begin as the stretched layout, with anchors from 0 to 1, so only the
    // vertical anchors differ afterwards and anchorMin.y alone tells how far a transition has
    // come.
    v->InRectState.CopyFrom(*rt);
    v->TargetRectState.CopyFrom(*rt);
    v->OutRectState.CopyFrom(*rt);
    v->InRectState.anchorMin.y = -1;
    v->InRectState.anchorMax.y = 0;
    v->OutRectState.anchorMin.y = 1;
    v->OutRectState.anchorMax.y = 2;
    return v;
  }
  GameObject* Child(const char* name) {
    GameObject* go = GameObject::Create(name, &root->transform());
    go->AddComponent<RectTransform>();
    return go;
  }

  World world;
  GameObject* root = nullptr;
};

TEST_F(Transitions, ShowWritesTheFirstFrameAtOnceAndTakesDurationOverFixedStepFrames) {
  GameObject* go = Child("panel");
  auto* v = Panel<VRectTransform>(go);
  int inEnds = 0;
  v->onTransitionInEnd += [&] { ++inEnds; };
  Frames(1);
  v->Show();
  auto* rt = go->GetComponent<RectTransform>();
  EXPECT_FLOAT_EQ(rt->anchorMin.y, -1.0f);  // written at once, at the in layout
  EXPECT_EQ(v->GetTransitingState(), VUTransitionType::In);
  Frames(24);  // 0.5 s / 0.02 s = 25 frames
  EXPECT_EQ(inEnds, 0);
  // The timer stands at 24/25 = 0.96, so the anchor is -1 + 0.96 = -0.04.
  EXPECT_NEAR(rt->anchorMin.y, -1.0f / 25.0f, 1e-4);
  Frames(1);
  EXPECT_EQ(inEnds, 1);
  EXPECT_EQ(v->GetTransitingState(), VUTransitionType::Target);
  EXPECT_FLOAT_EQ(rt->anchorMin.y, 0.0f);
  // Frames past the end must not raise the end event again.
  Frames(5);
  EXPECT_EQ(inEnds, 1);
  EXPECT_FALSE(v->hasStarted);
}

TEST_F(Transitions, HideDuringShowAbandonsTheInTransitionFromTheTargetLayout) {
  GameObject* go = Child("panel");
  auto* v = Panel<VRectTransform>(go);
  v->VisibilityOnHide = VUVisibilityOnStartHide::DisableGameObject;
  int inEnds = 0, outEnds = 0;
  v->onTransitionInEnd += [&] { ++inEnds; };
  v->onTransitionOutEnd += [&] { ++outEnds; };
  v->Show();
  // 10 of 25 frames put the timer at 0.4 and the anchor at -0.6. Hide does not go on from there.
  Frames(10);
  v->Hide();
  auto* rt = go->GetComponent<RectTransform>();
  EXPECT_FLOAT_EQ(rt->anchorMin.y, 0.0f);  // out starts from the target layout
  EXPECT_EQ(v->GetTransitingState(), VUTransitionType::Out);
  Frames(25);
  // The interrupted show does not report an end; the out transition does, once.
  EXPECT_EQ(inEnds, 0);
  EXPECT_EQ(outEnds, 1);
  EXPECT_FLOAT_EQ(rt->anchorMin.y, 1.0f);
  EXPECT_EQ(v->GetTransitingState(), VUTransitionType::None);
  EXPECT_FALSE(go->activeSelf());  // the hide rule ran at the end of the out transition
  v->Show();
  EXPECT_TRUE(go->activeSelf());
}

TEST_F(Transitions, BackwardRunsFromOneToZeroAndEasingAndFlagsApply) {
  GameObject* go = Child("panel");
  auto* v = Panel<VRectTransform>(go);
  v->TransitionIn.UpdateEaseType(EaseType::EaseInQuad);
  v->TransitionIn.ApplyOffset = true;
  v->TransitionIn.ApplyScale = false;
  v->TargetRectState.offsetMin = {100, 0};
  v->TargetRectState.scale = {2, 2, 2};
  // false runs the timer from 1 down to 0, so the panel goes from the target layout back to the in
  // layout.
  v->StartTransitionIn(false);
  auto* rt = go->GetComponent<RectTransform>();
  EXPECT_FLOAT_EQ(rt->anchorMin.y, 0.0f);  // timer 1: the target layout
  Frames(12);
  // EaseInQuad at t = 13/25 between -1 and 0.
  float t = 1.0f - 12.0f / 25.0f;
  EXPECT_NEAR(rt->anchorMin.y, -1.0f + t * t, 1e-4);
  EXPECT_NEAR(rt->offsetMin.x, 100.0f * t * t, 1e-3);
  EXPECT_EQ(go->transform().localScale(), Vector3(1, 1, 1));  // scale flag off
  Frames(13);
  EXPECT_TRUE(v->TransitionIn.IsCompleted());
  EXPECT_FLOAT_EQ(v->TransitionIn.transitionTimer, 0.0f);
  EXPECT_FLOAT_EQ(rt->anchorMin.y, -1.0f);
  // A finished backward run also ends in Target, although the panel now stands at the in layout.
  EXPECT_EQ(v->GetTransitingState(), VUTransitionType::Target);
}

TEST_F(Transitions, ScreenPanelTakesNoInputWhileItMoves) {
  GameObject* go = Child("panel");
  go->AddComponent<Canvas>();
  go->AddComponent<GraphicRaycaster>();
  go->AddComponent<Image>();
  auto* panel = Panel<VScreenPanel>(go);
  panel->InRectState = panel->TargetRectState;  // fade in place so the hit point stays covered
  panel->InRectState.scale = {0.9f, 0.9f, 1};
  // Show has to turn the canvas on again itself.
  go->GetComponent<Canvas>()->SetEnabled(false);
  Frames(1);
  panel->Show();
  EXPECT_TRUE(go->GetComponent<Canvas>()->enabled());
  // The panel covers the screen centre all through the show, so a null hit means that it refuses
  // input, not that it is elsewhere. The block must hold from the call to Show until the 25th
  // frame.
  EXPECT_EQ(UISystem::Raycast({270, 480}), nullptr);
  Frames(24);
  EXPECT_EQ(UISystem::Raycast({270, 480}), nullptr);
  Frames(1);
  EXPECT_NE(UISystem::Raycast({270, 480}), nullptr);
  panel->Hide();
  // Input stops with the call to Hide, before a frame has run.
  EXPECT_EQ(UISystem::Raycast({270, 480}), nullptr);
}

TEST_F(Transitions, ButtonFadesInThenPingPongsUntilFadedOut) {
  GameObject* go = Child("button");
  auto* img = go->AddComponent<Image>();
  img->color = {0.2f, 0.4f, 0.6f, 1};
  GameObject* text = GameObject::Create("text", &go->transform());
  text->AddComponent<RectTransform>();
  auto* label = text->AddComponent<Label>();
  auto* b = go->AddComponent<VButton>();
  b->HideOnStart = true;
  b->TransitionIn.Duration = 0.2f;  // 10 frames
  b->TransitionTarget.Duration = 0.2f;
  b->TransitionTarget.LoopType = VUTransitionLoopType::PingPong;
  b->TransitionOut.Duration = 0.2f;
  Frames(1);
  EXPECT_EQ(img->color.a, 0.0f);
  b->StartTransitionIn();
  // Each frame adds 0.02 / 0.2 = 0.1, so 5 frames give half alpha. The child label fades along,
  // and the image keeps its own red.
  Frames(5);
  EXPECT_NEAR(img->color.a, 0.5f, 1e-4);
  EXPECT_NEAR(label->color.a, 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(img->color.r, 0.2f);
  Frames(5);
  EXPECT_EQ(b->GetTransitionState(), VUTransitionType::Target);
  float lo = 1, hi = 0;
  // A ping-pong takes 10 frames each way, so 60 frames cover three round trips and pass both ends,
  // 0.5 and 0.8. The state stays Target throughout, since this loop does not finish by itself.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    lo = std::min(lo, img->color.a);
    hi = std::max(hi, img->color.a);
    ASSERT_EQ(b->GetTransitionState(), VUTransitionType::Target);
  }
  EXPECT_NEAR(lo, 0.5f, 1e-3);
  EXPECT_NEAR(hi, 0.8f, 1e-3);
  b->StartTransitionOut();
  Frames(10);
  EXPECT_NEAR(img->color.a, 0.0f, 1e-4);
  EXPECT_EQ(b->GetTransitionState(), VUTransitionType::None);
}

// Runs the timer alone, without a component. 12 steps add up to 1.2, and the modes differ in what
// happens past 1: None returns to 0, Clamp holds 1, Repeat wraps to 0.2 and PingPong turns back to
// 0.8. The first two count as completed, the looping ones do not.
TEST_F(Transitions, ButtonTimerLoopModes) {
  struct Case {
    VUTransitionLoopType loop;
    float after12;  // timer after 12 steps of 0.1 from 0
    bool completed;
  };
  const Case cases[] = {{VUTransitionLoopType::None, 0.0f, true},
                        {VUTransitionLoopType::Clamp, 1.0f, true},
                        {VUTransitionLoopType::Repeat, 0.2f, false},
                        {VUTransitionLoopType::PingPong, 0.8f, false}};
  for (const Case& c : cases) {
    VUTButton t;
    t.LoopType = c.loop;
    t.Duration = 0.2f;  // step 0.02 / 0.2 = 0.1
    t.StartForward();
    for (int i = 0; i < 12; ++i) t.UpdateTimer();
    EXPECT_NEAR(t.transitionTimer, c.after12, 1e-4) << static_cast<int>(c.loop);
    EXPECT_EQ(t.IsCompleted(), c.completed) << static_cast<int>(c.loop);
  }
}

TEST_F(Transitions, CurvePlayersDrivePositionScaleAndAlpha) {
  GameObject* go = Child("icon");
  go->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {10, 10});
  auto* img = go->AddComponent<Image>();
  img->color = {1, 0, 0, 1};
  auto* pos = go->AddComponent<SBAPosition>();
  pos->CurveY = AnimationCurve::Linear(0, 0, 1, 60);
  auto* sa = go->AddComponent<SBASizeAlpha>();
  sa->Scale = AnimationCurve::Linear(0, 1, 1, 2);
  sa->Alpha = AnimationCurve::Linear(0, 1, 1, 0);
  // The curves run on clock time, not on the 0.02 s step: 30 frames of 1/60 s are 0.5 s, so y is
  // 30, where the fixed step would give 0.6 s and 36. Scale and alpha stand half way too.
  Frames(30);
  EXPECT_NEAR(go->GetComponent<RectTransform>()->localPosition().y, 30, 1e-2);
  EXPECT_NEAR(go->transform().localScale().x, 1.5f, 1e-3);
  EXPECT_NEAR(img->color.a, 0.5f, 1e-3);
  EXPECT_EQ(img->color.r, 1.0f);
}

}  // namespace
