// The orbiting level camera: drags, commits, rubber-band limits, inertia, zoom and its
// return, where the camera stands and looks, the focus glide and the shaker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/app/FrameLoop.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/Shader.h"
#include "engine/scene/World.h"
#include "engine/time/FrameClock.h"
#include "game/avatar/AvatarLevelRig.h"
#include "game/avatar/CameraFacing.h"
#include "game/avatar/CameraShake.h"
#include "game/avatar/CylinderCameraController.h"
#include "game/avatar/CylinderCameraFocus.h"
#include "game/avatar/InputDispatcher2.h"
#include "game/core/LELevelScene.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"

using engine::Vector2;
using engine::Vector3;
using ug::CylinderCameraController;

namespace {

// Given to the step calls by hand, so 120 steps stand for two seconds whatever the frame clock
// says.
constexpr float Dt = 1.0f / 60.0f;

// SetUp makes the bare objects and scene data; a test then calls Rig() before anything else,
// because the rotation limits have to be in the scene data when the level rig is built. Until that
// call cam is null. Later steps are driven by hand through Settle() or the focus glide's Step(),
// not by the frame loop.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    scene = std::make_shared<ug::LevelSceneData>();
    scene->Trunk.Radius = 1.0f;
    scene->Trunk.Height = 10.0f;  // the rig makes a centre line from y 0 to 10
    parts.root = world.CreateGameObject("LEManager");
    engine::GameObject* levelData = world.CreateGameObject("LevelData", &parts.root->transform());
    parts.data = levelData->AddComponent<ug::LESpecificData>();
    parts.data->sceneData = scene;
    parts.data->TheCylinderCamera = world.CreateGameObject("CylinderCamera", &levelData->transform());
    parts.data->TheMainCamera = world.CreateGameObject("MainCamera", &levelData->transform());
    parts.data->TheMainCamera->SetTag("MainCamera");
  }
  // Writes the limits first, builds the rig from them, then runs one frame before fetching the
  // controller. That frame also gives the clock a non-zero frame time, which the flick test needs
  // to work out its inertia. The reference points into the world and lasts no longer than it.
  CylinderCameraController& Rig(bool canRotate360 = true, float minA = 0, float maxA = 90) {
    scene->Camera.CanRotate360 = canRotate360;
    scene->Camera.RotationLimitMin = minA;
    scene->Camera.RotationLimitMax = maxA;
    // The expected standing positions rest on this 5: it is measured from the trunk's axis, not
    // from its bark at radius 1.
    scene->Camera.CameraDistance = 5.0f;
    ug::BuildLevelRig(parts);
    loop.RunFrames(1);
    cam = parts.data->TheCylinderCamera->GetComponent<CylinderCameraController>();
    return *cam;
  }
  // Frames of inertia and spring-back (no frame loop, so nothing else moves).
  void Settle(int frames, double start = 0) {
    // The second argument is a running clock in seconds. It matters to the zoom's return, which
    // compares it with a stored time; the drag tests leave it starting at 0.
    for (int i = 0; i < frames; ++i) {
      cam->StepAfterUpdate(Dt, start + i * Dt);
    }
  }

  // The loop holds a reference to the world, so the world must be declared first and is destroyed
  // last of the two. The pointers in parts and cam belong to objects of this world.
  engine::World world;
  engine::FrameLoop loop{world};
  std::shared_ptr<ug::LevelSceneData> scene;
  ug::LELevelSceneParts parts;
  CylinderCameraController* cam = nullptr;
};

TEST_F(CameraTest, RigHangsTheMainCameraUnderThePivotAndHandsItToTheInput) {
  CylinderCameraController& c = Rig();
  ASSERT_NE(c.CameraBase, nullptr);
  ASSERT_NE(c.Camera(), nullptr);
  EXPECT_EQ(&c.Camera()->gameObject(), parts.data->TheMainCamera);
  EXPECT_EQ(parts.data->TheMainCamera->parent(), c.theVCamera);
  EXPECT_NE(parts.data->TheCameraShaker, nullptr);
  // The zoom test's field-of-view numbers, 58 and 48, are offsets from this 50.
  EXPECT_EQ(c.defaultFOV, 50.0f);
  ug::InputDispatcher2* input = parts.root->GetComponent<ug::InputDispatcher2>();
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->enabled());
  EXPECT_EQ(input->cameraController, &c);
  EXPECT_NE(parts.root->GetComponent<ug::CylinderCameraFocus>(), nullptr);
}

