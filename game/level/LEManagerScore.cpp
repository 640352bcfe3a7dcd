/*
 * Turns damage dealt to creatures into the level's score. Init counts the lanterns and fixes one
 * multiplier per element; TallyScore then weights each hit, adds it to the running total and hands
 * that total to the runner's economy before the game bar redraws. Until Init has run the
 * multipliers are zero, so hits add nothing.
 */
#include "game/level/LEManagerScore.h"

#include "game/level/WeaponSystem.h"
#include "game/data/GDCreature.h"
#include "game/data/GDTypes.h"
#include "game/level/LEHooks.h"
#include "game/level/LEManager.h"

namespace ug {

void LEManagerScore::Init(const WeaponSystem* weapons) {
  if (!weapons) {
    InitFromCounts(0, 0, 0, 0);
    return;
  }
  InitFromCounts(weapons->EquipLanternCount(),
                 weapons->EquipLanternCountByElementalType(static_cast<int32_t>(ElementalType::Earth)),
                 weapons->EquipLanternCountByElementalType(static_cast<int32_t>(ElementalType::Fire)),
                 weapons->EquipLanternCountByElementalType(static_cast<int32_t>(ElementalType::Water)));
}

// Dividing by n + 1 averages the lanterns with a constant 1. With n = 2, one Earth and one Fire, N
// is 3, so a Fire creature gets (1 + 0.8 + 1) / 3, about 0.93, and an Earth creature (1 + 1 + 1.2)
// / 3, about 1.07.
void LEManagerScore::InitFromCounts(int n, int e, int f, int w) {
  scoreMultiplier.fill(0);
  const float N = static_cast<float>(n + 1);
  const float fe = static_cast<float>(e), ff = static_cast<float>(f), fw = static_cast<float>(w);
  scoreMultiplier[0] = (1 + 1.2f * fe + 1.2f * ff + 1.2f * fw) / N;
  scoreMultiplier[1] = (1 + fe + 1.2f * ff + 0.8f * fw) / N;
  scoreMultiplier[2] = (1 + 0.8f * fe + ff + 1.2f * fw) / N;
  scoreMultiplier[3] = (1 + 1.2f * fe + 0.8f * ff + fw) / N;
}

void LEManagerScore::TallyScore(const LECreatureHooks* cb, float damageTaken) {
  const GDCreatureItem* data = cb ? cb->GetCreatureData() : nullptr;
  int element = data ? data->ElementalType : 0;
  // Elements outside the table (Special) score like elementless creatures.
  if (element < 0 || element >= static_cast<int>(scoreMultiplier.size())) element = 0;
  totalScore += scoreMultiplier[static_cast<size_t>(element)] * damageTaken;
  if (!theManager_) return;
  theManager_->Economy().SetScore(totalScore);
  if (LEGameBarHooks* bar = theManager_->GameBar()) bar->UpdateScore();
}

}  // namespace ug
