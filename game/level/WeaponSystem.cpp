/*
 * Turns up to five equipped lanterns into summed weapon stats and applies them to a tower's
 * reload, range, damage, slow and poison. After InitFromSlots stores the lanterns,
 * CalculateLanternCombo has to run: it sums them, scales the sums by element counts, looks for
 * special combos and adds the results into wsAllCombined, which the later calculations read.
 * Special effects are kept beside the stats in parallel lists. The static multiplier tables are
 * shared by all instances.
 */
#include "game/level/WeaponSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/level/WeaponSystemString.h"

namespace ug {

// Indexed by the number of equipped lanterns of the element, 0 to 5, hence six entries. Until
// filled they are zero and give no element bonus.
std::array<float, 6> WeaponSystem::EarthComboMultiplier{};
std::array<float, 6> WeaponSystem::FireComboMultiplier{};
std::array<float, 6> WeaponSystem::WaterComboMultiplier{};

void WeaponReset(GDWeaponStruct& ws) { ws = GDWeaponStruct{}; }

// Adds the numeric stats; special types and codes are not summed here but collected by
// AddSpecialFunction.
void WeaponCombine(GDWeaponStruct& ws, const GDWeaponStruct& o) {
  ws.Damage += o.Damage;
  ws.DamagePercent += o.DamagePercent;
  ws.ReloadPercent += o.ReloadPercent;
  ws.RangePercent += o.RangePercent;
  ws.PoisonDuration += o.PoisonDuration;
  ws.PoisonDamage += o.PoisonDamage;
  ws.SlowDuration += o.SlowDuration;
  ws.SlowPercent += o.SlowPercent;
}

// Must mirror WeaponCombine field for field, or taking a bonus away would leave part of it behind.
void WeaponSubstract(GDWeaponStruct& ws, const GDWeaponStruct& o) {
  ws.Damage -= o.Damage;
  ws.DamagePercent -= o.DamagePercent;
  ws.ReloadPercent -= o.ReloadPercent;
  ws.RangePercent -= o.RangePercent;
  ws.PoisonDuration -= o.PoisonDuration;
  ws.PoisonDamage -= o.PoisonDamage;
  ws.SlowDuration -= o.SlowDuration;
  ws.SlowPercent -= o.SlowPercent;
}

namespace {

int CountUsed(const WeaponSystem::Slots& s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](int32_t id) { return id >= 0; }));
}

int Total(const WeaponSystem::Slots& s) {
  int t = 0;
  for (int32_t id : s) t += id;
  return t;
}

}  // namespace

void WeaponSystem::InitFromSlots(const Slots& ids, const LanternLookup& lookup) {
  SetOrderedSlots(ids[0], ids[1], ids[2], ids[3], ids[4]);
  // Kept in slot order, unlike OrderedSlots. A null entry stands for a slot that gives no lantern,
  // and the loops over the lanterns skip it.
  for (size_t i = 0; i < 5; ++i) equippedLantern[i] = (ids[i] > 0 && lookup) ? lookup(ids[i]) : nullptr;
}

void WeaponSystem::SetOrderedSlots(int32_t s1, int32_t s2, int32_t s3, int32_t s4, int32_t s5) {
  OrderedSlots = {s1, s2, s3, s4, s5};
  // Ascending order moves the -1 entries to the front: 7, -1, 3, -1, -1 becomes -1, -1, -1, 3, 7.
  // The combo matching depends on it.
  std::sort(OrderedSlots.begin(), OrderedSlots.end());
}

void WeaponSystem::CalculateLanternCombo() {
  // The steps below append to these lists and add to lsManaRegen, so leftovers from an earlier run
  // would count twice.
  SpecialFunction.clear();
  SpecialCode1.clear();
  SpecialCode2.clear();
  SpecialCode3.clear();
  SpecialCode4.clear();
  lsManaRegen = 0;
  lsManaBoost = false;
  // The order matters: the element step scales wsBase, and the last sum needs the results of all
  // three steps before it.
  Calculate_1_Base();
  Calculate_2_LanternCombo();
  hasSpecialComboBonus = CalculateNewSpecialCombo();
  Calculate_4_All();
  WeaponSystemString::WeaponStructToStringLong(comboStats, wsBase, wsAllCombined, SpecialFunction, SpecialCode1,
                                               SpecialCode2, SpecialCode3, SpecialCode4);
}

void WeaponSystem::AddSpecialFunction(const GDWeaponStruct* data) {
  if (!data || data->SpecialType <= 0) return;
  // The five lists grow together, so one index describes one effect.
  SpecialFunction.push_back(data->SpecialType);
  SpecialCode1.push_back(data->SpecialCode1);
  SpecialCode2.push_back(data->SpecialCode2);
  SpecialCode3.push_back(data->SpecialCode3);
  SpecialCode4.push_back(data->SpecialCode4);
  if (data->SpecialType == static_cast<int32_t>(LanternSpecialType::ManaBoost)) lsManaBoost = true;
  if (data->SpecialType == static_cast<int32_t>(LanternSpecialType::ManaRegen)) lsManaRegen += data->SpecialCode3;
}

