// The game executable's scripted runs, as a shell would call it: the outcome line is
// the last line of output, the same command prints the same line, a recording
// replays to the same line, and unknown bots, levels and mismatched replays are
// refused with a clear message and a non-zero exit.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

const std::filesystem::path kGame = std::filesystem::path(UG_BINARY_DIR) / "app" / "ulasgrove";
const std::filesystem::path kPackage = std::filesystem::path(UG_BINARY_DIR) / "package";

struct GameRun {
  int exitCode = -1;
  std::string out, err;
  std::string LastLine() const {
    std::string s = out;
    while (!s.empty() && s.back() == '\n') {
      s.pop_back();
    }
    const size_t nl = s.rfind('\n');
    return nl == std::string::npos ? s : s.substr(nl + 1);
  }
};

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The "state digest ..." line a run writes to stderr.
std::string DigestLine(const std::string& err) {
  const size_t at = err.find("state digest ");
  return at == std::string::npos ? "" : err.substr(at, err.find('\n', at) - at);
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class UlasgroveCli : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kGame) || !std::filesystem::exists(kPackage / "assets" / "tower.bin")) {
      GTEST_SKIP() << "build the ulasgrove target first";
    }
  }
  // Runs the game with the arguments (a fresh data folder unless one is given),
  // headless or in an offscreen window.
  GameRun Game(const std::string& args, bool headless = true) {
    const std::filesystem::path out = dir.Path() / "out.txt", err = dir.Path() / "err.txt";
    const std::string command = shell + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + kGame.string() + "' " +
                                (headless ? "--headless " : "") + "--package '" + kPackage.string() + "' " + args +
                                " >'" + out.string() + "' 2>'" + err.string() + "'";
    GameRun r;
    const int status = std::system(("bash -c " + Quoted(command)).c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
  }
  ugtest::TempDir dir;
  std::string shell;  // run first in the same bash (limits, traps)
};

TEST_F(UlasgroveCli, TheSameBotCommandPrintsTheSameLineAndItsRecordingReplaysToIt) {
  const std::string rec = (dir.Path() / "run.rep").string();
  const GameRun first = Game("--level 1000:1 --seed 7 --bot basic --record '" + rec + "'");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.LastLine().rfind("{\"level\":\"1000:1\",\"seed\":\"7\",\"result\":", 0), 0u) << first.out;
  const GameRun again = Game("--level 1000:1 --seed 7 --bot basic");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.LastLine(), first.LastLine());

  const std::string recording = ReadAll(rec);
  EXPECT_EQ(recording.rfind("ulasgrove-replay 2\nlevel 1000:1\nseed 7\nbot basic\nsave-digest ", 0), 0u) << recording;
  const GameRun replayed = Game("--replay '" + rec + "'");
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_EQ(replayed.LastLine(), first.LastLine());
  EXPECT_EQ(replayed.err.find("left its road"), std::string::npos) << replayed.err;
}

// "ulasgrove: state digest D at frame N" from a run's messages, or "".
std::string DigestLine(const GameRun& r) {
  const size_t at = r.err.find("ulasgrove: state digest ");
  return at == std::string::npos ? "" : r.err.substr(at, r.err.find('\n', at) - at);
}

// Headless runs leave out what only a screen shows (particles, screen labels); the
// game itself must not notice: drawn in a window frame by frame (at a fixed frame
// time, as screenshots run), the same level, seed and bot reach the same state.
TEST_F(UlasgroveCli, AHeadlessRunAndADrawnOneReachTheSameState) {
  const std::string run = "--level 1000:1 --seed 3 --bot basic";
  const GameRun drawn = Game(run + " --frames 900 --window 180x320 --screenshot '" +
                                 (dir.Path() / "shot.png").string() + "'",
                             false);
  if (drawn.err.find("running headless instead") != std::string::npos) {
    GTEST_SKIP() << "no offscreen GL here: " << drawn.err;
  }
  ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "shot.png")) << "it was drawn";
  // As many of the level's frames headless (the window's count includes the frame
  // that opened the level).
  const std::string line = DigestLine(drawn);
  ASSERT_NE(line, "") << drawn.err;
  const std::string frames = line.substr(line.rfind(' ') + 1);
  const GameRun headless = Game(run + " --frames " + frames);
  ASSERT_EQ(headless.exitCode, 0) << headless.err;
  EXPECT_EQ(DigestLine(headless), line);
}