TEST_F(CameraTest, StandsAtTheDistanceRoundTheTrunkAndLooksAtTheCentreLine) {
  CylinderCameraController& c = Rig();
  // With distance 5 and a trunk 10 high, x is 5 * sin(angle), z is 5 * cos(angle) and y is 10 *
  // height. So angle 90 at height 0.5 gives (5, 5, 0), and angle 180 at 0.2 gives (0, 2, -5).
  const struct {
    float angle, height;
    Vector3 position;
  } cases[] = {
      {0, 0.5f, {0, 5, 5}},  // angle 0 faces the trunk's +z side
      {90, 0.5f, {5, 5, 0}},
      {180, 0.2f, {0, 2, -5}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.angle);
    c.CamBaseLocation = Vector2(k.angle, k.height);
    // The location was written straight into the field, so the rig has to be asked to place itself
    // again before its transform is read.
    c.RequestInternalUpdate();
    const engine::Transform& camT = c.theVCamera->transform();  // the rig (the camera under it sways)
    EXPECT_LT(engine::Vec3::Distance(camT.position(), k.position), 1e-3f);
    // The target is the axis point at the camera's own height, so the expected view is level: from
    // (0, 5, 5) it is (0, 0, -1).
    const Vector3 toAxis = engine::Vec3::Normalized(Vector3(0, k.position.y, 0) - k.position);
    EXPECT_GT(engine::Vec3::Dot(camT.forward(), toAxis), 0.999f);
  }
  // The offset grows with height: halfway up, half of the 2 is added to the base distance, 5 + 0.5
  // * 2 = 6.
  c.CamDistTopOffset = 2.0f;
  EXPECT_FLOAT_EQ(c.DistanceAtY(0.5f), 6.0f);
}

TEST_F(CameraTest, WithFullTurnsACommittedDragWrapsRoundZero) {
  CylinderCameraController& c = Rig();
  c.CamBaseLocation = Vector2(350, 0.5f);
  // A pixel turns the camera by 0.2 degrees, so 100 pixels make 20 degrees and 350 + 20 = 370 is
  // shown as 10.
  c.MoveDelta(Vector2(20 / 0.2f, 0));  // 20 degrees
  EXPECT_EQ(c.moveState, ug::MoveState::Moving);
  EXPECT_NEAR(c.ShownLocation().x, 10.0f, 1e-3f);
  // The argument is the motion at release, which feeds the inertia. It is not a further piece of
  // the drag, so zero leaves the angle at 10.
  c.MoveDeltaCommit(Vector2(0));
  EXPECT_NEAR(c.CamBaseLocation.x, 10.0f, 1e-3f);
  // The commit moves the delta into the base location. Were it not cleared, the shown location
  // would count the same drag twice.
  EXPECT_EQ(c.camLocationDelta, Vector2(0));
}

