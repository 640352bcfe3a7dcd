/*
 * Renders a stat vector as rich text, skipping zero stats and colouring each value by how it
 * compares with a base vector. AppendField does the work and returns the number of lines; the text
 * builders clear the string, choose the separators and turn that count into true or false. The
 * file-local helpers report when they appended nothing, so no terminator follows an absent effect.
 * The upgrade functions stand apart and pass a lantern to the shared upgrade rules.
 */
#include "game/level/WeaponSystemString.h"

#include <algorithm>
#include <cmath>

#include "game/level/WeaponSystem.h"
#include "game/data/GDLanternUpgrade.h"

namespace ug {

bool WeaponSystemString::includeDecimal = true;

namespace {

// Integer part and tenths digit: "12.<sub>5</sub>" or "12". Negative values keep their
// sign on the integer part and show the tenths digit of their magnitude.
std::string Number(float v) {
  const bool negative = v < 0;
  const float m = std::fabs(v);
  const int whole = static_cast<int>(std::floor(m));
  // Truncates instead of rounding: 12.57 gives floor(125.7) = 125, and 125 % 10 leaves 5. When the
  // digit is 0, as for 12.04, only the whole part is written.
  const int tenths = static_cast<int>(std::floor(10.0f * m)) % 10;
  std::string s = negative ? "-" : "";
  s += std::to_string(whole);
  if (tenths != 0) s += ".<sub>" + std::to_string(tenths) + "</sub>";
  return s;
}

// Negative beats raised: -0.1 on a base of -0.2 is higher, yet still red. It gets no plus because
// Number writes the minus itself.
const char* Prefix(float v, bool raised) {
  if (v < 0) return "<color=red>";
  return raised ? "<color=yellow>+" : "<color=white>+";
}

// A stat value: prefix, number, unit, closing tag. `scale` is 100 for percentages.
std::string Value(float v, float base, float scale, const char* unit) {
  // Compares before scaling, and strictly: 0.25 on a base of 0.1 at scale 100 is a yellow +25,
  // while a value equal to its base stays white.
  return std::string(Prefix(v, v > base)) + Number(v * scale) + unit + "</color>";
}

// Poison and slow: an amount part and a duration part sharing one "raised" judgement.
bool EffectLine(std::string& sb, float v, float vBase, float scale, float t, float tBase, const char* amountUnit,
                const char* name) {
  if (v == 0 && t == 0) return false;
  // One improved part colours both: a slow of 0.25 on a base of 0.25, lasting 3 seconds on a base
  // of 2, shows +25% and +3sec in yellow.
  const bool raised = v > vBase || t > tBase;
  if (v != 0) {
    sb += Prefix(v, raised);
    sb += Number(v * scale);
    sb += amountUnit;
    sb += "</color> ";
    sb += name;
  } else {
    sb += name;
  }
  if (t != 0) {
    sb += " ";
    sb += Prefix(t, raised);
    sb += Number(t);
    sb += "sec</color>";
  }
  return true;
}

bool SpecialText(std::string& sb, int32_t type, float code3) {
  switch (static_cast<LanternSpecialType>(type)) {
    case LanternSpecialType::ManaBoost: sb += "Mana Boost"; return true;
    case LanternSpecialType::TowerPlus1: sb += "Tower Level+1"; return true;
    case LanternSpecialType::ManaRegen:
      // "+{0:F0} Mana/sec": no decimals, rounded half away from zero.
      sb += '+';
      sb += std::to_string(std::lround(code3));
      sb += " Mana/sec";
      return true;
    default: return false;
  }
}

}  // namespace

// Takes the current vector first and the base second, the reverse of the public builders, so a
// swapped call still compiles. The base only affects colour; a stat that is zero in c is left out
// whatever b holds.
int WeaponSystemString::AppendField(std::string& sb, const GDWeaponStruct& c, const GDWeaponStruct& b,
                                    const std::string& term, const std::string& section) {
  int lines = 0;
  if (c.Damage != 0 && c.DamagePercent != 0) {
    sb += Value(c.Damage, b.Damage, 1, " DMG") + ", " + Value(c.DamagePercent, b.DamagePercent, 100, "% DMG") + term;
    ++lines;
  } else if (c.Damage != 0) {
    sb += Value(c.Damage, b.Damage, 1, " DMG") + term;
    ++lines;
  } else if (c.DamagePercent != 0) {
    sb += Value(c.DamagePercent, b.DamagePercent, 100, "% DMG") + term;
    ++lines;
  }
  if (c.ReloadPercent != 0) {
    sb += Value(c.ReloadPercent, b.ReloadPercent, 100, "% SPD") + term;
    ++lines;
  }
  if (c.RangePercent != 0) {
    sb += Value(c.RangePercent, b.RangePercent, 100, "% RNG") + term;
    ++lines;
  }
  // The section break separates the stat lines from the effect lines; with no stat line
  // above it there is nothing to separate (an empty vector must give an empty text).
  if (!section.empty() && lines > 0) sb += section;
  if (EffectLine(sb, c.PoisonDamage, b.PoisonDamage, 1, c.PoisonDuration, b.PoisonDuration, "", "Poison")) {
    sb += term;
    ++lines;
  }
  if (EffectLine(sb, c.SlowPercent, b.SlowPercent, 100, c.SlowDuration, b.SlowDuration, "%", "Slow")) {
    sb += term;
    ++lines;
  }
  if (SpecialText(sb, c.SpecialType, c.SpecialCode3)) {
    sb += term;
    ++lines;
  }
  return lines;
}

bool WeaponSystemString::WeaponStructToString(std::string& sb, const GDWeaponStruct& wsBase,
                                              const GDWeaponStruct& wsCurr) {
  includeDecimal = true;
  sb.clear();
  return AppendField(sb, wsCurr, wsBase, "\n", "") > 0;
}

bool WeaponSystemString::WeaponStructToStringDecimal(std::string& sb, const GDWeaponStruct& wsBase,
                                                     const GDWeaponStruct& wsCurr) {
  return WeaponStructToString(sb, wsBase, wsCurr);
}

bool WeaponSystemString::WeaponStructToStringLong(std::string& sb, const GDWeaponStruct& wsBase,
                                                  const GDWeaponStruct& wsCurr, const std::vector<int32_t>& spType,
                                                  const std::vector<int32_t>& /*spC1*/,
                                                  const std::vector<int32_t>& /*spC2*/,
                                                  const std::vector<float>& spC3, const std::vector<float>& /*spC4*/) {
  sb.clear();
  int lines = AppendField(sb, wsCurr, wsBase, ", ", "\n");
  // Entries from AppendField already end in a comma and space, so the first special needs no
  // separator.
  bool first = true;
  for (size_t i = 0; i < spType.size(); ++i) {
    const int32_t t = spType[i];
    // Skipped before the separator is written; a code for which SpecialText appends nothing would
    // otherwise leave a stray comma.
    if (t < 100 || t > 102) continue;
    if (!first) sb += ", ";
    // spC3 runs parallel to spType; where it is shorter, the value reads as 0.
    SpecialText(sb, t, i < spC3.size() ? spC3[i] : 0.0f);
    first = false;
    ++lines;
  }
  return lines > 0;
}

float WeaponSystemString::UpgradeFactor(const GDLanternItem& item, int32_t amount) {
  return GDLanternUpgradeFactor(item, amount);
}

void WeaponSystemString::WeaponStructUpgradedValue(const GDLanternItem& wsBase, int32_t amount,
                                                   GDLanternItem& output) {
  output = wsBase;
  // Scales from wsBase and not from an earlier output, so raising the amount step by step does not
  // compound.
  GDLanternScaleStats(wsBase, GDLanternUpgradeFactor(wsBase, amount), output);
}

}  // namespace ug
