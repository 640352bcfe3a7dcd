// The level camera in real level scenes: each packaged scene's first placement group,
// once revealed, is framed so that the player sees its spots; a tap on the centre of
// every spot the camera sees opens that spot's menu, over a camera standing still and
// just after a drag with a flick; after the level has ended a tap on a spot opens
// nothing; after a cutscene the camera glides back from its virtual camera; and a
// creature near the goal out of sight is marked, and its bite brings the camera to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/avatar/CameraEventNotifier.h"
#include "game/avatar/CameraGoalWatch.h"
#include "game/avatar/CylinderCameraController.h"
#include "game/avatar/CylinderCameraFocus.h"
#include "game/avatar/CylinderCameraFraming.h"
#include "game/avatar/InputDispatcher2.h"
#include "game/creatures/CreatureBase.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/data/GDManager.h"
#include "game/hud/HUD_Dialog.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEManager.h"
#include "game/creatures/LEManagerPool.h"
#include "game/level/LESpecificData.h"
#include "game/level/LE_Level_HoldBack.h"
#include "game/player/PDManager.h"
#include "tests/support/game/LevelSession.h"
#include "tests/support/game/Records.h"

using namespace ug;
using engine::Vector2;
using engine::Vector3;

namespace {

class LevelCameraIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!level.Ready()) GTEST_SKIP() << level.Missing();
  }

  // The story level `index`'s scene with a short script: the first placement group
  // grows in (no avatar, so no spot is hers), then a long hold.
  LEManager& Open(size_t index) {
    LEManager* r = &level.OpenStory(index, ugtest::FirstGroupThenHold(false));
    loop.RunFrames(1);
    cam = r->LevelData()->TheCylinderCamera->GetComponent<CylinderCameraController>();
    input = r->GetComponent<InputDispatcher2>();
    input->input = &touches;
    input->isPointerOverUI = [](int) { return false; };
    // The group grows in and the camera glides to it.
    loop.RunFrames(60 * 3);
    return *r;
  }

  struct Spot {
    LESpotHooks* hooks;
    FramingPoint point;
  };
  std::vector<Spot> GroupSpots(LEManager& r, size_t group) {
    std::vector<Spot> out;
    engine::GameObject* g = r.LevelData()->TheTowerGroup.at(group);
    for (int i = 0; i < g->childCount(); ++i) {
      if (auto* s = g->GetChild(i)->GetComponent<LESpotHooks>()) {
        out.push_back({s, {s->GetSpotPosition(), s->GetSpotUp()}});
      }
    }
    return out;
  }
  void Frame() {
    loop.RunFrames(1);
    touches.BeginFrame();
  }
  Vector2 ScreenOf(const Vector3& p) {
    const Vector3 s = cam->Camera()->WorldToScreenPoint(p);
    return Vector2(s.x, s.y);
  }
  // A tap at `at` (down one frame, up the next); the spot whose menu it opened, or null.
  LESpotHooks* Tap(Vector2 at) {
    LEManagerHUD* hud = LEManagerHUD::Of(level.Runner());
    hud->HideTowerUI();
    touches.PointerDown(1, at);
    Frame();
    touches.PointerUp(1, at);
    Frame();
    return hud->towerMenuShown ? hud->towerMenuSpot : nullptr;
  }
  // A one-finger drag of `by` pixels over `steps` frames; its last step is its flick.
  void Drag(Vector2 from, Vector2 by, int steps) {
    touches.PointerDown(2, from);
    Frame();
    for (int i = 1; i < steps; ++i) {
      touches.PointerMove(2, from + by * (static_cast<float>(i) / static_cast<float>(steps)));
      Frame();
    }
    // The last step and the lift in one frame: the finger lets go while moving.
    touches.PointerMove(2, from + by);
    touches.PointerUp(2, from + by);
    Frame();
  }

  ugtest::LevelSession level;
  engine::World& world = level.world;
  engine::FrameLoop& loop = level.loop;
  std::unique_ptr<GDManager>& gd = level.gd;
  engine::Input touches;
  CylinderCameraController* cam = nullptr;
  InputDispatcher2* input = nullptr;
};