TEST_F(CameraTest, PastALimitTheDragStretchesAndSpringsBackOnRelease) {
  CylinderCameraController& c = Rig(false, 0, 90);
  EXPECT_FLOAT_EQ(c.CamBaseLocation.x, 45.0f);  // starts midway
  c.MoveDelta(Vector2(75 / 0.2f, 0));           // to 120
  // The drag goes 30 degrees past the limit of 90, and what is shown past it is ln(30 + 1), about
  // 3.4, so the camera appears at 93.4.
  EXPECT_NEAR(c.ShownLocation().x, 90.0f + std::log(31.0f), 1e-3f);
  c.MoveDeltaCommit(Vector2(0));
  // The stretch applies to the shown angle alone; the base keeps the full 120 until the steps
  // after release bring it back.
  EXPECT_NEAR(c.CamBaseLocation.x, 120.0f, 1e-3f);
  Settle(120);
  EXPECT_FLOAT_EQ(c.CamBaseLocation.x, 90.0f);
  EXPECT_NEAR(c.ShownLocation().x, 90.0f, 1e-4f);

  // Height: below the low limit (0.1 + 0.05) with diminishing return, then back.
  c.CamBaseLocation.y = 0.3f;
  c.MoveDelta(Vector2(0, 0.4f / 0.0008f));  // 0.4 down, to -0.1
  // The raw height -0.1 lies 0.25 under the limit of 0.15. The overshoot is scaled by 0.1 before
  // the logarithm, ln(1.025), or about 0.025, so the height shown is about 0.125.
  EXPECT_NEAR(c.ShownLocation().y, 0.15f - std::log(0.1f * 0.25f + 1.0f), 1e-4f);
  c.MoveDeltaCommit(Vector2(0));
  EXPECT_FLOAT_EQ(c.CamBaseLocation.y, 0.05f);  // the commit clamps by the overscroll only
  Settle(120);
  EXPECT_FLOAT_EQ(c.CamBaseLocation.y, 0.15f);
}

TEST_F(CameraTest, FlicksAreCappedAndCarryOnTheWayTheDragWent) {
  CylinderCameraController& c = Rig();
  c.CamBaseLocation = Vector2(100, 0.5f);
  c.MoveDelta(Vector2(0, 0));
  // Both parts are over their caps: 1000 is cut to 500 for the angle and to 200 for the height.
  c.MoveDeltaCommit(Vector2(1000, 1000));
  // No frame runs between the commit and this read, so it is the same frame time the commit used.
  // At 1/60 s the inertia comes to about 83.3 for the angle and -0.33 for the height.
  const float dt = engine::Time::unscaledDeltaTime();
  ASSERT_GT(dt, 0.0f);
  EXPECT_FLOAT_EQ(c.camInertia.x, dt * 500 * 10);
  // A finger moving up lowers the camera while dragging; its flick keeps lowering it.
  EXPECT_FLOAT_EQ(c.camInertia.y, -dt * 200 * 0.1f);
  c.MoveDelta(Vector2(0, 50));
  EXPECT_LT(c.ShownLocation().y, 0.5f);
  c.MoveDeltaCommit(Vector2(0, 20));
  // Taken after the commit, so the comparison below sees only what the inertia adds and not the 50
  // pixels of drag.
  const float committed = c.CamBaseLocation.y;
  Settle(5);
  EXPECT_LT(c.CamBaseLocation.y, committed);
  // The angle inertia dies away.
  c.MoveDeltaCommit(Vector2(30, 0));
  Settle(200);
  // An exact comparison: the inertia has to end at zero within the 200 steps, not just become
  // small.
  EXPECT_EQ(c.camInertia, Vector2(0));
}

TEST_F(CameraTest, ZoomStopsAtItsRangeAndDriftsBackAfterTwoMinutes) {
  CylinderCameraController& c = Rig();
  c.MoveDelta(Vector2(0));
  c.MoveDeltaCommit(Vector2(0));
  c.ZoomFOV(10000);
  EXPECT_FLOAT_EQ(c.zoomLevel, 2.0f);
  // Two levels out widen the default 50 by 8 degrees, while one level in, checked at the end,
  // narrows it by 2. A level is therefore not worth the same in both directions.
  EXPECT_FLOAT_EQ(c.Camera()->fieldOfView(), 58.0f);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat(engine::Shader::PropertyToID("_CamDistToTreeCen")), -1.0f);
  EXPECT_FLOAT_EQ(c.theCameraShaker->GetZoom(), 2.0f);
  // The stored return time less the waiting time gives the moment of the zoom, from which the
  // clock values below are counted.
  const double t0 = c.cameraZoomedReturnTime - c.ZoomRestoreTime;
  // The last of these 60 steps is at t0 + 119 + 59/60, just short of the two minutes, so the zoom
  // must not have moved yet.
  Settle(60, t0 + 119);
  EXPECT_FLOAT_EQ(c.zoomLevel, 2.0f);
  Settle(60 * 30, t0 + 120.5);
  EXPECT_EQ(c.zoomLevel, 0.0f);
  // -1 means that no return is pending.
  EXPECT_EQ(c.cameraZoomedReturnTime, -1.0);
  EXPECT_FLOAT_EQ(c.Camera()->fieldOfView(), 50.0f);

  c.ZoomFOV(-10000);
  EXPECT_FLOAT_EQ(c.zoomLevel, -1.0f);
  EXPECT_FLOAT_EQ(c.Camera()->fieldOfView(), 48.0f);
}

