// Touches turned into tower-menu taps and camera drags: a camera looking down +z at a
// placement spot straight ahead and a trunk to its right, fed through the engine's
// own input.
#include <gtest/gtest.h>

#include <cmath>

#include "AvatarTestSupport.h"
#include "engine/app/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/World.h"
#include "engine/time/FrameClock.h"
#include "game/avatar/CylinderCameraController.h"
#include "game/avatar/InputDispatcher2.h"
#include "game/player/GameSettings.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEEngineHost.h"
#include "tests/support/TempDir.h"

using engine::Vector2;
using engine::Vector3;
using ug::InputTouchMode;

namespace {

// Tests feed pointer events into input and call Frame(), which lets the dispatcher read them and
// then closes the frame. The engine loop runs once in SetUp and not again, so nothing but the
// dispatcher acts on the camera and the menu. Results are read from the camera controller, the HUD
// and the dispatcher's own touch lists.
class InputDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    physics.MakeCurrent();
    engine::GameObject* camObject = world.CreateGameObject("MainCamera");
    camera = camObject->AddComponent<engine::SceneCamera>();
    spot = avatartest::MakeAvatarTestSpot(Vector2(1, 1), Vector3(0, 0, 5), Vector3(0, 1, 0), 0.5f);
    engine::GameObject* trunk = world.CreateGameObject("Trunk");
    trunk->SetTag("Trunk");
    trunk->SetLayer(13);
    trunk->transform().SetPosition(Vector3(2, -2, 5));
    auto* cylinder = trunk->AddComponent<engine::CylinderCollider>();
    cylinder->SetRadius(0.5f);
    cylinder->SetHeight(4.0f);
    // Off the tap layers: never hit.
    engine::GameObject* other = world.CreateGameObject("Other");
    other->SetLayer(9);
    other->transform().SetPosition(Vector3(-2, 0, 5));
    other->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);

    engine::GameObject* hudObject = world.CreateGameObject("HUD");
    hud = hudObject->AddComponent<ug::LEManagerHUD>();
    engine::GameObject* camRig = world.CreateGameObject("CylinderCamera");
    cam = camRig->AddComponent<ug::CylinderCameraController>();
    dispatcher = world.CreateGameObject("Input")->AddComponent<ug::InputDispatcher2>();
    dispatcher->hud = hud;
    // Reads uiFinger at the time of each question, so a test can put a finger on the interface
    // after SetUp. The starting -1 matches no finger.
    dispatcher->isPointerOverUI = [this](int finger) { return finger == uiFinger; };
    loop.RunFrames(1);  // starts the camera and gives the clock a frame time
    dispatcher->SetCameraController(cam, camera);
  }

  // Projects a world point to the pixel a touch must use to hit it, dropping the depth. The
  // parameter hides the fixture's world.
  Vector2 ScreenOf(const Vector3& world) {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return Vector2(s.x, s.y);
  }
  // Ends the frame's feeding and lets the dispatcher read it.
  void Frame() {
    now += 1.0 / 60.0;
    // The dispatcher must read the input before BeginFrame, which drops what belongs to one frame,
    // such as a wheel notch. In the other order the events just fed would be lost.
    dispatcher->ProcessFrame(input, now);
    input.BeginFrame();
  }
  // A touch of mouse-less source `src` going down at `at`, moving by `by`, and lifting.
  void Tap(int64_t src, Vector2 at, Vector2 by = Vector2(0.0f)) {
    // Down, move and up go into separate frames, so the dispatcher meets them one phase at a time.
    // The lift is at the point already moved to and adds no motion of its own.
    input.PointerDown(src, at);
    Frame();
    if (by != Vector2(0.0f)) {
      input.PointerMove(src, at + by);
      Frame();
    }
    input.PointerUp(src, at + by);
    Frame();
  }

  engine::World world;
  // Keeps a reference to the world above it, so the order of these two matters.
  engine::FrameLoop loop{world};
  engine::PhysicsWorld physics;
  engine::Input input;
  // The dispatcher's clock, advanced by Frame() alone and separate from the engine's frame clock.
  double now = 0;
  engine::SceneCamera* camera = nullptr;
  avatartest::AvatarTestSpot* spot = nullptr;
  ug::LEManagerHUD* hud = nullptr;
  ug::CylinderCameraController* cam = nullptr;
  ug::InputDispatcher2* dispatcher = nullptr;
  int uiFinger = -1;
};