TEST_F(LevelCameraIntegration, EveryScenesFirstGroupIsFramedAndEachSeenSpotTakesItsTap) {
  // One story level per scene.
  std::vector<std::string> scenesDone;
  const GDLevelPack& story = gd->GetStoryLevelPack();
  for (size_t i = 0; i < story.levelList.size(); ++i) {
    const std::string scene = story.levelList[i].SceneName;
    if (std::find(scenesDone.begin(), scenesDone.end(), scene) != scenesDone.end()) {
      continue;
    }
    scenesDone.push_back(scene);
    SCOPED_TRACE(scene);
    LEManager& r = Open(i);
    ASSERT_NE(cam, nullptr);
    const std::vector<Spot> spots = GroupSpots(r, 0);
    std::vector<FramingPoint> points;
    for (const Spot& s : spots) points.push_back(s.point);
    const int seen = CylinderCameraFraming::CountSeen(*cam, points);
    // The view after the reveal sees several of the group's spots (all of them when
    // the group is small), and no other view would see more.
    EXPECT_GE(seen, std::min<int>(3, static_cast<int>(spots.size())));
    const Vector2 best = CylinderCameraFraming::BestLocation(*cam, points);
    const Vector2 here = cam->CamBaseLocation;
    cam->CamBaseLocation = best;
    cam->InternalMoveDelta();
    EXPECT_EQ(CylinderCameraFraming::CountSeen(*cam, points), seen);
    cam->CamBaseLocation = here;
    cam->InternalMoveDelta();

    // Over a still camera, then straight after a drag whose flick leaves inertia.
    for (const bool afterDrag : {false, true}) {
      SCOPED_TRACE(afterDrag ? "just after a drag" : "still camera");
      int taps = 0, misses = 0;
      for (const Spot& s : spots) {
        if (afterDrag) {
          // A flick one way and one back (the view still shows the group), each of
          // a single fast frame, so the camera is still gliding when the tap comes.
          Drag(Vector2(270, 300), Vector2(-150, 0), 3);
          Drag(Vector2(270, 300), Vector2(150, 0), 3);
        }
        if (!CylinderCameraFraming::Sees(*cam, s.point)) continue;
        ++taps;
        if (Tap(ScreenOf(s.point.position)) != s.hooks) ++misses;
      }
      EXPECT_GT(taps, 0);
      EXPECT_EQ(misses, 0) << "of " << taps << " taps";
    }
  }
}

TEST_F(LevelCameraIntegration, ATapOnASpotAfterTheLevelEndedOpensNothing) {
  LEManager& r = Open(0);
  const std::vector<Spot> spots = GroupSpots(r, 0);
  const Spot* seen = nullptr;
  for (const Spot& s : spots) {
    if (CylinderCameraFraming::Sees(*cam, s.point)) seen = &s;
  }
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(Tap(ScreenOf(seen->point.position)), seen->hooks);
  r.TrunkTakeDamage(100);
  ASSERT_TRUE(r.IsLevelCompleted());
  EXPECT_EQ(Tap(ScreenOf(seen->point.position)), nullptr);
}

