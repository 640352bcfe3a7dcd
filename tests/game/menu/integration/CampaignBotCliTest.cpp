// The campaign bot through the executable: from the splash, three story levels through the
// menu, one line each, the same lines for the same seed; and its flags checked.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

const std::filesystem::path kGame = std::filesystem::path(UG_BINARY_DIR) / "app" / "ulasgrove";
const std::filesystem::path kPackage = std::filesystem::path(UG_BINARY_DIR) / "package";

struct CampaignRun {
  int exitCode = -1;
  std::vector<std::string> lines;  // stdout lines that are JSON objects
  std::string err;
};

class CampaignBotCli : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kGame) || !std::filesystem::exists(kPackage / "assets" / "tower.bin"))
      GTEST_SKIP() << "build the ulasgrove target first";
  }
  CampaignRun Game(const std::string& args) {
    const auto out = dir.Path() / "out.txt", err = dir.Path() / "err.txt";
    const std::string command = "SDL_AUDIODRIVER=dummy '" + kGame.string() + "' --headless --package '" +
                                kPackage.string() + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    CampaignRun r;
    const int status = std::system(command.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] == '{') r.lines.push_back(line);
    std::ifstream e(err);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
  }
  ugtest::TempDir dir;
};

}  // namespace

// The story levels are tuned so that the bot loses some seeds; seed 3 is one on which it
// wins the first three.
TEST_F(CampaignBotCli, PlaysTheFirstThreeStoryLevelsThroughTheMenuTheSameWayForTheSameSeed) {
  const CampaignRun a = Game("--bot campaign --levels 3 --seed 3");
  ASSERT_EQ(a.exitCode, 0) << a.err;
  ASSERT_EQ(a.lines.size(), 3u) << a.err;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.lines[size_t(i)].rfind("{\"level\":\"1000:" + std::to_string(i + 1) + "\",\"seed\":\"3\",\"result\":\"won\"", 0),
              0u)
        << a.lines[size_t(i)];
  }
  const CampaignRun b = Game("--bot campaign --levels 3 --seed 3");
  EXPECT_EQ(a.lines, b.lines);
}

TEST_F(CampaignBotCli, FlagsThatDoNotBelongAreRefused) {
  EXPECT_EQ(Game("--bot campaign --level 1000:1").exitCode, 2);
  EXPECT_EQ(Game("--bot basic --level 1000:1 --levels 2").exitCode, 2);
  const CampaignRun r = Game("--bot campaign --levels 0");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--levels"), std::string::npos) << r.err;
}