TEST_F(InputDispatcherTest, HitTestNamesSpotsTrunkNothingAndInterface) {
  engine::GameObject* go = nullptr;
  Vector2 uv;
  EXPECT_EQ(dispatcher->HitEntity(0, ScreenOf(Vector3(0, 0, 5)), go, uv), ug::EntityType::TowerPlacement);
  EXPECT_EQ(go, &spot->gameObject());
  EXPECT_EQ(dispatcher->HitEntity(0, ScreenOf(Vector3(2, 0, 5)), go, uv), ug::EntityType::Trunk);
  EXPECT_EQ(dispatcher->HitEntity(0, ScreenOf(Vector3(-2, 0, 5)), go, uv), ug::EntityType::Nothing);
  // go still held the trunk from the call before, so a miss has to clear it.
  EXPECT_EQ(go, nullptr);
  // Empty space above the spot; the tests below use this point to drag without touching anything.
  EXPECT_EQ(dispatcher->HitEntity(0, ScreenOf(Vector3(0, 2, 5)), go, uv), ug::EntityType::Nothing);
  // The same point gave the spot a moment ago: the interface is asked first and hides what lies
  // behind it.
  uiFinger = 0;
  EXPECT_EQ(dispatcher->HitEntity(0, ScreenOf(Vector3(0, 0, 5)), go, uv), ug::EntityType::UI);
}