void WeaponSystem::Calculate_1_Base() {
  WeaponReset(wsBase);
  for (const GDLanternItem* l : equippedLantern) {
    if (!l) continue;
    WeaponCombine(wsBase, *l);
    AddSpecialFunction(l);
  }
}

void WeaponSystem::Calculate_2_LanternCombo() {
  int e = 0, f = 0, w = 0;
  for (const GDLanternItem* l : equippedLantern) {
    if (!l) continue;
    if (l->ElementType == 1) ++e;
    if (l->ElementType == 2) ++f;
    if (l->ElementType == 3) ++w;
  }
  WeaponReset(wsCombo);
  // These are extras on top of the base, not new totals: base damage 10 with a multiplier of 0.5
  // gives 5 here and 15 once Calculate_4_All adds them.
  wsCombo.Damage = wsBase.Damage * EarthComboMultiplier[e];
  wsCombo.DamagePercent = wsBase.DamagePercent * EarthComboMultiplier[e];
  wsCombo.ReloadPercent = wsBase.ReloadPercent * FireComboMultiplier[f];
  wsCombo.PoisonDamage = wsBase.PoisonDamage * FireComboMultiplier[f];
  wsCombo.SlowPercent = wsBase.SlowPercent * FireComboMultiplier[f];
  wsCombo.RangePercent = wsBase.RangePercent * WaterComboMultiplier[w];
  wsCombo.PoisonDuration = wsBase.PoisonDuration * WaterComboMultiplier[w];
  wsCombo.SlowDuration = wsBase.SlowDuration * WaterComboMultiplier[w];
}

bool WeaponSystem::CalculateNewSpecialCombo() {
  WeaponReset(wsNewSpecialCombo);
  const int n = CountUsed(OrderedSlots);
  const int total = Total(OrderedSlots);
  switch (n) {
    case 2: return Match2(OrderedSlots, total, n);
    case 3: return Match3(OrderedSlots, total, n);
    case 4: return Match4(OrderedSlots, total, n);
    case 5: return Match5(OrderedSlots, total, n);
    default: return false;
  }
}

void WeaponSystem::Calculate_4_All() {
  WeaponReset(wsBaseWithCombo);
  WeaponCombine(wsBaseWithCombo, wsBase);
  WeaponCombine(wsBaseWithCombo, wsCombo);
  WeaponReset(wsAllCombined);
  WeaponCombine(wsAllCombined, wsBaseWithCombo);
  if (hasSpecialComboBonus) WeaponCombine(wsAllCombined, wsNewSpecialCombo);
}

// Tests whether the combo's ids are a subset of the equipped ones by walking both lists once,
// which needs both in ascending order with -1 in front. Equipped -1, -1, 3, 5, 7 against combo -1,
// -1, -1, 3, 7: i starts at 3, 3 matches, 5 is passed over, 7 matches at i = 4, and unmatched
// comes back as -1, -1, -1, -1, 5. After a false result unmatched may be partly blanked.
bool WeaponSystem::MatchLanternsWithLanternComboItem(const Slots& equiped, int /*equipedTotal*/, int equipedCount,
                                                     const GDLanternComboItem& combo, Slots& unmatched) {
  unmatched = equiped;
  if (combo.Slots.size() != 5) return false;
  int used = 0;
  for (int32_t id : combo.Slots) used += id >= 0 ? 1 : 0;
  size_t i = static_cast<size_t>(5 - used);
  if (i >= 5) return false;  // a combo with no lanterns matches nothing
  for (int j = std::max(0, 5 - equipedCount); j <= 4; ++j) {
    if (equiped[j] != -1 && equiped[j] == combo.Slots[i]) {
      unmatched[j] = -1;
      if (i == 4) {
        std::sort(unmatched.begin(), unmatched.end());
        return true;
      }
      ++i;
    }
  }
  return false;
}

// Walks one list; the first combo whose total allows it and that passes the subset test
// wins. With `chain2`, a win is followed by two-lantern matches on the remainder.
bool WeaponSystem::Match(const LanternComboList* list, const Slots& slots, int total, int count,
                         bool chain2) {
  if (!list) return false;
  Slots rest{};
  for (const GDLanternComboItem* item : *list) {
    if (!item) continue;
    const GDLanternComboItem& combo = *item;
    if (total < combo.TotalLanternId) continue;
    if (!MatchLanternsWithLanternComboItem(slots, total, count, combo, rest)) continue;
    WeaponCombine(wsNewSpecialCombo, combo);
    AddSpecialFunction(&combo);
    // Three matched out of five leave two to try as a pair. The result is ignored, as the first
    // win already counts. Each match blanks slots, so the recursion ends.
    if (chain2 && CountUsed(rest) >= 2) Match2(rest, Total(rest), CountUsed(rest));
    return true;
  }
  return false;
}