TEST_F(LevelCameraIntegration, AfterACutsceneTheCameraGlidesBackFromItsVirtualCamera) {
  LEManager& r = Open(0);
  auto* focus = r.GetComponent<CylinderCameraFocus>();
  ASSERT_NE(focus, nullptr);
  const Vector2 before = cam->CamBaseLocation;
  const Vector3 restEye = cam->Camera()->transform().position();
  // A cutscene's virtual camera off to one side of the trunk.
  engine::GameObject* vcamObject = world.CreateGameObject("VirtualCamera");
  const Vector3 at = Vector3(8, 5, 0);
  vcamObject->transform().SetPosition(at);
  vcamObject->transform().LookAt(Vector3(0, 4, 0));
  auto* vcam = vcamObject->AddComponent<CameraEventNotifier>();
  vcam->ActivateEvent();
  loop.RunFrames(1);
  // While it is live the level camera shows its view.
  EXPECT_TRUE(cam->IsShowingVirtualCamera());
  EXPECT_LT(engine::Vec3::Distance(cam->Camera()->transform().position(), at), 1e-3f);

  r.NotifyCutsceneAnimCompleted();
  ASSERT_TRUE(focus->IsTracking());
  // The glide starts facing the virtual camera (+x is 90 degrees round the trunk)...
  EXPECT_NEAR(engine::Mathf::DeltaAngle(cam->CamBaseLocation.x, 90.0f), 0.0f, 1.0f);
  vcamObject->SetActive(false);  // the cutscene's objects are put away
  loop.RunFrames(2);
  EXPECT_FALSE(cam->IsShowingVirtualCamera());
  // ...and ends where the camera was.
  loop.RunFrames(70);
  EXPECT_FALSE(focus->IsTracking());
  EXPECT_NEAR(engine::Mathf::DeltaAngle(cam->CamBaseLocation.x, before.x), 0.0f, 0.01f);
  EXPECT_NEAR(cam->CamBaseLocation.y, before.y, 1e-4f);
  EXPECT_LT(engine::Vec3::Distance(cam->Camera()->transform().position(), restEye), 1e-3f);
}

TEST_F(LevelCameraIntegration, ACreatureNearTheGoalOutOfSightIsMarkedAndItsBiteBringsTheCameraThere) {
  // Level 1000:1 with its own script and nobody building.
  LEManager& r = level.OpenStory(0);
  auto* watch = r.GetComponent<CameraGoalWatch>();
  ASSERT_NE(watch, nullptr);
  cam = r.LevelData()->TheCylinderCamera->GetComponent<CylinderCameraController>();
  auto* focus = r.GetComponent<CylinderCameraFocus>();
  auto frame = [&] {
    loop.RunFrames(1, 1.0f / 60.0f);
    if (HUD_Dialog* dialog = HUD_Dialog::Of(r); dialog && dialog->IsVisible()) dialog->Dismiss();
    if (r.WaitingAnnouncer()) r.OnNextWaveButton();
  };
  auto angleOf = [](const Vector3& p) { return engine::Mathf::Repeat(std::atan2(p.x, p.z) * 57.29578f, 360.0f); };
  const CreatureBase* lead = nullptr;
  for (int i = 0; i < 60 * 120 && !lead; ++i) {
    frame();
    for (const CreatureBase* c : LEManagerPool::Of(&r)->GetActiveCreatures())
      if (c->IsAlive() && c->GetTFOnPath() >= CameraGoalWatch::NearGoal) lead = c;
  }
  ASSERT_NE(lead, nullptr);
  // Look at the far side of the trunk from it: it is marked, on the shorter side.
  focus->isTracking = false;
  const float away = engine::Mathf::Repeat(angleOf(lead->GetPosition()) + 150.0f, 360.0f);
  cam->CamBaseLocation.x = away;
  cam->InternalMoveDelta();
  frame();
  EXPECT_GE(watch->UnseenCount(), 1);
  EXPECT_EQ(watch->Side(), 1);  // it lies at smaller angles: round to the right
  const float hpBefore = r.TrunkHP();
  for (int i = 0; i < 60 * 60 && r.TrunkHP() == hpBefore; ++i) frame();
  ASSERT_LT(r.TrunkHP(), hpBefore);
  EXPECT_GE(watch->NudgeCount(), 1);
  // The camera turns to where the bite came from (near the creature's side).
  loop.RunFrames(70, 1.0f / 60.0f);
  EXPECT_LT(std::fabs(engine::Mathf::DeltaAngle(cam->CamBaseLocation.x, away - 150.0f)), 40.0f);
}

}  // namespace
