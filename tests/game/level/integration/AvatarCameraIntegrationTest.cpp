// The heroine, the orbiting camera and touch input in a real level scene: the scene
// gets the camera rig and input, the avatar comes from her builder, walks to the spot
// the placement event sends her to and powers it, and a tap on a spot seen through the
// level's camera opens the tower menu for it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/World.h"
#include "game/avatar/CylinderCameraController.h"
#include "game/avatar/CylinderCameraFocus.h"
#include "game/avatar/InputDispatcher2.h"
#include "game/avatar/PlayerAvatarController.h"
#include "game/data/GDManager.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"
#include "game/player/PDManager.h"
#include "tests/support/game/LevelSession.h"
#include "tests/support/game/Records.h"

using namespace ug;

namespace {

class AvatarCameraIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!level.Ready()) GTEST_SKIP() << level.Missing();
  }

  // Level 1000:1's scene: the avatar, the first placement group growing in (which
  // sends her to its last spot), then a long hold.
  LEManager& Open() { return level.OpenStory(0, ugtest::FirstGroupThenHold(true)); }

  ugtest::LevelSession level;
  engine::FrameLoop& loop = level.loop;
};

TEST_F(AvatarCameraIntegration, SheWalksToTheGroupsLastSpotAndATapOpensTheMenuOfAnother) {
  LEManager& r = Open();
  loop.RunFrames(1);
  LESpecificData* data = r.LevelData();
  ASSERT_NE(data, nullptr);
  auto* cam = data->TheCylinderCamera->GetComponent<CylinderCameraController>();
  ASSERT_NE(cam, nullptr);
  ASSERT_NE(cam->Camera(), nullptr);
  EXPECT_EQ(engine::SceneCamera::main(), cam->Camera());
  auto* input = r.GetComponent<InputDispatcher2>();
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->enabled());
  EXPECT_NE(data->TheCameraShaker, nullptr);

  PlayerAvatarController* ula = dynamic_cast<PlayerAvatarController*>(r.avatarService);
  ASSERT_NE(ula, nullptr);
  EXPECT_EQ(r.avatarService, ula);
  ASSERT_FALSE(data->TheTowerGroup.empty());
  engine::GameObject* group = data->TheTowerGroup[0];
  ASSERT_GE(group->childCount(), 2);
  auto* last = group->GetChild(group->childCount() - 1)->GetComponent<LESpotHooks>();
  auto* first = group->GetChild(0)->GetComponent<LESpotHooks>();
  ASSERT_NE(last, nullptr);
  ASSERT_NE(first, nullptr);

  int arrived = 0;
  ula->ArriveListeners.Add([&](LESpotHooks* tp) { arrived += tp == last; });
  for (int i = 0; i < 60 * 30 && arrived == 0; ++i) {
    loop.RunFrames(1);
  }
  ASSERT_EQ(arrived, 1);
  EXPECT_EQ(ula->GetCurrentTowerPlacement(), last);
  EXPECT_LT(engine::Vec3::Distance(ula->transform().position(), last->GetSpotPosition()), 0.02f);
  loop.RunFrames(2);
  // The spot she stands on takes no taps, yet her range covers it.
  EXPECT_TRUE(last->HasPowerUp());
  EXPECT_TRUE(ula->IsTowerPlacementInList(last));

  // Face the first spot, then tap it through the level's camera.
  auto* focus = r.GetComponent<CylinderCameraFocus>();
  ASSERT_NE(focus, nullptr);
  focus->SetFocusPoint(first->GetSpotPosition(), false);
  loop.RunFrames(70);
  EXPECT_FALSE(focus->IsTracking());
  engine::Input touches;
  input->input = &touches;
  const engine::Vector3 s = cam->Camera()->WorldToScreenPoint(first->GetSpotPosition());
  ASSERT_GT(s.z, 0.0f);
  touches.PointerDown(1, engine::Vector2(s.x, s.y));
  loop.RunFrames(1);
  touches.BeginFrame();
  touches.PointerUp(1, engine::Vector2(s.x, s.y));
  loop.RunFrames(1);
  touches.BeginFrame();
  LEManagerHUD* hud = LEManagerHUD::Of(r);
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(hud->towerMenuShown);
  EXPECT_EQ(hud->towerMenuSpot, first);
}

}  // namespace