TEST_F(CameraTest, FocusGlidesTheShortWayToFaceAPoint) {
  CylinderCameraController& c = Rig();
  auto* focus = parts.root->GetComponent<ug::CylinderCameraFocus>();
  focus->SetCylinderCamera(parts.data->TheCylinderCamera);
  c.CamBaseLocation = Vector2(350, 0.5f);
  // A point on the +x side at height 2.
  const Vector3 point(1, 2, 0);
  // The expected height comes from the same centre line, clamped into the camera's range. Height 2
  // on a trunk of 10 gives roughly 0.2.
  const float height = std::clamp(scene->CenterLine.FindNearestTF01(point), 0.1f, 0.9f);
  focus->SetFocusPoint(point, false);
  float lowest = 1000, highest = -1000;
  // 61 steps are a little over a second, which a glide must not exceed; the bound also keeps a
  // glide that never ends from hanging the test.
  for (int i = 0; i < 61 && focus->IsTracking(); ++i) {
    focus->Step(Dt);
    // The finishing step leaves the angle as 90 rather than 450. Counting it would pull lowest
    // under 350 although the glide went the right way.
    if (!focus->IsTracking()) {
      break;
    }
    lowest = std::min(lowest, c.CamBaseLocation.x);
    highest = std::max(highest, c.CamBaseLocation.x);
  }
  EXPECT_FALSE(focus->IsTracking());
  EXPECT_NEAR(c.CamBaseLocation.x, 90.0f, 1e-3f);
  EXPECT_NEAR(c.CamBaseLocation.y, height, 1e-4f);
  EXPECT_GE(lowest, 350.0f);  // up through 360, never back through 180
  EXPECT_LE(highest, 450.0f + 1e-3f);

  // In reverse it jumps to face the point and glides back; heights clamp into the limits.
  c.CamBaseLocation = Vector2(0, 0.5f);
  // The point is on the -z side at the trunk's foot, so the camera jumps to angle 180 and height 0
  // is raised to 0.1. The location held before the call, (0, 0.5), is where the glide ends.
  focus->SetFocusPoint(Vector3(0, 0, -3), true);
  EXPECT_NEAR(c.CamBaseLocation.x, 180.0f, 1e-3f);
  EXPECT_NEAR(c.CamBaseLocation.y, 0.1f, 1e-3f);
  for (int i = 0; i < 61 && focus->IsTracking(); ++i) {
    focus->Step(Dt);
  }
  EXPECT_NEAR(c.CamBaseLocation.x, 0.0f, 1e-3f);
  EXPECT_NEAR(c.CamBaseLocation.y, 0.5f, 1e-3f);
}

TEST_F(CameraTest, APlayersDragTakesOverFromAGlide) {
  CylinderCameraController& c = Rig();
  auto* focus = parts.root->GetComponent<ug::CylinderCameraFocus>();
  focus->SetCylinderCamera(parts.data->TheCylinderCamera);
  c.CamBaseLocation = Vector2(0, 0.5f);
  focus->GlideTo(Vector2(60, 0.5f));
  // One step puts the glide under way, so the drag interrupts a running one.
  focus->Step(Dt);
  ASSERT_TRUE(focus->IsTracking());
  const float reached = c.CamBaseLocation.x;
  c.BeginUserDrag();
  c.MoveDelta(Vector2(50, 0));
  // The glide gives up in its own next step after the drag has begun, so this step is needed
  // before tracking reads false.
  focus->Step(Dt);
  EXPECT_FALSE(focus->IsTracking());
  // The drag's 50 pixels are still in the delta and reach the base only at the commit, so any
  // change here would have come from the glide.
  EXPECT_FLOAT_EQ(c.CamBaseLocation.x, reached);  // the glide no longer moves it
  c.MoveDeltaCommit(Vector2(0, 0));
  // After the release the camera's glides work again.
  focus->GlideTo(Vector2(120, 0.5f));
  for (int i = 0; i < 61 && focus->IsTracking(); ++i) focus->Step(Dt);
  EXPECT_NEAR(c.CamBaseLocation.x, 120.0f, 1e-3f);
}

