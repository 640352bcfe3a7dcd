// The replay file: every command survives a write and a read; damaged files are
// refused with the line at fault, never half read.
#include <gtest/gtest.h>

#include "game/core/LevelReplay.h"
#include "tests/support/TempDir.h"

using namespace ug;

namespace {

// Builds the replay that the round trip writes and reads back. The commands stand in rising frame
// order because the reader refuses a frame lower than the one before it; two commands may share a
// frame, as the build and the move at 120 do.
LevelReplay EveryCommand() {
  using T = LevelCommandType;
  LevelReplay r;
  r.level = "1000:1";
  r.seed = '1';
  r.bot = "basic";
  r.commands = {LevelCommand::At(0, T::Dismiss),
                LevelCommand::At(120, T::Build, {0, 3}, 1000101),
                LevelCommand::At(120, T::Move, {1, 0}),
                LevelCommand::At(300, T::Upgrade, {0, 3}),
                LevelCommand::At(310, T::Boost, {0, 3}),
                LevelCommand::At(400, T::Sell, {0, 3}),
                LevelCommand::At(600, T::NextWave),
                LevelCommand::At(700, T::Speed, {}, 0, true),
                LevelCommand::At(701, T::Speed, {}, 0, false),
                LevelCommand::At(800, T::Pause, {}, 0, true),
                LevelCommand::At(900, T::Pause, {}, 0, false)};
  // Six bytes make two whole Base64 groups, so the text needs no padding. 0, 1, 2 gives AAEC, and
  // 250, 255, 7 gives +v8H, which brings in a character outside letters and digits.
  r.startSave = {0, 1, 2, 250, 255, 7};
  return r;
}

TEST(LevelReplay, EveryCommandSurvivesTextAndFile) {
  const LevelReplay r = EveryCommand();
  const std::string text = r.ToText();
  // A spot is written as its two numbers joined by a dot, so {0, 3} becomes 0.3, and the tower id
  // follows it.
  EXPECT_NE(text.find("120 build 0.3 1000101\n"), std::string::npos) << text;
  EXPECT_NE(text.find("700 speed fast\n"), std::string::npos);
  EXPECT_NE(text.find("900 pause off\n"), std::string::npos);
  EXPECT_NE(text.find("save AAEC+v8H\n"), std::string::npos) << text;
  EXPECT_NE(text.find("save-digest " + r.StartSaveDigest() + "\n"), std::string::npos);
  std::string error;
  std::optional<LevelReplay> back = LevelReplay::FromText(text, &error);
  ASSERT_TRUE(back) << error;
  // Comparing whole replays also covers the level, seed, bot and start save, which the text
  // searches above check only in part.
  EXPECT_EQ(*back, r);

  ugtest::TempDir dir;
  ASSERT_TRUE(r.Save(dir.Path() / "run.rep", &error)) << error;
  back = LevelReplay::Load(dir.Path() / "run.rep", &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, r);
}

TEST(LevelReplay, CommentsBlankLinesAndNoSeedAreAccepted) {
  std::string error;
  // One text mixes a Windows line end, a trailing comment, an indented command and a tab between
  // frame and command. It has no save-digest line either, so the digest is optional on reading.
  const auto r = LevelReplay::FromText(
      "# made by hand\n\nulasgrove-replay 2\r\nlevel 2000:3   # a quest\nsave AAEC\n  10\tnextwave\n", &error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->level, "2000:3");
  EXPECT_EQ(r->seed, "");
  ASSERT_EQ(r->commands.size(), 1u);
  EXPECT_EQ(r->commands[0], LevelCommand::At(10, LevelCommandType::NextWave));
}

TEST(LevelReplay, DamagedFilesAreRefusedWithTheLineAtFault) {
  const std::string head = "ulasgrove-replay 2\nlevel 1000:1\n";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "line 0: empty file"},
      {"level 1000:1\n", "line 1: not a replay file"},
      {"ulasgrove-replay 3\n", "line 1: replay format 3 is not supported"},
      {"ulasgrove-replay 1\nlevel 1000:1\n", "line 1: replay format 1 does not carry the save the run started from"},
      {"ulasgrove-replay 2\nsave AAEC\n5 nextwave\n", "the replay names no level"},
      {"ulasgrove-replay 2\nlevel 1000:1\n5 nextwave\n", "does not carry the save the run started from"},
      {"ulasgrove-replay 2\nlevel 1000:1\nsave ***\n", "line 3: the save is not Base64"},
      {head + "save AAEC\nsave-digest 00ff\n", "the replay's save is damaged: its digest is"},
      {head + "5 jump\n", "line 3: unknown command 'jump'"},
      {head + "-1 nextwave\n", "line 3: bad frame number"},
      {head + "12x nextwave\n", "line 3: bad frame number"},
      {head + "5\n", "line 3: a frame without a command"},
      {head + "5 build 0.1\n", "line 3: build wants a tower id"},
      {head + "5 build 1000101\n", "line 3: build wants a spot"},
      {head + "5 sell 0.-1\n", "line 3: sell wants a spot"},
      {head + "5 speed quick\n", "line 3: speed wants 'fast' or 'normal'"},
      {head + "5 nextwave now\n", "line 3: unexpected 'now'"},
      {head + "9 nextwave\n5 nextwave\n", "line 4: frame 5 comes before"},
      {head + "seed\n", "line 3: seed wants one value"},
      // A frame count far past any run must not turn into an allocation of its size.
      {head + "times 199999999999986 0.02\n", "line 3: times goes past frame 864000"},
      {head + "times 863999 0.02 0.02\n", "line 3: times goes past frame 864000"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(LevelReplay::FromText(c.text, &error)) << c.text;
    // The expected text need only occur somewhere in the message, so a case can leave out the
    // parts that vary, such as the digest found.
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nwanted: " << c.error;
  }
}

TEST(LevelReplay, AMissingFileIsNamedInTheError) {
  ugtest::TempDir dir;
  std::string error;
  EXPECT_FALSE(LevelReplay::Load(dir.Path() / "none.rep", &error));
  EXPECT_NE(error.find("none.rep"), std::string::npos);
}

}  // namespace
