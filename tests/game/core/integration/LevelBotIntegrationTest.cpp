// The scripted player and replays on the real package, booted as the executable boots:
// the bot wins the first story level, a second run prints the same outcome, and a
// recorded run replays to the same state; commands a player could not make are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "game/core/GameEngine.h"
#include "game/core/LevelBot.h"
#include "game/core/LevelReplaySession.h"
#include "game/level/LEManager.h"
#include "game/player/LevelStatusInfo.h"
#include "game/player/PDManager.h"
#include "tests/support/game/BootedGame.h"

using namespace ug;

namespace {

// Twenty minutes of play: the first level ends well inside it.
constexpr int64_t kFrameCap = int64_t{20} * 60 * 60;

// A booted game in a fresh world and a fresh save, with a session over its loop.
struct Game : ugtest::BootedGame {
  Game() = default;
  explicit Game(ugtest::BootedGameOptions options) : BootedGame(std::move(options)) {}
  LevelReplaySession* session = &Session();
  bool Open(const std::string& level = "1000:1", const std::string& seed = "1") {
    std::string error;
    const bool opened = session->Open(level, seed, &error);
    EXPECT_TRUE(opened) << error;
    return opened;
  }
};

// A frame of 1000:1 while its first wave walks the trunk.
constexpr int64_t kMidFrame = 1500;

struct Outcome {
  std::string json;
  uint64_t midHash = 0, hash = 0;
  LevelReplay recording;
  std::string exit;  // how the run left the level
  size_t creatureRecords = 0, savedCreatureRecords = 0;  // in player data and in the save file
};

int ActiveCreatures(const LEManager& runner) {
  int n = 0;
  if (runner.lemPool) {
    runner.lemPool->ForEachActiveCreature([&n](LECreatureHooks& c) { n += c.IsStateActive(); });
  }
  return n;
}

// Plays 1000:1 to its end with a bot or a replay, recording.
Outcome Play(std::unique_ptr<LevelBot> bot, const LevelReplay* replay = nullptr) {
  Game game;
  EXPECT_TRUE(game.ok);
  Outcome out;
  if (!game.ok || !game.Open()) {
    return out;
  }
  game.session->SetBot(std::move(bot));
  if (replay) {
    game.session->Driver().Play(replay->commands);
  }
  game.session->Driver().SetRecording(true);
  game.session->Run(kMidFrame);
  out.midHash = LevelReplaySession::StateHash(*game.session->Runner());
  game.session->Run(kFrameCap);
  EXPECT_TRUE(game.session->Ended());
  if (replay) {
    EXPECT_EQ(game.session->Driver().PlaybackRefusals(), 0) << game.session->Driver().FirstRefusal();
  }
  out.json = game.session->ResultJson();
  out.hash = game.session->EndStateHash();
  out.exit = game.session->Driver().Exit();
  if (PDManager* pd = GameEngine::Instance()->Player()) {
    out.creatureRecords = pd->GetData().Creature.DataList.size();
    PDManager reread(PDCatalogue::FromGDManager(), game.DataDir());
    EXPECT_TRUE(reread.Load());
    out.savedCreatureRecords = reread.GetData().Creature.DataList.size();
  }
  out.recording = game.session->Recording();
  return out;
}

class LevelBotIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ugtest::BootedGame::PackageBuilt()) GTEST_SKIP() << "package not built";
  }
};

TEST_F(LevelBotIntegration, BasicBotWinsTheFirstStoryLevelWithStarsAndAgainWithTheSameOutcome) {
  const Outcome first = Play(LevelBot::Create("basic"));
  EXPECT_NE(first.json.find("\"result\":\"won\""), std::string::npos) << first.json;
  EXPECT_EQ(first.json.find("\"stars\":0"), std::string::npos) << first.json;
  int builds = 0;
  for (const LevelCommand& c : first.recording.commands) {
    builds += c.type == LevelCommandType::Build;
  }
  EXPECT_GT(builds, 0) << first.recording.ToText();
  EXPECT_EQ(first.recording.bot, "basic");
  // The run ends by pressing the way out: through the rewards to the main menu. The
  // reward screen put the level's creatures in the catalogue, and they were saved.
  EXPECT_EQ(first.exit, "menu");
  EXPECT_GT(first.creatureRecords, 0u);
  EXPECT_EQ(first.savedCreatureRecords, first.creatureRecords);
  ASSERT_FALSE(first.recording.commands.empty());
  EXPECT_EQ(FormatLevelCommand(first.recording.commands.back()).substr(
                FormatLevelCommand(first.recording.commands.back()).find(' ') + 1),
            "press reward.menu");

  const Outcome second = Play(LevelBot::Create("basic"));
  EXPECT_EQ(second.json, first.json);
  EXPECT_EQ(second.midHash, first.midHash);
  EXPECT_EQ(second.hash, first.hash);
  EXPECT_EQ(second.recording.commands, first.recording.commands);  // each starts from its own save
}

