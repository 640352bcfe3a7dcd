#pragma once
// The level's three random generators, all started from the one level seed: waves
// (creature picks and spacing), mechanics (creatures' and towers' rolls) and the
// move-here spot pick. Each draws its own sequence, so a roll in one never shifts
// another's; a level replays the same with the same seed and commands.
#include <cstdint>
#include <string>

#include "engine/core/Random.h"

namespace ug {

class LELevelRandom {
 public:
  // Restarts the three generators from the hash of the seed text.
  void Seed(const std::string& seedText);
  const std::string& SeedText() const { return seedText_; }
  uint32_t LevelSeed() const { return levelSeed_; }

  float Mechanic(float min, float max) { return mechanic_.Range(min, max); }
  // min + variance x a uniform value in [0, 1).
  float Wave(float min, float variance) { return min + variance * wave_.Value(); }
  int Wave(int range) { return wave_.Range(0, range); }
  int MoveHere(int range) { return moveHere_.Range(0, range); }

  // The generators as they stand (the end-state digest reads them).
  const engine::Pcg32& WaveGenerator() const { return wave_; }
  const engine::Pcg32& MechanicGenerator() const { return mechanic_; }
  const engine::Pcg32& MoveHereGenerator() const { return moveHere_; }

 private:
  std::string seedText_;
  uint32_t levelSeed_ = 0;
  engine::Pcg32 wave_, mechanic_, moveHere_;
};

}  // namespace ug
