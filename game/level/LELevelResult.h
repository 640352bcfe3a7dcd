#pragma once
// The one-line JSON outcome of a headless level run:
//   {"level":"1000:1","seed":"1","result":"won","stars":3,"score":3120,"rank":"Rank_100",
//    "trunkHP":10,"playtime":184.2,"frames":11234}
// "result" is "won", "lost" or "unfinished" (the run stopped before the level ended).
#include <cstdint>
#include <string>

#include "game/player/LevelStatusInfo.h"

namespace ug {

class LEManager;

const char* ScoreRankingName(ScoreRanking rank);
std::string LevelResultJson(const LEManager& runner, const std::string& levelName, int64_t frames);

}  // namespace ug