TEST_F(LevelBotIntegration, ARecordedRunReplaysThroughItsFileToTheSameState) {
  const Outcome played = Play(LevelBot::Create("basic"));
  ASSERT_FALSE(played.recording.commands.empty());
  std::string error;
  const std::optional<LevelReplay> file = LevelReplay::FromText(played.recording.ToText(), &error);
  ASSERT_TRUE(file) << error;
  const Outcome replayed = Play(nullptr, &*file);
  EXPECT_EQ(replayed.exit, "menu");
  EXPECT_EQ(replayed.json, played.json);
  EXPECT_EQ(replayed.midHash, played.midHash);
  EXPECT_EQ(replayed.hash, played.hash);
  // Replaying records the same commands at the same frames.
  EXPECT_EQ(replayed.recording.commands, played.recording.commands);
}

// A level recorded after another level in the same process replays, in a new boot on
// its recorded save, to the same state: what the process ran before the level (the
// engine's own random numbers, which time bullets' impacts, for one) does not reach it.
TEST_F(LevelBotIntegration, ALevelPlayedAfterAnotherReplaysOnItsSaveToTheSameState) {
  LevelReplay recording;
  std::string json;
  uint64_t hash = 0;
  {
    Game game;
    ASSERT_TRUE(game.ok);
    ASSERT_TRUE(game.Open("1000:1"));
    game.session->SetBot(LevelBot::Create("basic"));
    game.session->Run(kFrameCap);
    ASSERT_TRUE(game.session->LevelEnded());
    ASSERT_TRUE(game.Open("1000:6"));
    game.session->SetBot(LevelBot::Create("basic"));
    game.session->Driver().SetRecording(true);
    game.session->Run(kFrameCap);
    ASSERT_TRUE(game.session->LevelEnded());
    recording = game.session->Recording();
    json = game.session->ResultJson();
    hash = game.session->EndStateHash();
  }
  // A new boot on a data folder that holds the recorded save.
  ugtest::TempDir folder;
  ASSERT_TRUE(engine::WriteFileAtomic(folder.Path() / "pddata.bin", recording.startSave, {false}));
  ugtest::BootedGameOptions options;
  options.dataDir = folder.Path();
  Game again(options);
  ASSERT_TRUE(again.ok);
  ASSERT_TRUE(again.Open(recording.level, recording.seed));
  again.session->Driver().Play(recording.commands);
  again.session->Run(kFrameCap);
  EXPECT_EQ(again.session->Driver().PlaybackRefusals(), 0) << again.session->Driver().FirstRefusal();
  EXPECT_EQ(again.session->ResultJson(), json);
  EXPECT_EQ(again.session->EndStateHash(), hash);
}

TEST_F(LevelBotIntegration, TheRewardScreensNextLevelButtonOpensTheNextLevelWhichTakesPressesAgain) {
  // The bot's game of 1000:1, left through "next level" instead of the menu.
  const Outcome played = Play(LevelBot::Create("basic"));
  LevelReplay replay = played.recording;
  ASSERT_FALSE(replay.commands.empty());
  ASSERT_EQ(replay.commands.back().button, "reward.menu");
  replay.commands.back().button = "reward.next";
  Game game;
  ASSERT_TRUE(game.ok);
  ASSERT_TRUE(game.Open());
  game.session->Driver().Play(replay.commands);
  game.session->Run(kFrameCap);
  EXPECT_EQ(game.session->Driver().PlaybackRefusals(), 0) << game.session->Driver().FirstRefusal();
  EXPECT_EQ(game.session->Driver().Exit(), "next");
  EXPECT_EQ(game.session->ResultJson(), played.json);
  // The next level plays on the same loop, and its buttons take presses.
  for (int i = 0; i < 5; ++i) game.loop.RunFrame(engine::FrameLoop::DefaultHeadlessFrameSeconds);
  const LEManager* next = game.session->Driver().Runner();
  ASSERT_NE(next, nullptr);
  ASSERT_NE(next->LevelStatus(), nullptr);
  ASSERT_NE(next->LevelStatus()->gdLevelItem, nullptr);
  EXPECT_EQ(next->LevelStatus()->gdLevelItem->Id, 2);
  EXPECT_TRUE(game.session->Driver().Execute(LevelCommand::Pressing(0, "pause")));
  EXPECT_TRUE(next->IsPaused());
}

