#pragma once
// The running damage score of a level: damage dealt to creatures weighted by how
// well the slotted lanterns' elements match the creature's element.
#include <array>

namespace ug {

class LEManager;
class WeaponSystem;
class LECreatureHooks;

class LEManagerScore {
 public:
  explicit LEManagerScore(LEManager* owner = nullptr) : theManager_(owner) {}

  // The element multipliers from the weapon system's lantern counts (all 1 without one).
  void Init(const WeaponSystem* weapons);
  // From lantern counts: n lanterns in slots, e/f/w of them Earth, Fire, Water.
  void InitFromCounts(int n, int e, int f, int w);
  void TallyScore(const LECreatureHooks* cb, float damageTaken);

  std::array<float, 4> scoreMultiplier{};  // by ElementalType None, Earth, Fire, Water
  float totalScore = 0;

 private:
  LEManager* theManager_;
};

}  // namespace ug
