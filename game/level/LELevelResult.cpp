/*
 * Turns a runner's final state into one line of JSON; an ordered object keeps the keys in the
 * order they are assigned.
 */
#include "game/level/LELevelResult.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/level/LEManager.h"

namespace ug {

const char* ScoreRankingName(ScoreRanking rank) {
  switch (rank) {
    case ScoreRanking::Rank_040: return "Rank_040";
    case ScoreRanking::Rank_060: return "Rank_060";
    case ScoreRanking::Rank_080: return "Rank_080";
    case ScoreRanking::Rank_100: return "Rank_100";
    case ScoreRanking::Rank_125: return "Rank_125";
    case ScoreRanking::Rank_150: return "Rank_150";
    case ScoreRanking::Rank_175: return "Rank_175";
    case ScoreRanking::Rank_200: return "Rank_200";
    // There is no default case, so a value outside the enum also falls through to the name below.
    case ScoreRanking::Rank_NA: break;
  }
  return "Rank_NA";
}

std::string LevelResultJson(const LEManager& runner, const std::string& levelName, int64_t frames) {
  const LevelStatusInfo* lsi = runner.LevelStatus();
  // A missing status record counts as unfinished, which keeps the later reads of lsi behind this
  // flag.
  const bool ended = runner.IsLevelCompleted() && lsi;
  const bool won = ended && lsi->LevelStatus == LevelStatusInfo::Status::Won;
  nlohmann::ordered_json j;
  j["level"] = levelName;
  j["seed"] = runner.SeedText();
  j["result"] = !ended ? "unfinished" : won ? "won" : "lost";
  j["stars"] = ended ? lsi->starCount : 0;
  j["score"] = ended ? lsi->TotalScore() : 0;
  j["rank"] = ended ? ScoreRankingName(lsi->Ranking) : "Rank_NA";
  const float hp = runner.TrunkHP();
  // Whole values are written as integers, 10 rather than 10.0, while 7.5 keeps its fraction.
  if (hp == std::floor(hp)) {
    j["trunkHP"] = static_cast<int64_t>(hp);
  } else {
    j["trunkHP"] = hp;
  }
  // One decimal is enough for seconds of wave time.
  j["playtime"] = std::round(static_cast<double>(runner.LevelPlaytime()) * 10.0) / 10.0;
  j["frames"] = frames;
  return j.dump();
}

}  // namespace ug
