/*
 * Builds three slot tables from a stream of numbers and draws reward multipliers from them. Init
 * gives each set a fallback value and scatters the listed values over random slots;
 * GetMultiplyForStar then draws a number, finds its slot and converts the stored tenths. Filling
 * and drawing share one generator, so a seed set before the table is filled is partly used up by
 * the filling.
 */
#include "game/data/GDRandomChancePack.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/GDCompressStringData.h"
#include "game/data/GDDefaults.h"

namespace ug {

void GDRandomChanceSet::Init(int32_t mod, int32_t mul) {
  baseMod = mod;
  baseMul = mul;
  data.clear();
}

void GDRandomChanceSet::AddChances(int32_t percent, int32_t value, const Random01& random) {
  // With 100 slots, 25 percent asks for 25 of them, while 80 percent is cut to 50 by the next
  // line.
  int32_t n = static_cast<int32_t>(std::floor(percent * 0.01 * baseMod));
  n = std::min(n, baseMod / 2);
  if (n <= 0) return;
  int32_t assigned = 0;
  for (int attempt = 0; attempt < 201; ++attempt) {
    const int32_t slot = static_cast<int32_t>(std::floor(random() * static_cast<float>(baseMod - 1)));
    // emplace refuses a slot that is already taken, which costs an attempt but keeps the earlier
    // value. The attempt limit ends the search when free slots become hard to hit.
    if (data.emplace(slot, value).second && ++assigned >= n) return;
  }
  engine::LogWarning("Too many attempted to add " + std::to_string(n) + ":" + std::to_string(value) +
                     " to Chances");
}

int32_t GDRandomChanceSet::GetValue(float randV) const {
  // Must use the same scaling as AddChances so both address the same slots: with 100 slots, 0.5
  // gives 49 and 1.0 gives 99.
  const int32_t slot = static_cast<int32_t>(std::floor(static_cast<float>(baseMod - 1) * randV));
  auto it = data.find(slot);
  return it == data.end() ? baseMul : it->second;
}

// A fixed start, so the table's slots land the same in every run; the end screen
// reseeds the draw from the level (SetSeed).
GDRandomChancePack::GDRandomChancePack() : rng_(std::mt19937::default_seed) {}

float GDRandomChancePack::Random01() {
  // Inclusive of both ends, as the table's draws expect.
  return std::uniform_int_distribution<uint32_t>(0, 1u << 24)(rng_) / static_cast<float>(1u << 24);
}

void GDRandomChancePack::Init(std::span<const uint8_t> bytes) {
  const GDRandomChanceSet::Random01 random = [this] { return Random01(); };
  size_t idx = 0;
  for (auto& set : starChances) {
    if (!set) set = std::make_unique<GDRandomChanceSet>();
    int32_t mod = 0, mul = 0;
    // NextNumber returns the position to continue from, so these reads must stay in payload order:
    // ten numbers per set, thirty in all.
    idx = GDCompressStringData::NextNumber(bytes, idx, mod);
    idx = GDCompressStringData::NextNumber(bytes, idx, mul);
    set->Init(mod, std::clamp(mul, 0, 40));
    for (int pair = 0; pair < 4; ++pair) {
      int32_t percent = 0, value = 0;
      idx = GDCompressStringData::NextNumber(bytes, idx, percent);
      idx = GDCompressStringData::NextNumber(bytes, idx, value);
      set->AddChances(percent, std::clamp(value, 0, 40), random);
    }
  }
  initialised_ = true;
}

void GDRandomChancePack::InitDefault() {
  std::optional<std::vector<uint8_t>> payload;
  if (GDCompressStringData::CSIABHCB64_To_CSIAB(EOLRwdChancesV, payload) && payload) {
    Init(*payload);
    return;
  }
  engine::LogError("The built-in end-of-level chance table does not decode");
}

const GDRandomChanceSet* GDRandomChancePack::GetSet(int32_t starCount) const {
  if (starCount < 1 || starCount > 3) return nullptr;
  return starChances[static_cast<size_t>(starCount - 1)].get();
}

float GDRandomChancePack::GetMultiplyForStar(int32_t starCount) {
  // Drawn before the star check and before InitDefault, which uses the generator itself, so every
  // call consumes a draw whatever the star count.
  const float r = Random01();
  if (starCount < 1 || starCount > 3) return 1.0f;
  // A multiplier asked for before remote settings delivered a table uses the
  // built-in one rather than an empty set.
  if (!initialised_) InitDefault();
  const GDRandomChanceSet* set = GetSet(starCount);
  if (!set) return 1.0f;
  // A stored 25 becomes 2.5; values under 10 are raised to 1.
  return std::clamp(static_cast<float>(set->GetValue(r)) * 0.1f, 1.0f, 4.0f);
}

}  // namespace ug