TEST(CameraShake, ShocksLastTheirDurationTheSwayIsOffUnlessAskedForAndTheZoomOffsetStays) {
  engine::World world;
  world.MakeCurrent();
  engine::GameObject* go = world.CreateGameObject("MainCamera");
  go->transform().SetLocalPosition(Vector3(0, 0, 1));
  auto* shake = go->AddComponent<ug::CameraShake>();
  EXPECT_FALSE(shake->ApplyPos);
  EXPECT_FALSE(shake->ApplyRot);
  // Captured after the position is set, since shocks and zoom are offsets from this pose. The z of
  // 1 tells an offset from an absolute position.
  shake->CaptureRestPose();
  for (int i = 0; i < 100; ++i) {  // standing exactly still while nothing happens
    shake->Step(0.02f);
    ASSERT_EQ(go->transform().localPosition(), Vector3(0, 0, 1));
    ASSERT_EQ(go->transform().localRotation(), engine::Quat::Identity);
  }

  shake->ApplyShake(0);
  EXPECT_FLOAT_EQ(shake->boomShakeTimer, 0.2f);
  EXPECT_FLOAT_EQ(shake->boomShakeAmount, 0.2f);
  int shockSteps = 0;
  // The shock lasts 0.2 s, ten steps of 0.02; the limit of 100 merely stops a shock that would not
  // end.
  while (shake->applyBoomShake && shockSteps < 100) {
    shake->Step(0.02f);
    ++shockSteps;
    EXPECT_LE(engine::Vec3::Distance(go->transform().localPosition(), Vector3(0, 0, 1)), 0.2f + 1e-6f);
  }
  EXPECT_EQ(shockSteps, 10);
  // One more step after the shock has ended, by which the camera must stand exactly at rest again.
  shake->Step(0.02f);
  EXPECT_EQ(go->transform().localPosition(), Vector3(0, 0, 1));
  shake->ApplyShock = false;  // camera motion off in the settings: no shocks either
  shake->ApplyShake(1);
  EXPECT_FALSE(shake->applyBoomShake);

  shake->SetZoom(1.5f);
  EXPECT_FLOAT_EQ(shake->motionScale, 0.5f);
  shake->Step(0.02f);
  // The zoom moves the camera along z from its rest pose: 1 + 1.5 = 2.5.
  EXPECT_EQ(go->transform().localPosition(), Vector3(0, 0, 2.5f));  // the zoom offset stays
  shake->ApplyPos = true;
  shake->Step(0.02f);
  EXPECT_NE(go->transform().localPosition().x, 0.0f);
  // The sway is limited to 0.125 here; one of the three halves is the motion scale that the zoom
  // has just set.
  EXPECT_LE(std::fabs(go->transform().localPosition().x), 0.5f * 0.5f * 0.5f + 1e-6f);
}

}  // namespace

namespace {

TEST(CameraFacing, LooksAtTheCameraWithWorldDownAsUp) {
  engine::World world;
  world.MakeCurrent();
  engine::GameObject* go = world.CreateGameObject("Label");
  go->transform().SetPosition(Vector3(1, 2, 0));
  auto* facing = go->AddComponent<ug::CameraFacing>();
  // The target differs from the label in z alone, so forward is exactly +z and the up vector can
  // be exactly world down, with no tilt to allow for.
  facing->Face(Vector3(1, 2, 5));
  EXPECT_LT(engine::Vec3::Distance(go->transform().forward(), Vector3(0, 0, 1)), 1e-5f);
  EXPECT_LT(engine::Vec3::Distance(go->transform().up(), Vector3(0, -1, 0)), 1e-5f);
}

}  // namespace
