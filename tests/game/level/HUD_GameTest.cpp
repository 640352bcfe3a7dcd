// The game bar's shown values: wave count text, trunk and mana counts, the panel.
#include <gtest/gtest.h>

#include "game/hud/HUD_Game.h"
#include "tests/game/level/LevelRunnerFixture.h"

using namespace ug;
using ugtest::LevelStart;
using ugtest::Start;
using ugtest::Step;

namespace {

// Checks what the game bar shows, in two ways. The fixture tests run a small level and let frames
// carry trunk, mana and pause changes from the runner to the bar. The panel tests need no level:
// they hand flags to a bare HUD_Game and read back which buttons and hints it chose.
class GameBarTest : public ugtest::LevelRunnerTest {
 protected:
  LEManager& Running(float hp = 10, float mana = 20) {
    Build({LevelStart().Next(2).HP(hp).MaxHP(10).Mana(mana), Step(2, 0, -1)});
    Frames(1);
    return *runner;
  }
};

TEST_F(GameBarTest, WaveCountShowsTheTotalThenStartedOfTotalWithAPulse) {
  Running();
  // With -1 for the started waves no wave has begun, so only the total is shown.
  game->SetWaveStats(-1, 5);
  EXPECT_EQ(game->WaveDisplay, "5");
  game->SetWaveStats(2, 5);
  EXPECT_EQ(game->WaveDisplay, "2/5");
  EXPECT_FLOAT_EQ(game->waveFontSize, 1.5f);
  Frames(70);  // the pulse decays in a second of real time
  EXPECT_FLOAT_EQ(game->waveLabelScale, 1);
}

TEST_F(GameBarTest, TrunkCountsOneUnitPerFrameAndFollowsASecondHit) {
  LEManager& r = Running(10);
  Frames(10);
  EXPECT_EQ(game->TrunkHPDisplay, "10");  // counted up from 0 at set-up
  // The target falls from 10 to 6, and two frames bring the shown count to 8. The second hit moves
  // the target to 3 before 6 is reached, and the count simply goes on from 8 to 7.
  r.TrunkTakeDamage(4);
  Frames(2);
  EXPECT_FLOAT_EQ(game->currentTrunkHP, 8);
  r.TrunkTakeDamage(3);
  Frames(1);
  EXPECT_FLOAT_EQ(game->currentTrunkHP, 7);
  // Four frames would do from 7 to 3; the spare ones show that it stops there.
  Frames(10);
  EXPECT_FLOAT_EQ(game->currentTrunkHP, 3);
  EXPECT_EQ(game->TrunkHPDisplay, "3");
}

TEST_F(GameBarTest, ManaCountsUpToTheRunnersManaAndStopsAtItsIntegerPart) {
  LEManager& r = Running(10, 50);
  Frames(1);
  EXPECT_GT(game->currentMana, 0);
  EXPECT_LT(game->currentMana, 50);
  Frames(60);
  EXPECT_EQ(game->ManaDisplay, "50");
  // 50 - 12.5 leaves 37.5. The count must settle at 37 and switch its updating off, and not chase
  // the half for ever.
  r.AddMana(-12.5f);
  Frames(60);
  EXPECT_EQ(game->ManaDisplay, "37");
  EXPECT_FALSE(game->updateManaNow);
}

TEST(GameBarPanel, NextWaveAndSpeedButtonsFollowTheFlags) {
  struct Case {
    bool paused, dialog, announce, fast;
    // The panel shows when neither paused nor in a dialog. An announced wave shows the next-wave
    // button and hides both speed buttons; otherwise the fast flag picks one of the two. The
    // button flags are set even while the panel is hidden, as the last two rows show.
    bool panel, next, up, norm;
  } cases[] = {
      {false, false, false, false, true, false, true, false}, {false, false, false, true, true, false, false, true},
      {false, false, true, true, true, true, false, false},   {true, false, false, false, false, false, true, false},
      {false, true, true, false, false, true, false, false},
  };
  // One bar serves all the rows, so each call has to overwrite what the row before it left.
  HUD_Game bar;
  for (const Case& c : cases) {
    bar.SetNextButtonPanel(c.paused, c.dialog, c.announce, c.fast);
    EXPECT_EQ(bar.nextButtonPanelActive, c.panel);
    EXPECT_EQ(bar.nextWaveButtonShown, c.next);
    EXPECT_EQ(bar.speedUpButtonShown, c.up);
    EXPECT_EQ(bar.speedNormButtonShown, c.norm);
  }
}

// The hint asks for the next-wave button only while the first wave waits for it.
TEST(GameBarPanel, NextWaveHintOnlyBeforeTheFirstWave) {
  struct Case {
    int started;
    bool paused, announce, hint;
  } cases[] = {
      {-1, false, true, true}, {1, false, true, true},   {2, false, true, false},
      {1, false, false, false}, {1, true, true, false},
  };
  for (const Case& c : cases) {
    // A fresh bar for each row, so no wave count carries over.
    HUD_Game bar;
    bar.SetWaveStats(c.started, 5);
    bar.SetNextButtonPanel(c.paused, false, c.announce, false);
    EXPECT_EQ(bar.NextWaveHintShown(), c.hint) << "wave " << c.started;
  }
}

TEST_F(GameBarTest, PauseSignFollowsTheRunnersPause) {
  LEManager& r = Running();
  EXPECT_FALSE(game->pauseSignShown);
  r.OnGamePause();
  // The bar picks the pause up in its own frame, so it has to keep updating while the game is
  // paused.
  Frames(1);
  EXPECT_TRUE(game->pauseSignShown);
  r.OnGameResume();
  Frames(1);
  EXPECT_FALSE(game->pauseSignShown);
}

}  // namespace
