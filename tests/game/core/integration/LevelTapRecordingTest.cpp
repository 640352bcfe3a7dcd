// A person's run: taps on the tower menu, the dialogue and the next-wave button, on
// frames of uneven length as a window gives them, are recorded like a bot's commands,
// and the recording (through its text) replays to the same outcome and state digest.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/combat/TowerPlacement.h"
#include "game/core/GameEngine.h"
#include "game/core/LevelReplaySession.h"
#include "game/hud/HUD_Buttons.h"
#include "game/hud/HUD_Dialog.h"
#include "game/hud/HUD_Tower.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEManager.h"
#include "tests/support/game/BootedGame.h"

using namespace ug;

namespace {

constexpr int64_t kFrameCap = int64_t{20} * 60 * 60;

struct Played {
  std::string json;
  uint64_t hash = 0;
  LevelReplay recording;
};

TowerPlacement* FirstShownSpot(const LevelReplayDriver& d) {
  for (int g = 0; g < d.GroupCount(); ++g) {
    for (int i = 0; i < d.SpotCount(g); ++i) {
      if (d.CanExecute(LevelCommand::At(0, LevelCommandType::Build, {g, i}, 1000101))) {
        return d.Spot({g, i});
      }
    }
  }
  return nullptr;
}

// Plays 1000:1 by taps (replay empty) or from a recording.
Played Play(const LevelReplay* replay) {
  ugtest::BootedGame game;
  std::string error;
  Played out;
  EXPECT_TRUE(game.ok) << game.error;
  {
    LevelReplaySession& session = game.Session();
    EXPECT_TRUE(session.Open("1000:1", "3", &error)) << error;
    LevelReplayDriver& d = session.Driver();
    d.SetRecording(true);
    if (replay) {
      d.Play(replay->commands);
      session.PlayFrameSeconds(replay->frameSeconds);
    } else {
      // Uneven frames, 0.9 to 1.1 of 1/60 s.
      std::vector<double> seconds(kFrameCap);
      for (size_t i = 0; i < seconds.size(); ++i) {
        seconds[i] = (0.9 + 0.2 * static_cast<double>(i * 7919 % 100) / 100.0) / 60.0;
      }
      session.PlayFrameSeconds(seconds);
    }
    bool built = false, sent = false;
    while (!session.Ended() && session.Frames() < kFrameCap) {
      session.Run(session.Frames() + 1);
      LEManager* runner = session.Runner();
      if (replay || !runner || session.Frames() % 10 != 0) {
        continue;
      }
      // What a person's fingers do, through the screens' own handlers.
      if (d.DialogueWaiting()) {
        HUD_Dialog* box = HUD_Dialog::Of(*runner);
        HUD_Buttons::TapCommand(HUD_Buttons::Command::Dismiss, [box] {
          if (box) box->Dismiss();
        });
      } else if (TowerPlacement* spot = built ? nullptr : FirstShownSpot(d);
                 spot) {
        HUD_Tower* menu = d.Hud()->hudTower;
        menu->ShowTowerMenu(spot);
        menu->OnClick_Build(TowerMenuButtonBit::Peashooter);
        menu->OnClick_Build(TowerMenuButtonBit::Peashooter);
        built = true;
      } else if (built && !sent && d.NextWaveOffered()) {
        HUD_Buttons::TapCommand(HUD_Buttons::Command::NextWave, [runner] { runner->OnNextWaveButton(); });
        sent = true;
      }
    }
    if (replay) {
      EXPECT_EQ(d.PlaybackRefusals(), 0) << d.FirstRefusal();
    }
    out.json = session.ResultJson();
    out.hash = session.EndStateHash();
    out.recording = session.Recording();
  }
  return out;
}

TEST(LevelTapRecording, TapsOnScreenAreRecordedAndTheirRunReplaysToTheSameState) {
  if (!ugtest::BootedGame::PackageBuilt()) GTEST_SKIP() << "package not built";
  const Played live = Play(nullptr);
  int builds = 0, dismissals = 0, waves = 0;
  for (const LevelCommand& c : live.recording.commands) {
    builds += c.type == LevelCommandType::Build;
    dismissals += c.type == LevelCommandType::Dismiss;
    waves += c.type == LevelCommandType::NextWave;
  }
  EXPECT_EQ(builds, 1) << live.recording.ToText();
  EXPECT_GT(dismissals, 0);
  EXPECT_EQ(waves, 1);
  ASSERT_FALSE(live.recording.frameSeconds.empty());
  EXPECT_NE(live.hash, 0u);

  std::string error;
  const std::optional<LevelReplay> file = LevelReplay::FromText(live.recording.ToText(), &error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->frameSeconds, live.recording.frameSeconds);
  const Played again = Play(&*file);
  EXPECT_EQ(again.json, live.json);
  EXPECT_EQ(again.hash, live.hash);
  EXPECT_EQ(again.recording.commands, live.recording.commands);
}

// A level restarted from its own screens gets a new runner, dialogue box and popup
// (the runner possibly at the old one's address): the driver that took the taps on the
// first level looks the new ones up instead of using the old boxes, and a button press
// on the new level is not refused as "left".
TEST(LevelTapRecording, TapsAfterARestartReachTheNewLevelsDialogue) {
  if (!ugtest::BootedGame::PackageBuilt()) GTEST_SKIP() << "package not built";
  ugtest::BootedGame game;
  ASSERT_TRUE(game.ok) << game.error;
  std::string error;
  {
    LevelReplaySession& session = game.Session();
    ASSERT_TRUE(session.Open("1000:1", "3", &error)) << error;
    LevelReplayDriver& d = session.Driver();
    d.SetRecording(true);
    // Runs until the level in play shows a dialogue waiting for a tap; returns its runner.
    auto untilDialogue = [&]() -> LEManager* {
      for (int64_t end = session.Frames() + 600; session.Frames() < end;) {
        session.Run(session.Frames() + 1);
        if (session.Runner() && d.DialogueWaiting()) return session.Runner();
      }
      return nullptr;
    };
    auto tapDialogue = [](LEManager& runner) {
      HUD_Dialog* box = HUD_Dialog::Of(runner);
      return HUD_Buttons::TapCommand(HUD_Buttons::Command::Dismiss, [box] {
        if (box) box->Dismiss();
      });
    };
    LEManager* first = untilDialogue();
    ASSERT_NE(first, nullptr);
    const uint64_t firstSerial = first->PlaySerial();
    ASSERT_TRUE(tapDialogue(*first));
    std::string why;
    for (const char* button : {"pause", "menu.restart", "menu.restart.ok"}) {
      ASSERT_TRUE(d.Execute(LevelCommand::Pressing(d.Frame(), button), &why)) << button << ": " << why;
      session.Run(session.Frames() + 30);
    }
    LEManager* second = untilDialogue();
    ASSERT_NE(second, nullptr);
    EXPECT_GT(second->PlaySerial(), firstSerial);
    EXPECT_TRUE(HUD_Dialog::Of(*second)->IsWaitingForPlayer());
    const size_t dismissalsBefore = d.Recorded().size();
    EXPECT_TRUE(tapDialogue(*second));
    EXPECT_EQ(d.Recorded().size(), dismissalsBefore + 1);
    EXPECT_TRUE(d.Execute(LevelCommand::Pressing(d.Frame(), "pause"), &why)) << "the restarted level: " << why;
  }
}

}  // namespace
