// Camera limits moving toward a camera event's values over real time.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/avatar/CylinderCameraController.h"
#include "game/level/LE_Level_CylinderCamera.h"
#include "tests/game/level/LEStoryFixture.h"

using namespace ug;
using namespace ugtest;

namespace {

// Checks how a camera event moves the controller's distance and limits toward the values in its
// record, and when that event ends. Camera fills the record, AddCamera puts a controller with
// known starting values into the built level, and the tests step frames and compare. AddCamera
// needs the level data, so it follows BuildLevel and comes before the first frame.
GDLEItem Camera(int32_t id, int32_t next, float duration, bool is360, float start, float end, float distance,
                bool offset, bool vertical = false, float vMin = 0, float vMax = 0) {
  GDLEItem r = Record(id, next, GDLEType::LEVEL_CylinderCamera);
  r.SetB(LEVEL_CylinderCamera::B_Is360, is360);
  r.SetB(LEVEL_CylinderCamera::B_IsDistanceOffset, offset);
  r.SetB(LEVEL_CylinderCamera::B_LimitVertical, vertical);
  r.SetF(LEVEL_CylinderCamera::F_Duration, duration);
  r.SetF(LEVEL_CylinderCamera::F_StartAngle, start);
  r.SetF(LEVEL_CylinderCamera::F_EndAngle, end);
  r.SetF(LEVEL_CylinderCamera::F_Distance, distance);
  r.SetF(LEVEL_CylinderCamera::F_VerticalMin, vMin);
  r.SetF(LEVEL_CylinderCamera::F_VerticalMax, vMax);
  return r;
}

class CylinderCameraTest : public StoryTest {
 protected:
  CylinderCameraController& AddCamera() {
    data->TheCylinderCamera = world.CreateGameObject("CylinderCamera", &data->transform());
    cam = data->TheCylinderCamera->AddComponent<CylinderCameraController>();
    // The expected values are worked out from these: distances blend from or add to 5, and the
    // vertical overscroll starts at 0.05.
    cam->CameraDistance = 5;
    cam->OverscrollThreshold = engine::Vector2(100, 0.05f);
    return *cam;
  }
  CylinderCameraController* cam = nullptr;
};

TEST_F(CylinderCameraTest, LongDurationEndsAfterOneSecondOfRealTimeWithValuesPartWay) {
  BuildLevel({Start(2), Camera(2, 3, 3, false, -60, 60, 8, false), Step(3, 0, -1)});
  AddCamera();
  Frames(1);  // started and run once
  EXPECT_FALSE(cam->CanRotate360);
  // Each frame lerps from the current value by the elapsed share of the duration.
  EXPECT_NEAR(cam->CameraDistance, 5 + 3 * (1 / 60.0f) / 3, 1e-4f);
  // The share after one frame is (1/60) / 3 = 1/180, so the distance gains 3/180 to reach about
  // 5.017 and the lower angle moves from 0 to about -0.333.
  EXPECT_NEAR(cam->RotationLimitMin, -60 * (1 / 60.0f) / 3, 1e-4f);
  host.PauseGame(true, false);  // real time drives it, not game time
  // 58 frames in total leave the event just under one second; the next four take it past, although
  // its duration is three.
  Frames(57);
  EXPECT_EQ(Event<LE_Level_CylinderCamera>(2).GetStatus(), LEStatus::Running);
  Frames(4);
  EXPECT_EQ(Event<LE_Level_CylinderCamera>(2).GetStatus(), LEStatus::Finished);
  // Loose bounds are enough here: the values have clearly left their start but stop before the
  // targets of 8 and 60, because the event ends first.
  EXPECT_GT(cam->CameraDistance, 5.5f);
  EXPECT_LT(cam->CameraDistance, 8.0f);
  EXPECT_GT(cam->RotationLimitMax, 10.0f);
  EXPECT_LT(cam->RotationLimitMax, 60.0f);
}

TEST_F(CylinderCameraTest, ShortDurationReachesTheTargetsAndNarrowsTheVerticalOverscroll) {
  BuildLevel({Start(2), Camera(2, 0, 0.5f, true, -60, 60, -1, true, true, 0.3f, 0.34f)});
  AddCamera();
  // Differs from both the record's -60 and the untouched default, so a write to the angles would
  // be noticed.
  cam->RotationLimitMin = -10;
  // 70 frames pass both the half-second duration and the one-second mark at which the longer event
  // above ended.
  Frames(70);
  EXPECT_TRUE(cam->CanRotate360);
  EXPECT_FLOAT_EQ(cam->CameraDistance, 4);      // an offset from 5
  EXPECT_FLOAT_EQ(cam->RotationLimitMin, -10);  // free rotation leaves the angles alone
  EXPECT_FLOAT_EQ(cam->VerticalLimitMin, 0.3f);
  EXPECT_FLOAT_EQ(cam->VerticalLimitMax, 0.34f);
  // The vertical limits lie 0.04 apart, and the expected overscroll is half of that, down from
  // 0.05.
  EXPECT_NEAR(cam->OverscrollThreshold.y, 0.02f, 1e-5f);
}

TEST_F(CylinderCameraTest, LevelWithoutTheCameraStillEndsItsEvent) {
  BuildLevel({Start(2), Camera(2, 3, 2, false, 0, 90, 6, false), Step(3, 0, -1)});
  // No controller was added, so nothing can be moved. The event must still end after about a
  // second, 60 frames, or the step after it would never start.
  Frames(63);
  EXPECT_EQ(CountOf("PreRun:3"), 1);
}

}  // namespace
