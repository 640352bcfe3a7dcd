// The one-line outcome of a headless level run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/level/LELevelResult.h"
#include "tests/game/level/LevelRunnerFixture.h"

using namespace ug;
using ugtest::LevelStart;
using ugtest::Start;
using ugtest::Step;

namespace {

// Plays one script that ends and one that does not, then parses the text LevelResultJson makes
// from the runner. The level name and the frame count are passed in by the test; the outcome,
// score and rank are read from the runner, so the frames must be stepped first.
class LevelResultTest : public ugtest::LevelRunnerTest {};

TEST_F(LevelResultTest, AWonLevelReportsItsScoreRankAndStarsInOrder) {
  Build({LevelStart().Next(2).Seed("1000-1"), Step(2, 0, 1)});
  Frames(3);
  ASSERT_TRUE(runner->IsLevelCompleted());
  const std::string line = LevelResultJson(*runner, "1000:1", 3);
  // ordered_json keeps the keys in the order of the text; the plain json type would sort them and
  // hide a wrong order.
  const auto j = nlohmann::ordered_json::parse(line);
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"level", "seed", "result", "stars", "score", "rank", "trunkHP",
                                            "playtime", "frames"}));
  EXPECT_EQ(j["seed"], "1000-1");
  EXPECT_EQ(j["result"], "won");
  EXPECT_EQ(j["stars"], 3);
  EXPECT_EQ(j["score"], runner->LevelStatus()->TotalScore());
  EXPECT_EQ(j["rank"], ScoreRankingName(runner->LevelStatus()->Ranking));
  EXPECT_EQ(line.find("\"trunkHP\":10,"), line.find("\"trunkHP\""));  // whole health prints as an integer
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST_F(LevelResultTest, ARunStoppedBeforeTheEndIsUnfinished) {
  // The step runs without end, so the level is neither won nor lost when the text is made.
  Build({Start(2), Step(2, 0, -1)});
  Frames(2);
  const auto j = nlohmann::json::parse(LevelResultJson(*runner, "1000:2", 2));
  EXPECT_EQ(j["result"], "unfinished");
  EXPECT_EQ(j["stars"], 0);
  EXPECT_EQ(j["rank"], "Rank_NA");
}

}  // namespace
