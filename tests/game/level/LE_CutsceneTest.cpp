// Cutscenes in the level (its own animation) and in a scene loaded beside it.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/fx/ScenicBehaviour.h"
#include "game/level/CutsceneController.h"
#include "game/level/LE_Cutscene.h"
#include "tests/game/level/LEStoryFixture.h"

using namespace ug;
using namespace ugtest;

namespace {

// Builds a cutscene record at animation speed 1. With `external` false the level's own cutscene
// object is used and the scene name can stay empty.
GDLEItem Cutscene(int32_t id, int32_t next, bool external, int32_t animId, const std::string& scene = "") {
  GDLEItem r = Record(id, next, GDLEType::CUTSCENE);
  r.SetB(CUTSCENE::B_ExternalScene, external);
  r.SetI(CUTSCENE::I_CutsceneAnimId, animId);
  r.SetF(CUTSCENE::F_CutsceneAnimSpeed, 1);
  r.SetS(CUTSCENE::S_SceneName, scene);
  return r;
}

class CutsceneTest : public StoryTest {
 protected:
  // Call after BuildLevel, which creates `data`, and before the frame that starts the cutscene.
  // The object begins inactive so a test can see the event switch it on.
  engine::Animator& AddLevelCutscene() {
    data->TheCutscene = world.CreateGameObject("Cutscene", &data->transform());
    data->TheCutscene->SetActive(false);
    return *data->TheCutscene->AddComponent<engine::Animator>();
  }
};

TEST_F(CutsceneTest, LevelCutsceneShowsItsAnimationAndEndsWhenTheAnimationSaysSo) {
  BuildLevel({Start(2), Cutscene(2, 3, false, 7), Step(3, 0, -1)});
  engine::Animator& anim = AddLevelCutscene();
  Frames(1);
  EXPECT_TRUE(runner->IsInCutscene());
  EXPECT_TRUE(data->TheCutscene->activeSelf());
  EXPECT_EQ(anim.GetInteger("AnimId"), 7);
  EXPECT_EQ(runner->List().GetActiveLECutscene(), &Event<LE_Cutscene>(2));
  // A long wait shows that the cutscene has no time limit of its own; it ends on the notification
  // below.
  Frames(100);
  EXPECT_EQ(Event<LE_Cutscene>(2).GetStatus(), LEStatus::Running);
  // Leaving the animation's scenic state reaches the runner through the state hooks.
  ASSERT_NE(CutsceneListener::Current(), nullptr);
  CutsceneListener::Current()->NotifyScenicAnimCompleted();
  Frames(1);
  EXPECT_EQ(CutsceneListener::Current(), nullptr);
  EXPECT_FALSE(runner->IsInCutscene());
  EXPECT_FALSE(data->TheCutscene->activeSelf());
  // The successor must be started once, although both the notification and the next frame pass
  // through the ending cutscene.
  EXPECT_EQ(CountOf("PreRun:3"), 1);
}

TEST_F(CutsceneTest, SecondCutsceneFinishesTheFirstAndOneWithoutAnimationWaitsForDismiss) {
  // No TheCutscene: nothing is hidden and nothing ends the cutscene by itself.
  BuildLevel({Start(2), Cutscene(2, 0, false, 1), Step(4, 0, -1), Cutscene(5, 6, false, 2), Step(6, 0, -1)});
  Frames(1);
  EXPECT_FALSE(runner->IsInCutscene());
  // No record leads to cutscene 5, so it is started by hand while cutscene 2 is still active.
  // Starting it finishes 2 and takes over as the active cutscene.
  ASSERT_TRUE(runner->StartLE(5));
  Frames(1);
  EXPECT_EQ(Event<LE_Cutscene>(2).GetStatus(), LEStatus::Finished);
  EXPECT_EQ(runner->List().GetActiveLECutscene(), &Event<LE_Cutscene>(5));
  Frames(200);
  EXPECT_EQ(Event<LE_Cutscene>(5).GetStatus(), LEStatus::Running);
  // Stands in for the end of the animation, which cannot come here, and lets the successor, step
  // 6, start.
  runner->List().DismissLECutscene();
  Frames(1);
  EXPECT_EQ(CountOf("PreRun:6"), 1);
}

TEST_F(CutsceneTest, SeparateSceneFadesInOverOneSecondHidesTheLevelAndGivesItBack) {
  engine::GameObject* actor = nullptr;
  // The callback fills in `actor` when the scene is loaded, so the pointer stays null until frames
  // have run. The actor begins inactive, and the cutscene has to activate it.
  world.RegisterScene("CutsceneSL01", [&actor](engine::Scene& scene) {
    actor = scene.CreateGameObject("Termite");
    actor->AddComponent<engine::Animator>();
    actor->SetActive(false);
  });
  engine::GameObject* scenery = world.CreateGameObject("Scenery");
  // Inactive before the cutscene and expected to be inactive after it: giving the level back must
  // restore just the objects the cutscene itself hid.
  engine::GameObject* hiddenBefore = world.CreateGameObject("Spare");
  hiddenBefore->SetActive(false);
  BuildLevel({Start(2), Step(2, 3, 2), Cutscene(3, 4, true, 4, "CutsceneSL01"), Step(4, 0, -1)});
  Frames(2);  // the scene is loaded beside the level, then the cutscene starts
  ASSERT_NE(actor, nullptr);
  auto& cut = Event<LE_Cutscene>(3);
  ASSERT_EQ(cut.GetStatus(), LEStatus::Running);
  EXPECT_TRUE(actor->activeSelf());
  EXPECT_EQ(actor->GetComponent<engine::Animator>()->GetInteger("AnimId"), 4);
  // The level's scenery is hidden, but the runner has to stay active, since it drives the
  // cutscene.
  EXPECT_FALSE(scenery->activeSelf());
  EXPECT_TRUE(runner->gameObject().activeSelf());
  EXPECT_TRUE(runner->IsInCutscene());
  EXPECT_FALSE(hud->gameObject().activeSelf());
  // Thirty frames are half of the one-second fade, which runs from 1 down to 0. The tolerance of
  // 0.03 allows for a difference of a frame or so.
  Frames(30);
  EXPECT_NEAR(hud->GetFade(), 0.5f, 0.03f);
  // Makes 65 frames in total, past the full second, so the fade has settled at exactly 0.
  Frames(35);
  EXPECT_FLOAT_EQ(hud->GetFade(), 0.0f);
  CutsceneListener::Current()->NotifyCutsceneFadeOut();  // a state tagged "FadeOut"
  Frames(30);
  EXPECT_NEAR(hud->GetFade(), 0.5f, 0.03f);
  // Sent while the fade-out is only half done: the cutscene finishes on this notification and does
  // not wait for the fade to complete.
  runner->NotifyCutsceneAnimCompleted();
  Frames(1);
  EXPECT_EQ(cut.GetStatus(), LEStatus::Finished);
  EXPECT_FALSE(actor->activeSelf());
  EXPECT_TRUE(scenery->activeSelf());
  EXPECT_FALSE(hiddenBefore->activeSelf());
  EXPECT_TRUE(hud->gameObject().activeSelf());
  EXPECT_FALSE(runner->IsInCutscene());
  EXPECT_EQ(CountOf("PreRun:4"), 1);
}

}  // namespace