bool WeaponSystem::Match5(const Slots& s, int total, int n) {
  // The larger combos are tried first; the search falls through to smaller ones when they fail.
  return Match(combos_.five, s, total, n, false) || Match4(s, total, n);
}

bool WeaponSystem::Match4(const Slots& s, int total, int n) {
  return Match(combos_.four, s, total, n, false) || Match3(s, total, n);
}

bool WeaponSystem::Match3(const Slots& s, int total, int n) {
  return Match(combos_.three, s, total, n, true) || Match2(s, total, n);
}

bool WeaponSystem::Match2(const Slots& s, int total, int n) { return Match(combos_.two, s, total, n, true); }

int WeaponSystem::EquipLanternCount() const {
  return static_cast<int>(std::count_if(OrderedSlots.begin(), OrderedSlots.end(), [](int32_t id) { return id > 0; }));
}

int WeaponSystem::EquipLanternCountByElementalType(int32_t elementType) const {
  int n = 0;
  for (const GDLanternItem* l : equippedLantern) n += (l && l->ElementType == elementType) ? 1 : 0;
  return n;
}

float WeaponSystem::CalculateReload(bool withPowerUp, float time) const {
  if (!withPowerUp) return time;
  // ReloadPercent -0.25 turns 2 s into 1.5 s. The clamp keeps the result between a tenth and ten
  // times the given time.
  return time * std::clamp(1.0f + wsAllCombined.ReloadPercent, 0.1f, 10.0f);
}

float WeaponSystem::CalculateRange(bool withPowerUp, float range) const {
  if (!withPowerUp) return range;
  // 2.0 with 0.2 gives 2.4, while 2.5 with 0.4 would be 3.5 and is held at 3.
  return std::min(range * (1.0f + wsAllCombined.RangePercent), 3.0f);
}

float WeaponSystem::CalculateDamage(bool withPowerUp, bool withBoost, float baseDamage, float boostMultiplier,
                                    float damageScale) const {
  if (withBoost) baseDamage *= boostMultiplier;
  if (!withPowerUp) return baseDamage * damageScale;
  // The flat bonus comes last and is not scaled: 10 with boost 2, scale 0.5, percent 0.2 and flat
  // 3 gives 10 * 1.2 + 3 = 15.
  return (baseDamage * damageScale) * (1.0f + wsAllCombined.DamagePercent) + wsAllCombined.Damage;
}

float WeaponSystem::CreatureAbilityModifier(float damage, const GDTowerItem& wd, const GDCreatureItem& gdci) {
  switch (wd.BulletVisualId) {
    case 0: damage *= gdci.DirectHitMultiplier; break;
    case 1: damage *= gdci.AreaHitMultiplier; break;
    case 2: damage *= gdci.ElectroHitMultiplier; break;
    default: break;
  }
  // The cap applies after the multiplier: 50 * 0.5 = 25 with a cap of 20 deals 20. Ability1Value
  // must not be negative, as std::clamp needs ordered bounds.
  if (gdci.Ability1 == 1) damage = std::clamp(damage, 0.0f, gdci.Ability1Value);  // PhysicalDamage1
  return damage;
}

void WeaponSystem::CalculateSlow(bool withPowerUp, bool withBoost, const GDTowerItem& t, GDWeaponStruct& ws) const {
  WeaponReset(ws);
  float v = t.SpecialValue;
  if (withBoost) v *= t.BoostMultiplier;
  // The last two digits of SpecialType are the duration: 205 gives 5. Boost changes the value but
  // not the duration.
  const float d = static_cast<float>(t.SpecialType % 100);
  if (withPowerUp) {
    ws.SlowDuration = d + wsAllCombined.SlowDuration;
    // The lantern bonus is subtracted here: a tower value of 0.6 and a bonus of 0.1 give 0.5.
    ws.SlowPercent = v - wsAllCombined.SlowPercent;
  } else {
    ws.SlowDuration = d;
    ws.SlowPercent = v;
  }
}

void WeaponSystem::CalculatePoison(bool withPowerUp, bool withBoost, const GDTowerItem& t,
                                   GDWeaponStruct& ws) const {
  WeaponReset(ws);
  float v = t.SpecialValue;
  if (withBoost) v *= t.BoostMultiplier;
  const float d = static_cast<float>(t.SpecialType % 100);
  if (withPowerUp) {
    ws.PoisonDuration = d + wsAllCombined.PoisonDuration;
    // Added, unlike the slow percentage: a tower value of 4 and a bonus of 1.5 give 5.5.
    ws.PoisonDamage = v + wsAllCombined.PoisonDamage;
  } else {
    ws.PoisonDuration = d;
    ws.PoisonDamage = v;
  }
}

}  // namespace ug