TEST_F(UlasgroveCli, BadRequestsAreRefusedWithAMessage) {
  const std::string rec = (dir.Path() / "other.rep").string();
  std::ofstream(rec) << "ulasgrove-replay 2\nlevel 1000:2\nseed 3\nsave AAEC\n10 nextwave\n";
  const std::string old = (dir.Path() / "old.rep").string();
  std::ofstream(old) << "ulasgrove-replay 1\nlevel 1000:2\nseed 3\n10 nextwave\n";
  const std::string broken = (dir.Path() / "broken.rep").string();
  std::ofstream(broken) << "ulasgrove-replay 2\nlevel 1000:2\n10 fly\n";
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"--level 1000:1 --bot nobody", "unknown bot 'nobody' (bots: basic, idle)"},
      {"--level 1000:99 --bot basic", "no level 1000:99 in the catalogue"},
      {"--level first --bot basic", "PACK:LEVEL"},
      {"--level 1000:1 --bot basic --replay '" + rec + "'", "--bot and --replay cannot be used together"},
      {"--level 1000:1 --replay '" + rec + "'", "the replay is of level 1000:2, not 1000:1"},
      {"--replay '" + rec + "' --seed 4", "the replay was played with seed '3', not '4'"},
      {"--replay '" + broken + "'", "line 3: unknown command 'fly'"},
      {"--replay '" + old + "'", "replay format 1 does not carry the save the run started from"},
      {"--replay '" + (dir.Path() / "none.rep").string() + "'", "cannot read"},
      {"--bot basic", "need a level"},
  };
  for (const auto& c : cases) {
    const GameRun r = Game(c.args);
    EXPECT_NE(r.exitCode, 0) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(r.out.find("\"result\""), std::string::npos) << c.args;
  }
}

// A run recorded on a save with progress carries that save: replayed on a fresh
// machine (no data folder) it prints the same line and digest; replayed on a folder
// holding another save it is refused, naming the first difference.
TEST_F(UlasgroveCli, AReplayCarriesItsStartingSave) {
  const std::string data = (dir.Path() / "data").string();
  const GameRun progress = Game("--data-dir '" + data + "' --level 1000:1 --seed 7 --bot basic");
  ASSERT_EQ(progress.exitCode, 0) << progress.err;
  const std::string rec = (dir.Path() / "after.rep").string();
  const GameRun recorded = Game("--data-dir '" + data + "' --level 1000:2 --seed 3 --bot basic --record '" + rec + "'");
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  EXPECT_NE(recorded.LastLine().find("\"saved\":true"), std::string::npos) << recorded.out;
  ASSERT_NE(DigestLine(recorded.err), "") << recorded.err;

  const GameRun fresh = Game("--replay '" + rec + "'");
  ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
  EXPECT_EQ(fresh.LastLine(), recorded.LastLine());
  EXPECT_EQ(DigestLine(fresh.err), DigestLine(recorded.err));

  // An empty folder takes the replay's save; the player's folder has moved on.
  const std::string empty = (dir.Path() / "empty").string();
  const GameRun seeded = Game("--replay '" + rec + "' --data-dir '" + empty + "'");
  ASSERT_EQ(seeded.exitCode, 0) << seeded.err;
  EXPECT_EQ(seeded.LastLine(), recorded.LastLine());
  const GameRun other = Game("--replay '" + rec + "' --data-dir '" + data + "'");
  EXPECT_EQ(other.exitCode, 2);
  EXPECT_NE(other.err.find("holds another: PDPack."), std::string::npos) << other.err;
  EXPECT_EQ(other.out.find("\"result\""), std::string::npos);
}

// With the disk full the old save stays, and the run says its progress was not saved.
TEST_F(UlasgroveCli, AFailedSaveIsOnTheOutcomeLineAndInTheExitCode) {
  const std::string data = (dir.Path() / "data").string();
  ASSERT_EQ(Game("--data-dir '" + data + "' --level 1000:1 --seed 1 --bot idle --frames 10").exitCode, 0);
  const std::string before = ReadAll(std::filesystem::path(data) / "pddata.bin");
  ASSERT_GT(before.size(), 2048u);
  // Every file write past 2 KB fails (the outcome line still fits).
  shell = "ulimit -f 2; trap '' XFSZ;";
  const GameRun full = Game("--data-dir '" + data + "' --level 1000:1 --seed 7 --bot basic");
  EXPECT_EQ(full.exitCode, 5) << full.err;
  EXPECT_NE(full.LastLine().find("\"saved\":false"), std::string::npos) << full.out;
  EXPECT_EQ(ReadAll(std::filesystem::path(data) / "pddata.bin"), before);
}

}  // namespace