namespace {

// Needs a world but no level runner, so time is passed in by hand through ManualUpdate. The
// position in the list carries over between calls: two lines, then the third.
TEST(CutsceneControllerTest, ShowDialogPlaysTheAskedLinesOneAfterAnotherThenLeaves) {
  engine::World world;
  world.MakeCurrent();
  engine::GameObject* go = world.CreateGameObject("Cutscene");
  auto* bar = go->AddComponent<CutsceneController>();
  bar->DialogList = {{"L1", "", "", {}}, {"L2", "", "", {}}, {"L3", "", "", {}}};
  bar->CharRevealSpeed = 10;  // "nil-L1": 6 characters in 0.6 s
  bar->InitByLECutscene();
  // A request for zero lines must not open the dialog or use up a line.
  bar->ShowDialog(0);
  EXPECT_FALSE(bar->IsVisible());
  bar->ShowDialog(2);
  ASSERT_TRUE(bar->IsVisible());
  EXPECT_EQ(bar->UIText1.text, "nil-L1");
  auto step = [&](float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) bar->ManualUpdate(0.05f);
  };
  // 0.3 s at 10 characters a second reveals 3 of the 6 characters.
  step(0.3f);
  EXPECT_EQ(bar->UIText1.maxVisibleCharacters, 3);
  // The first 0.35 s bring the reveal to 0.65 s, past the 0.6 s it needs; the other 1.5 s cover
  // the pause before the next line.
  step(0.35f + 1.5f);  // all shown, then the pause
  EXPECT_EQ(bar->UIText1.text, "nil-L2");
  step(0.65f + 1.5f);
  EXPECT_FALSE(bar->IsVisible());  // two lines asked for: the third waits
  bar->ShowDialog(1);
  EXPECT_EQ(bar->UIText1.text, "nil-L3");
  bar->ShowDialog(1);  // past the list: nothing more to show
  // The index stays at the list size of 3 and does not run past the end.
  EXPECT_EQ(bar->dialogSIndex, 3);
}

}  // namespace