TEST_F(LevelBotIntegration, WithTheSlowingTowerOwnedTheBotStillBuildsTowersThatHurtFirst) {
  // The first level's win gives the save the slowing tower; the second level offers it
  // from its first frame, before the cannon the level unlocks. Both levels play on their
  // scripts' own seeds.
  Game game;
  ASSERT_TRUE(game.ok);
  ASSERT_TRUE(game.Open("1000:1", ""));
  game.session->SetBot(LevelBot::Create("basic"));
  game.session->Run(kFrameCap);
  ASSERT_NE(game.session->ResultJson().find("\"won\""), std::string::npos);
  ASSERT_TRUE(game.Open("1000:2", ""));
  game.session->SetBot(LevelBot::Create("basic"));
  game.session->Driver().SetRecording(true);
  game.session->Run(kFrameCap);
  std::vector<int32_t> built;
  for (const LevelCommand& c : game.session->Recording().commands) {
    if (c.type == LevelCommandType::Build) {
      built.push_back(c.towerId);
    }
  }
  ASSERT_GE(built.size(), 3u) << game.session->Recording().ToText();
  EXPECT_NE(built[0], 1000201);
  EXPECT_NE(built[1], 1000201);
  EXPECT_NE(game.session->ResultJson().find("\"won\""), std::string::npos) << game.session->ResultJson();
}

TEST_F(LevelBotIntegration, ALevelTheSaveHasNotReachedOpensWithTheEarlierStoryLevelsTowers) {
  // Level 1000:6 offers only the towers the player owns; a fresh save owns none until
  // the earlier story levels' unlocks are granted, so the bot could build nothing.
  Game game;
  ASSERT_TRUE(game.ok);
  ASSERT_TRUE(game.Open("1000:6"));
  game.session->SetBot(LevelBot::Create("basic"));
  game.session->Driver().SetRecording(true);
  game.session->Run(int64_t{3} * 60 * 60);
  int builds = 0;
  for (const LevelCommand& c : game.session->Recording().commands) {
    builds += c.type == LevelCommandType::Build;
  }
  EXPECT_GE(builds, 1) << game.session->Recording().ToText();
}

TEST_F(LevelBotIntegration, KeyboardShortcutsPauseAndResumeAsRecordedCommands) {
  Game game;
  ASSERT_TRUE(game.ok);
  ASSERT_TRUE(game.Open("1000:1"));
  game.session->Driver().SetRecording(true);
  engine::Input keys;
  engine::Input* before = engine::Input::Current();
  engine::Input::SetCurrent(&keys);
  game.session->Run(30);
  auto press = [&](engine::KeyCode key) {
    keys.KeyDown(key);
    game.session->Run(game.session->Frames() + 1);
    keys.KeyUp(key);
    keys.BeginFrame();
  };
  press(engine::KeyCode::Space);
  const bool pausedBySpace = game.session->Runner()->IsPaused();
  game.session->Run(game.session->Frames() + 10);
  press(engine::KeyCode::P);
  engine::Input::SetCurrent(before);
  EXPECT_TRUE(pausedBySpace);
  EXPECT_FALSE(game.session->Runner()->IsPaused());
  std::vector<LevelCommand> pauses;
  for (const LevelCommand& c : game.session->Recording().commands) {
    if (c.type == LevelCommandType::Pause) {
      pauses.push_back(c);
    }
  }
  ASSERT_EQ(pauses.size(), 2u) << game.session->Recording().ToText();
  EXPECT_TRUE(pauses[0].on);
  EXPECT_FALSE(pauses[1].on);
}

