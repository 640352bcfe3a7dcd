// The wave panel's expander: three heights in a cycle, eased over Duration in fixed
// steps.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/hud/HUD_PanelExpender.h"

namespace {

TEST(HUD_PanelExpender, CyclesThroughTheThreeHeightsEasingOverItsDuration) {
  engine::World world;
  world.MakeCurrent();
  auto* ex = world.CreateGameObject("Expander")->AddComponent<ug::HUD_PanelExpender>();
  ex->Sizes = {100, 200, 400};
  struct Step {
    ug::HUD_PanelExpender::State state;
    float from, to;
  };
  using S = ug::HUD_PanelExpender::State;
  for (const Step& s : {Step{S::Medium, 100, 200}, Step{S::Large, 200, 400}, Step{S::Small, 400, 100}}) {
    ex->ToggleState();
    EXPECT_EQ(ex->TheState, s.state);
    for (int i = 0; i < 12; ++i) ex->Step(0.02f);  // 0.24 s of 0.5
    EXPECT_NEAR(ex->height, s.from + (s.to - s.from) * 0.48f, 0.01f);
    for (int i = 0; i < 20; ++i) ex->Step(0.02f);
    EXPECT_FLOAT_EQ(ex->height, s.to);
    EXPECT_FLOAT_EQ(ex->transitionTimer, 1);
  }
  // A second toggle mid-way starts from the old state's height.
  ex->TheEase = engine::EaseType::EaseInQuad;
  ex->ToggleState();
  ex->Step(0.25f);
  EXPECT_FLOAT_EQ(ex->height, 100 + 100 * 0.25f);  // quadratic at half time
}

}  // namespace
