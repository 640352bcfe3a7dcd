// A bot's level run killed with SIGKILL at a random frame (or while its end is being
// saved) and taken up with --resume ends with the same outcome line and state digest
// as the run that was never stopped; so does one killed again while it was resuming.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/support/TempDir.h"

namespace {

const std::filesystem::path kGame = std::filesystem::path(UG_BINARY_DIR) / "app" / "ulasgrove";
const std::filesystem::path kPackage = std::filesystem::path(UG_BINARY_DIR) / "package";

struct GameRun {
  bool killed = false;
  int exitCode = -1;
  std::string line, digest, err;
};

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string LastLine(std::string s) {
  while (!s.empty() && s.back() == '\n') s.pop_back();
  const size_t nl = s.rfind('\n');
  return nl == std::string::npos ? s : s.substr(nl + 1);
}

GameRun Game(const std::filesystem::path& data, const std::string& args, const std::string& killAt = "") {
  const std::filesystem::path out = data.string() + ".out", err = data.string() + ".err";
  const std::string command = (killAt.empty() ? "" : "UG_RESUME_KILL_AT=" + killAt + " ") + "exec '" + kGame.string() +
                              "' --headless --package '" + kPackage.string() + "' --data-dir '" + data.string() +
                              "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
  // exec: the shell becomes the game, so its SIGKILL is the status seen here.
  const int status = std::system(command.c_str());
  GameRun r;
  r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.line = LastLine(ReadAll(out));
  r.err = ReadAll(err);
  const size_t at = r.err.find("state digest ");
  r.digest = at == std::string::npos ? "" : r.err.substr(at, r.err.find('\n', at) - at);
  return r;
}

struct Level {
  const char* name;
  const char* seed;
  int frames;  // about how many frames the level runs
  int trials;
};

TEST(LevelResumeKill, EveryKilledRunResumesToTheLineAndDigestOfTheRunNeverStopped) {
  if (!std::filesystem::exists(kGame) || !std::filesystem::exists(kPackage / "assets" / "tower.bin")) {
    GTEST_SKIP() << "build the ulasgrove target first";
  }
  const Level levels[] = {{"3000:1", "2", 3300, 18}, {"1000:1", "5", 7300, 18}, {"1000:2", "3", 7300, 18}};
  std::mt19937 random(26);
  ugtest::TempDir dir;
  int trials = 0;
  for (const Level& level : levels) {
    const std::string args = std::string("--level ") + level.name + " --seed " + level.seed + " --bot basic";
    const GameRun whole = Game(dir.Path() / (std::string("whole-") + level.seed), args);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    ASSERT_NE(whole.digest, "");
    // Random frames, the end-of-level save and the frame after it, and twice in a row.
    std::vector<std::pair<std::string, std::string>> kills = {{"save", ""}, {"end", ""}, {"frame:0", ""}};
    std::uniform_int_distribution<int> frame(1, level.frames - 1);
    while (static_cast<int>(kills.size()) < level.trials) {
      const int a = frame(random);
      const bool twice = kills.size() % 5 == 0;
      kills.push_back({"frame:" + std::to_string(a), twice ? "frame:" + std::to_string(a + frame(random) / 3) : ""});
    }
    for (const auto& [first, second] : kills) {
      SCOPED_TRACE(std::string(level.name) + " killed at " + first + (second.empty() ? "" : " then " + second));
      const std::filesystem::path data = dir.Path() / ('t' + std::to_string(++trials));
      const GameRun killed = Game(data, args, first);
      if (!killed.killed) {
        // The level ended before that frame: nothing to resume.
        EXPECT_EQ(killed.line, whole.line);
        continue;
      }
      ASSERT_TRUE(std::filesystem::exists(data / "resume.bin"));
      GameRun resumed = Game(data, "--resume", second);
      if (resumed.killed) {
        resumed = Game(data, "--resume");
      }
      ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
      EXPECT_EQ(resumed.line, whole.line);
      EXPECT_EQ(resumed.digest, whole.digest);
      EXPECT_EQ(resumed.err.find("left its recorded road"), std::string::npos) << resumed.err;
      EXPECT_FALSE(std::filesystem::exists(data / "resume.bin"));
      std::filesystem::remove_all(data);
    }
  }
  EXPECT_GE(trials, 50);
}

// A file that cannot be taken up is discarded with a log line, and --resume says so.
TEST(LevelResumeKill, ADamagedResumeFileIsDiscardedCleanly) {
  if (!std::filesystem::exists(kGame) || !std::filesystem::exists(kPackage / "assets" / "tower.bin")) {
    GTEST_SKIP() << "build the ulasgrove target first";
  }
  ugtest::TempDir dir;
  const std::filesystem::path data = dir.Path() / "d";
  ASSERT_TRUE(Game(data, "--level 3000:1 --seed 2 --bot basic", "frame:900").killed);
  std::string bytes = ReadAll(data / "resume.bin");
  ASSERT_GT(bytes.size(), 200u);
  bytes[bytes.size() / 2] ^= 0x5a;
  std::ofstream(data / "resume.bin", std::ios::binary | std::ios::trunc) << bytes;
  const GameRun r = Game(data, "--resume");
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_NE(r.err.find("discarded"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no level to resume"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(data / "resume.bin"));
}

}  // namespace