TEST_F(InputDispatcherTest, TapsOpenAndCloseTheTowerMenu) {
  const Vector2 onSpot = ScreenOf(Vector3(0, 0, 5));
  // The wobble of (7, -7) is about 9.9 pixels long and still counts as a tap, while (8, 0) is a
  // drag. The limit of 8 is therefore not measured along the straight line.
  const struct {
    const char* name;
    Vector2 at, by;
    bool uiTouch;
    bool menuBefore, menuAfter;
  } cases[] = {
      {"tap on a spot opens its menu", onSpot, {0, 0}, false, false, true},
      {"a 7 pixel wobble is still a tap", onSpot, {7, -7}, false, false, true},
      {"8 pixels make a drag, no menu", onSpot, {8, 0}, false, false, false},
      {"tap on the trunk closes it", ScreenOf(Vector3(2, 0, 5)), {0, 0}, false, true, false},
      {"tap on nothing closes it", ScreenOf(Vector3(0, 2, 5)), {0, 0}, false, true, false},
      {"a drag leaves an open menu open", ScreenOf(Vector3(0, 2, 5)), {0, 40}, false, true, true},
      {"a touch that began on the interface does not close it", onSpot, {0, 0}, true, true, true},
      {"nor open it", onSpot, {0, 0}, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The menu is set directly before each case, so no case depends on how the one before it
    // ended.
    if (c.menuBefore) {
      hud->ShowTowerUI(spot);
    } else {
      hud->HideTowerUI();
    }
    // Source 1 is the only touch down, so it gets finger id 0 each time.
    uiFinger = c.uiTouch ? 0 : -1;
    Tap(1, c.at, c.by);
    EXPECT_EQ(hud->towerMenuShown, c.menuAfter);
    if (c.menuAfter) {
      EXPECT_EQ(hud->towerMenuSpot, spot);
    }
  }
}

TEST_F(InputDispatcherTest, AFourthFingerIsIgnored) {
  const Vector2 away = ScreenOf(Vector3(0, 2, 5));
  // Sources 1 to 3 take the finger ids 0 to 2 and stay down, which leaves id 3 for the next one.
  for (int64_t src = 1; src <= 3; ++src) {
    input.PointerDown(src, away + Vector2(src * 40.0f, 0));
  }
  Frame();
  input.PointerDown(4, ScreenOf(Vector3(0, 0, 5)));  // finger id 3
  Frame();
  // The input itself does know the fourth touch, so it is the dispatcher that passes over it. Its
  // tap lands on the spot and would open the menu if it counted.
  ASSERT_EQ(input.FindTouch(3) != nullptr, true);
  input.PointerUp(4, ScreenOf(Vector3(0, 0, 5)));
  Frame();
  EXPECT_FALSE(hud->towerMenuShown);
}

TEST_F(InputDispatcherTest, OneFingerDragMovesTheCameraAndReleaseLeavesInertia) {
  const Vector2 at = ScreenOf(Vector3(0, 2, 5));
  input.PointerDown(1, at);
  Frame();
  // 30 pixels are well over the tap limit, so this frame turns the touch into a drag without
  // moving the camera.
  input.PointerMove(1, at + Vector2(30, 0));
  Frame();
  // The drag counts from where the finger became a drag.
  EXPECT_EQ(dispatcher->touchList[0].thisTouchMode, InputTouchMode::Dragged);
  EXPECT_EQ(cam->moveState, ug::MoveState::Moving);
  EXPECT_FLOAT_EQ(cam->camLocationDelta.x, 0.0f);
  input.PointerMove(1, at + Vector2(50, 0));
  Frame();
  // From 30 to 50 is 20 pixels, at 0.2 degrees each: 4 degrees. Counting from the touch-down would
  // have given 10.
  EXPECT_FLOAT_EQ(cam->camLocationDelta.x, 20 * 0.2f);
  const float base = cam->CamBaseLocation.x;
  // The last 12 pixels arrive together with the lift. They go into the inertia, so the committed
  // angle stays at the 4 degrees already dragged.
  input.PointerUp(1, at + Vector2(62, 0));
  Frame();
  EXPECT_EQ(dispatcher->touchList[0].thisTouchMode, InputTouchMode::DragComplete);
  EXPECT_EQ(cam->moveState, ug::MoveState::Completed);
  EXPECT_FLOAT_EQ(cam->CamBaseLocation.x, engine::Mathf::Repeat(base + 20 * 0.2f, 360.0f));
  EXPECT_FLOAT_EQ(cam->camInertia.x, engine::Time::unscaledDeltaTime() * 12 * 10);  // the last frame's motion
  EXPECT_TRUE(dispatcher->touchDraggedList.empty());
}

// The quality setting lowers the drawing resolution only; touches stay in window pixels,
// so a drag moves the camera as far at every quality.
TEST_F(InputDispatcherTest, DragsAreNotScaledByTheQualitySetting) {
  // The settings get a directory of their own that goes away with the test, so no stored choice
  // can change the default quality.
  ugtest::TempDir dir;
  ug::GameSettings settings(dir.Path(), "1.0.0");
  // With a factor of 1 the drag below could not tell scaled pixels from unscaled ones.
  ASSERT_EQ(settings.BatteryNQualityResFactor(), 2);  // the default quality draws at half size
  dispatcher->SetCameraController(cam, camera);
  const Vector2 at = ScreenOf(Vector3(0, 2, 5));
  input.PointerDown(1, at);
  Frame();
  input.PointerMove(1, at + Vector2(10, 0));
  Frame();
  input.PointerMove(1, at + Vector2(30, 0));
  Frame();
  // The first 10 pixels start the drag and the next 20 turn the camera by 4 degrees; a factor of 2
  // would have made it 2 or 8.
  EXPECT_FLOAT_EQ(cam->camLocationDelta.x, 20 * 0.2f);
}

TEST_F(InputDispatcherTest, PinchZoomsOnlyWhenAFingerMoves) {
  const Vector2 at = ScreenOf(Vector3(0, 2, 5));
  input.PointerDown(1, at);
  input.PointerDown(2, at + Vector2(100, 0));
  Frame();
  // Each finger goes 20 pixels outward, so the pair is now 140 apart, and that is the distance the
  // next zoom is measured from.
  input.PointerMove(1, at + Vector2(-20, 0));
  input.PointerMove(2, at + Vector2(120, 0));
  Frame();  // both join the drag list: the pair restarts, nothing to zoom yet
  ASSERT_EQ(dispatcher->touchDraggedList.size(), 2u);
  EXPECT_EQ(cam->zoomLevel, 0.0f);
  Frame();  // both stationary
  EXPECT_EQ(cam->zoomLevel, 0.0f);
  // One finger is enough to change the pair: 160 + 20 puts them 180 apart.
  input.PointerMove(2, at + Vector2(160, 0));  // spreading: a negative zoom
  Frame();
  EXPECT_LT(cam->zoomLevel, 0.0f);
  const float spreadZoom = cam->zoomLevel;
  // The zoom comes from the difference of the squared distances: (19600 - 32400) * 0.001 = -12.8,
  // then multiplied by the zoom speed and held at the lower end of the range.
  const float z = (140.0f * 140.0f - 180.0f * 180.0f) * 0.001f;
  EXPECT_FLOAT_EQ(spreadZoom, std::max(z * cam->MoveSpeed.z, cam->ZoomMin));
}

TEST_F(InputDispatcherTest, TheWheelZoomsInAwayFromTheUserAndOutTowardAndOnlyInItsFrame) {
  input.Scroll(1.0f);
  Frame();
  const float perNotch = ug::InputDispatcher2::WheelZoomPerNotch * cam->MoveSpeed.z;
  // Scrolling by a positive amount lowers the zoom level, the same sign as spreading two fingers.
  EXPECT_FLOAT_EQ(cam->zoomLevel, -perNotch);
  Frame();  // the notch was this frame's only
  EXPECT_FLOAT_EQ(cam->zoomLevel, -perNotch);
  input.Scroll(-2.0f);
  Frame();
  // The notches add up: from -1 notch, two the other way end at +1.
  EXPECT_FLOAT_EQ(cam->zoomLevel, perNotch);
  input.Scroll(100.0f);  // held at the range's end
  Frame();
  EXPECT_FLOAT_EQ(cam->zoomLevel, cam->ZoomMin);
}

TEST_F(InputDispatcherTest, WhenTheSecondFingerLiftsTheOtherRestartsAndInertiaComesFromTheLiftedOne) {
  const Vector2 at = ScreenOf(Vector3(0, 2, 5));
  input.PointerDown(1, at);
  input.PointerDown(2, at + Vector2(100, 0));
  Frame();
  // This frame turns both touches into drags and the next one moves the camera with them, so the
  // lift below interrupts a drag that is truly under way.
  input.PointerMove(1, at + Vector2(20, 0));
  input.PointerMove(2, at + Vector2(120, 0));
  Frame();
  input.PointerMove(1, at + Vector2(40, 0));
  input.PointerMove(2, at + Vector2(150, 0));
  Frame();
  // The remaining finger moves in the very frame the other lifts. Its new start is therefore 45
  // and not 40.
  input.PointerMove(1, at + Vector2(45, 0));
  input.PointerUp(2, at + Vector2(170, 0));  // lifted after 20 pixels in its last frame
  Frame();
  ASSERT_EQ(dispatcher->touchDraggedList.size(), 1u);
  EXPECT_EQ(cam->moveState, ug::MoveState::Moving);  // the committed drag then the remaining finger's
  EXPECT_FLOAT_EQ(cam->camLocationDelta.x, 0.0f);    // restarted from where it is
  input.PointerMove(1, at + Vector2(55, 0));
  Frame();
  // From 45 to 55 is 10 pixels, or 2 degrees; nothing of its earlier path is counted again.
  EXPECT_FLOAT_EQ(cam->camLocationDelta.x, 10 * 0.2f);
}

TEST(InputTouchInfo, DebugLineNamesTheFingerState) {
  ug::InputTouchInfo t(2);
  t.RecordPhase(engine::TouchPhase::Began, Vector2(10, 10), 0);
  t.RecordPhase(engine::TouchPhase::Moved, Vector2(13.25f, 9), 0);
  t.SetMode(InputTouchMode::Dragged);
  t.hitEntityType = ug::EntityType::Trunk;
  // The offset is the latest position less the first, (3.25, -1). 3.25 is exact in binary, and the
  // tie goes to the even digit when printed to one decimal, hence 3.2 and not 3.3.
  EXPECT_EQ(ug::InputDispatcher2::TouchInfo(t), "2 A Moved Dragged Trunk (3.2, -1.0)");
}

}  // namespace