TEST_F(LevelBotIntegration, TheSameSeedGivesTheSameCreatureStateAtTheSameFrame) {
  // Nobody builds: the creatures walk their paths unopposed.
  auto stateAt = [](const std::string& seed, int& creatures) {
    Game game;
    EXPECT_TRUE(game.ok);
    if (!game.ok || !game.Open("1000:1", seed)) {
      return uint64_t{0};
    }
    game.session->SetBot(LevelBot::Create("idle"));
    game.session->Run(kMidFrame);
    creatures = ActiveCreatures(*game.session->Runner());
    return LevelReplaySession::StateHash(*game.session->Runner());
  };
  int creatures = 0, again = 0, other = 0;
  const uint64_t first = stateAt("1", creatures);
  EXPECT_GT(creatures, 0);
  EXPECT_EQ(stateAt("1", again), first);
  EXPECT_EQ(again, creatures);
  EXPECT_NE(stateAt("2", other), first);
}

TEST_F(LevelBotIntegration, CommandsAPlayerCouldNotMakeAreRefusedAndNotRecorded) {
  Game game;
  ASSERT_TRUE(game.ok);
  ASSERT_TRUE(game.Open());
  LevelReplayDriver& d = game.session->Driver();
  d.SetRecording(true);
  using T = LevelCommandType;
  std::string why;
  // Before the level has set up nothing can be done.
  EXPECT_FALSE(d.Execute(LevelCommand::At(0, T::NextWave), &why));
  EXPECT_EQ(why, "no level in play");
  game.session->Run(2);
  LEManager& runner = *game.session->Runner();
  const float mana = runner.SpiritMana();
  const struct {
    LevelCommand command;
    const char* why;
  } refused[] = {
      {LevelCommand::At(0, T::Build, {0, 99}, 1000101), "no such spot shown"},
      {LevelCommand::At(0, T::Upgrade, {7, 0}), "no such spot shown"},
      {LevelCommand::At(0, T::Dismiss), "no dialogue to dismiss"},
      {LevelCommand::At(0, T::Pause, {}, 0, false), "not paused"},
  };
  for (const auto& r : refused) {
    EXPECT_FALSE(d.Execute(r.command, &why)) << FormatLevelCommand(r.command);
    EXPECT_EQ(why, r.why) << FormatLevelCommand(r.command);
  }
  // Pausing works once; while paused no spot can be used and a second pause is refused.
  EXPECT_TRUE(d.Execute(LevelCommand::At(0, T::Pause, {}, 0, true)));
  EXPECT_TRUE(runner.IsPaused());
  EXPECT_FALSE(d.Execute(LevelCommand::At(0, T::Pause, {}, 0, true), &why));
  EXPECT_EQ(why, "already paused");
  EXPECT_TRUE(d.Execute(LevelCommand::At(0, T::Pause, {}, 0, false)));
  EXPECT_FLOAT_EQ(runner.SpiritMana(), mana);
  ASSERT_EQ(d.Recorded().size(), 2u);
  EXPECT_EQ(d.Recorded()[0], LevelCommand::At(2, T::Pause, {}, 0, true));
}

TEST_F(LevelBotIntegration, AReplayStepThatCannotRunIsCountedAndTheRestStillPlays) {
  Game game;
  ASSERT_TRUE(game.ok);
  ASSERT_TRUE(game.Open());
  using T = LevelCommandType;
  // Frame 0 comes before the level has set up; the pause at frame 3 can run.
  game.session->Driver().Play(
      {LevelCommand::At(0, T::Build, {0, 0}, 1000101), LevelCommand::At(3, T::Pause, {}, 0, true)});
  game.session->Run(5);
  EXPECT_EQ(game.session->Driver().PlaybackRefusals(), 1);
  EXPECT_EQ(game.session->Driver().FirstRefusal(), "0 build 0.0 1000101: no level in play");
  EXPECT_TRUE(game.session->Driver().PlaybackFinished());
  EXPECT_TRUE(game.session->Runner()->IsPaused());
}

TEST_F(LevelBotIntegration, UnknownBotsAndLevelsAreNamed) {
  EXPECT_EQ(LevelBot::Create("nobody"), nullptr);
  EXPECT_NE(LevelBot::Create("idle"), nullptr);
  Game game;
  ASSERT_TRUE(game.ok);
  std::string error;
  EXPECT_FALSE(game.session->Open("1000:99", "1", &error));
  EXPECT_EQ(error, "no level 1000:99 in the catalogue");
  EXPECT_FALSE(game.session->Open("first", "1", &error));
  EXPECT_NE(error.find("PACK:LEVEL"), std::string::npos);
  EXPECT_FALSE(game.session->Open("1000:1x", "1", &error));
}

}  // namespace
