// The screen fade: its fixed per-frame step, the next-wave panel around a fade-out,
// and fades started while game time stands still.
#include <gtest/gtest.h>

#include "engine/time/FrameClock.h"
#include "game/level/LE_UI_Fade.h"
#include "tests/game/level/LEStoryFixture.h"

using namespace ug;
using namespace ugtest;

namespace {

GDLEItem Fade(int32_t id, int32_t next, bool fadeIn, float seconds) {
  GDLEItem r = Record(id, next, GDLEType::UI_Fade);
  r.SetB(UI_Fade::B_FadeIn, fadeIn);
  r.SetF(UI_Fade::F_Timer, seconds);
  return r;
}

class FadeTest : public StoryTest {};

TEST_F(FadeTest, FadeInClearsTheScreenOverItsTimeAndRefreshesTheNextWavePanel) {
  Build({Start(2), Step(2, 3, 1), Fade(3, 4, true, 1), Step(4, 0, -1)});
  Frames(1);  // the fade starts at the end of the first frame
  EXPECT_FLOAT_EQ(hud->GetFade(), 1.0f);
  Frames(30);
  EXPECT_NEAR(hud->GetFade(), 0.5f, 0.02f);
  EXPECT_EQ(Event<LE_UI_Fade>(3).GetStatus(), LEStatus::Running);
  Frames(31);
  EXPECT_EQ(Event<LE_UI_Fade>(3).GetStatus(), LEStatus::Finished);
  EXPECT_FLOAT_EQ(hud->GetFade(), 0.0f);
  EXPECT_TRUE(game->nextButtonPanelActive);
}

TEST_F(FadeTest, FadeOutLeavesTheScreenBlackAndThePanelHiddenUntilALaterFadeIn) {
  Build({Start(2), Step(2, 3, 2), Fade(3, 4, false, 0.5f), Step(4, 5, 60), Fade(5, 6, true, 0.5f),
         Step(6, 0, -1)});
  Frames(1);
  runner->ShowNextButtonPanel();
  ASSERT_TRUE(game->nextButtonPanelActive);
  Frames(1);
  EXPECT_FALSE(game->nextButtonPanelActive);
  Frames(40);
  EXPECT_FLOAT_EQ(hud->GetFade(), 1.0f);
  EXPECT_FALSE(game->nextButtonPanelActive);
  Frames(60);  // the wait, and the fade-in has begun
  EXPECT_FALSE(game->nextButtonPanelActive);
  Frames(40);
  EXPECT_FLOAT_EQ(hud->GetFade(), 0.0f);
  EXPECT_TRUE(game->nextButtonPanelActive);
}

TEST_F(FadeTest, StepIsFixedByTheFirstFrameSoSlowerFramesLengthenNothing) {
  Build({Start(2), Fade(2, 0, true, 1)});
  Frames(1);        // started at 1/60 s per frame: 60 steps
  Frames(30, 0.1);  // three seconds of slower frames still take only 30 of them
  EXPECT_NEAR(hud->GetFade(), 0.5f, 0.02f);
}

// A fade whose chain starts while a dialogue holds the game used to divide the
// frame's zero step: it never moved and its successors never came.
TEST_F(FadeTest, FadeStartedWhileGameTimeStandsStillTakesItsStepFromTheFirstMovingFrame) {
  Build({Start(2), Step(2, 3, 2), Fade(3, 4, true, 0.5f), Step(4, 0, -1)});
  Frames(1);
  host.PauseGame(true, false);
  Frames(20);  // started in the second frame, with no game time passing
  EXPECT_EQ(Event<LE_UI_Fade>(3).GetStatus(), LEStatus::Running);
  EXPECT_FLOAT_EQ(hud->GetFade(), 1.0f);
  host.PauseGame(false, false);
  Frames(29);  // 1/60 s frames over 0.5 s: 30 steps
  EXPECT_EQ(Event<LE_UI_Fade>(3).GetStatus(), LEStatus::Running);
  Frames(3);
  EXPECT_EQ(Event<LE_UI_Fade>(3).GetStatus(), LEStatus::Finished);
  EXPECT_EQ(CountOf("PreRun:4"), 1);
}

TEST_F(FadeTest, ZeroTimerFinishesAtOnceWithTheEndValue) {
  Build({Start(2), Fade(2, 3, false, 0), Step(3, 0, -1)});
  Frames(1);
  EXPECT_FLOAT_EQ(hud->GetFade(), 1.0f);
  EXPECT_EQ(Event<LE_UI_Fade>(2).GetStatus(), LEStatus::Finished);
  EXPECT_EQ(CountOf("PreRun:3"), 1);
}

}  // namespace
