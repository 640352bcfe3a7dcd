/*
 * Reseeding hashes the text once and replaces all three generators, dropping any draws they had
 * already made.
 */
#include "game/level/LELevelRandom.h"

#include "engine/core/Random.h"

namespace ug {

void LELevelRandom::Seed(const std::string& seedText) {
  seedText_ = seedText;
  levelSeed_ = engine::StringHash32(seedText_);
  wave_ = engine::Pcg32(levelSeed_);
  mechanic_ = engine::Pcg32(levelSeed_);
  moveHere_ = engine::Pcg32(levelSeed_);
}

}  // namespace ug
