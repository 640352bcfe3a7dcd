#pragma once
// The end-of-level chance table: per star count, the random multiplier offered
// for watching a rewarded video. Arrives as remote setting "EOLRwdC" with a
// built-in default.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <span>

namespace ug {

class GDRandomChanceSet {
 public:
  int32_t baseMod = 100;  // number of slots
  int32_t baseMul = 20;   // value of an unassigned slot (tenths of the multiplier)
  std::map<int32_t, int32_t> data;  // slot -> value

  // A uniform random number in [0, 1]; the pack hands in its generator.
  using Random01 = std::function<float()>;

  void Init(int32_t mod, int32_t mul);
  // Assigns floor(percent% of baseMod) free slots (at most half of them) the value;
  // earlier pairs keep the slots they hold.
  void AddChances(int32_t percent, int32_t value, const Random01& random);
  int32_t GetValue(float randV) const;
};

class GDRandomChancePack {
 public:
  GDRandomChancePack();

  // Sets the three star sets from a decoded payload (mod, mul, then four
  // percent/value pairs per set, in star order).
  void Init(std::span<const uint8_t> bytes);
  // Sets the table from the built-in default.
  void InitDefault();
  bool IsInitialised() const { return initialised_; }
  // The multiplier for 1, 2 or 3 stars (1 otherwise), between 1 and 4. Uses the
  // built-in default table when no table was set yet.
  float GetMultiplyForStar(int32_t starCount);

  const GDRandomChanceSet* GetSet(int32_t starCount) const;
  void SetSeed(uint32_t seed) { rng_.seed(seed); }

  std::array<std::unique_ptr<GDRandomChanceSet>, 3> starChances;

 private:
  float Random01();
  std::mt19937 rng_;
  bool initialised_ = false;
};

}  // namespace ug
