/*
 * Steps a World by hand to check the two motion components, MovingTransform and RotatingTransform.
 * Each test adds a component to an object, sets its fields and runs frames of a chosen length,
 * then reads the transform back.
 */
#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/splines/MovingTransform.h"
#include "game/splines/RotatingTransform.h"

using engine::Vector3;
using namespace ug::Vantor;

namespace {

// Runs one whole frame. The clock is advanced first so the updates see the new frame time, and
// starts run before updates so that a newly added component is started before its first update.
void Frame(engine::World& world, double seconds) {
  world.clock().BeginFrame(seconds);
  world.RunStarts();
  world.RunUpdate();
  world.routines().ResumeAfterUpdate();
  world.RunLateUpdate();
  world.routines().ResumeEndOfFrame();
  world.EndFrame();
}

}  // namespace

TEST(MovingTransform, BouncesBetweenItsPlaceAndDeltaWithAStepFixedAtTheFirstFrame) {
  engine::World world;
  engine::GameObject* go = world.CreateGameObject("Leaf");
  go->transform().SetLocalPosition(Vector3(1, 2, 3));
  auto* mover = go->AddComponent<MovingTransform>();
  mover->Delta = Vector3(0, 4, 0);
  mover->Duration = 1.0f;

  Frame(world, 0.25);  // step fixed at 0.25 / 1
  EXPECT_TRUE(mover->isRunning);
  EXPECT_EQ(mover->originalLocalPos, Vector3(1, 2, 3));
  // Later frames of other lengths keep the same step: t = 0.25, 0.5, 0.75, 1, 0.75, ...
  const float expected[] = {0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f};
  for (float t : expected) {
    Frame(world, 0.1);
    EXPECT_NEAR(mover->CurrentT(), t, 1e-6f);
    // The offset follows the square of t: at t = 0.5 the height is 2 + 4 * 0.25 = 3.
    EXPECT_NEAR(go->transform().localPosition().y, 2.0f + 4.0f * t * t, 1e-5f);
  }
  // A paused frame leaves it where it is.
  world.clock().SetTimeScale(0);
  Frame(world, 0.1);
  EXPECT_NEAR(mover->CurrentT(), 0.25f, 1e-6f);
}

TEST(RotatingTransform, TurnsByRateTimesFrameTime) {
  engine::World world;
  engine::GameObject* go = world.CreateGameObject("Spinner");
  auto* rot = go->AddComponent<RotatingTransform>();
  rot->AngleX = 0;
  rot->AngleY = 90;
  rot->AngleZ = 0;
  // Four frames of 0.25 seconds make one second, hence a 90 degree turn.
  for (int i = 0; i < 4; ++i) Frame(world, 0.25);
  const Vector3 fwd = go->transform().forward();
  // The absolute value accepts a turn in either direction.
  EXPECT_NEAR(std::fabs(fwd.x), 1.0f, 1e-4f);  // 90 degrees about y
  EXPECT_NEAR(fwd.z, 0.0f, 1e-4f);

  RegisterMotionComponents();
  ASSERT_NE(engine::ComponentRegistry::Find("RotatingTransform"), nullptr);
  ASSERT_NE(engine::ComponentRegistry::Find("MovingTransform"), nullptr);
  EXPECT_EQ(engine::ComponentRegistry::WriteFields(*rot)["AngleY"], 90.0f);
}
