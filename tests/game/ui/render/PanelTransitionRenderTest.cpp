// Screen panels drawn offscreen through their transitions: after Show the panel sits at
// its target layout (and nowhere else), half way it is between, after Hide it is gone
// to its out layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/render/GlesRenderDevice.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/ui/VScreenPanel.h"

using namespace engine;
using namespace ug::VUI;

namespace {

constexpr int W = 180, H = 320;

// Renders a single card to an offscreen surface and judges its position by counting pixels of its
// colour. Frames returns the picture after n steps and Orange measures it.
class PanelTransitionRender : public ::testing::Test {
 protected:
  void SetUp() override {
    // The surface brings the GL ES context, so it comes before the device. Without one the test is
    // skipped: its body does not run, but TearDown still does.
    surface = OffscreenSurface::Create(W, H);
    if (!surface) GTEST_SKIP() << "no GL ES context";
    device = std::make_unique<GlesRenderDevice>();
    ASSERT_TRUE(device->ok());
    RenderDevice::SetCurrent(device.get());
    world.MakeCurrent();
    UISystem::SetScreenSize(W, H);
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->scaleWithScreenSize = false;
    root->AddComponent<GraphicRaycaster>();

    // An orange card over the middle third of the screen, sliding in from the left
    // and out to the top.
    go = GameObject::Create("Card", &root->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = {0.15f, 0.35f};
    rt->anchorMax = {0.85f, 0.65f};
    // With no offsets the anchors alone give the card: x from 27 to 153 and y from 112 to 208
    // pixels.
    rt->offsetMin = rt->offsetMax = {0, 0};
    go->AddComponent<Canvas>();
    go->AddComponent<GraphicRaycaster>();
    go->AddComponent<Image>()->color = Color(1.0f, 0.55f, 0.1f, 1.0f);
    panel = go->AddComponent<VScreenPanel>();
    panel->TargetRectState.CopyFrom(*rt);
    panel->InRectState = panel->OutRectState = panel->TargetRectState;
    // A shift of 1.0 is a whole screen: the in layout lies at x -0.85 to -0.15 and the out layout
    // at y 1.35 to 1.65, both fully outside the view.
    panel->InRectState.anchorMin.x -= 1.0f;
    panel->InRectState.anchorMax.x -= 1.0f;
    panel->OutRectState.anchorMin.y += 1.0f;
    panel->OutRectState.anchorMax.y += 1.0f;
    panel->TransitionIn.Duration = 0.5f;
    panel->TransitionOut.Duration = 0.5f;
  }
  // Clears the current device while the object still exists; the members are destroyed only after
  // this.
  void TearDown() override { RenderDevice::SetCurrent(nullptr); }

  std::vector<uint8_t> Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.clock().BeginFrame(1.0 / 60.0);
      world.RunStarts();
      world.RunUpdate();
      world.RunLateUpdate();
      world.EndFrame();
    }
    // Draws once, after the last step. The dark blue background has far too little red to count as
    // orange.
    device->BeginPass(W, H, nullptr);
    device->Clear(true, true, {0.1f, 0.2f, 0.3f, 1});
    UISystem::Draw(*device);
    device->EndPass();
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(device->ReadPixels(W, H, rgba));
    return rgba;
  }
  // Share of orange pixels in the rectangle given as fractions of the screen.
  double Orange(const std::vector<uint8_t>& rgba, float x0, float y0, float x1, float y1) const {
    int hit = 0, all = 0;
    // Two pixels are cut from each side, so blended edges do not count.
    for (int y = int(y0 * H) + 2; y < int(y1 * H) - 2; ++y) {
      for (int x = int(x0 * W) + 2; x < int(x1 * W) - 2; ++x) {
        const uint8_t* p = &rgba[(size_t(y) * W + size_t(x)) * 4];
        // The card's colour comes out near (255, 140, 26), inside these limits.
        hit += p[0] > 230 && p[1] > 110 && p[1] < 160 && p[2] < 50;
        ++all;
      }
    }
    return all ? double(hit) / all : 0.0;
  }

  World world;
  // Members are destroyed in reverse order, so the device is gone before the surface whose context
  // it uses.
  std::unique_ptr<OffscreenSurface> surface;
  std::unique_ptr<GlesRenderDevice> device;
  GameObject* go = nullptr;
  VScreenPanel* panel = nullptr;
};

TEST_F(PanelTransitionRender, ShownPanelSitsAtItsTargetAndHiddenPanelIsGone) {
  Frames(1);
  panel->Show();
  // A 0.5 s transition takes 25 frames at the 0.02 s step.
  auto half = Frames(12);
  // At 12/25 = 0.48 an evenly moving card spans x -0.37 to 0.33, about a quarter of the target
  // area. The wide limits rule out a card that has not arrived at all or is already in place.
  const double halfAtTarget = Orange(half, 0.15f, 0.35f, 0.85f, 0.65f);
  EXPECT_GT(halfAtTarget, 0.05);
  EXPECT_LT(halfAtTarget, 0.95) << "the panel did not move in";

  // 12 + 14 = 26 frames, one more than the transition needs.
  auto shown = Frames(14);
  ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots/panel_shown.png", W, H, shown);
  EXPECT_EQ(panel->transitionState, VUTransitionType::Target);
  EXPECT_GT(Orange(shown, 0.15f, 0.35f, 0.85f, 0.65f), 0.99)
      << "panel not at its target after the transition";
  EXPECT_EQ(Orange(shown, 0.0f, 0.0f, 1.0f, 0.33f), 0.0) << "panel drawn outside its target";
  EXPECT_EQ(Orange(shown, 0.0f, 0.67f, 1.0f, 1.0f), 0.0) << "panel drawn outside its target";

  panel->Hide();
  auto hidden = Frames(26);
  ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots/panel_hidden.png", W, H, hidden);
  EXPECT_EQ(Orange(hidden, 0.0f, 0.0f, 1.0f, 1.0f), 0.0) << "panel still on screen after hiding";
}

}  // namespace
