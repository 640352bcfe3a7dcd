/*
 * Checks how a set of five lantern slots turns into tower bonuses, and how these are applied in
 * formulas and written as text. The fixture keeps lanterns and combos in its own containers and
 * hands the weapon system only pointers to them. A fixture test fills the combo vectors, equips
 * slots, then reads the results. The formula tests skip equipping and write the combined bonuses
 * directly, so each expected number follows from a few inputs.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/level/WeaponSystem.h"
#include "game/level/WeaponSystemString.h"

using namespace ug;

namespace {

// Builds a combo with its empty slots first: {4, 5} becomes {-1, -1, -1, 4, 5}. The total includes
// the -1 entries, so it is 6 here, not 9. Pass at most five ids, as 5 - ids.size() is unsigned and
// would wrap round.
GDLanternComboItem Combo(int id, std::vector<int32_t> ids, float damagePercent, int special = 0, float code3 = 0) {
  GDLanternComboItem c;
  c.Id = id;
  c.Slots = std::vector<int32_t>(5 - ids.size(), -1);
  c.Slots.insert(c.Slots.end(), ids.begin(), ids.end());
  c.TotalLanternId = 0;
  for (int32_t s : c.Slots) c.TotalLanternId += s;
  c.DamagePercent = damagePercent;
  c.SpecialType = special;
  c.SpecialCode3 = code3;
  return c;
}

struct WeaponFixture : ::testing::Test {
  std::map<int, GDLanternItem> owned;
  std::vector<GDLanternComboItem> two, three, four, five;
  LanternComboList l2, l3, l4, l5;
  WeaponSystem ws;

  void SetUp() override {
    for (int id = 1; id <= 6; ++id) {
      GDLanternItem l;
      l.Id = id;
      l.ElementType = 1 + id % 3;
      l.Damage = 1;
      owned[id] = l;
    }
    // The system gets the addresses of the lists once, so they are refilled in place later.
    ws.SetComboLists({&l2, &l3, &l4, &l5});
  }
  // The list points into the vector, so any push_back or insert on the vector can leave it
  // dangling until it is filled again.
  static void Point(const std::vector<GDLanternComboItem>& from, LanternComboList& to) {
    to.clear();
    for (const auto& c : from) to.push_back(&c);
  }
  // Refills all four lists before calculating, so a test may change the combo vectors freely
  // between calls.
  void Equip(WeaponSystem::Slots ids) {
    Point(two, l2);
    Point(three, l3);
    Point(four, l4);
    Point(five, l5);
    ws.InitFromSlots(ids, [&](int32_t id) -> const GDLanternItem* {
      auto it = owned.find(id);
      // An empty slot's -1 is not in the map and so yields null.
      return it == owned.end() ? nullptr : &it->second;
    });
    ws.CalculateLanternCombo();
  }
};

}  // namespace

TEST_F(WeaponFixture, NothingEquippedGivesZeroBonusButPoweredRangeIsCapped) {
  Equip({-1, -1, -1, -1, -1});
  EXPECT_EQ(ws.GetCombinedCombo(), GDWeaponStruct{});
  EXPECT_TRUE(ws.SpecialFunction.empty());
  EXPECT_EQ(ws.GetComboStats(), "");
  EXPECT_FLOAT_EQ(ws.CalculateRange(true, 3.5f), 3.0f);
  EXPECT_FLOAT_EQ(ws.CalculateRange(false, 3.5f), 3.5f);
  EXPECT_EQ(ws.EquipLanternCount(), 0);
}

TEST_F(WeaponFixture, ThreePlusTwoCombosBothCountAndListTheirSpecials) {
  three.push_back(Combo(30, {1, 2, 3}, 0.1f, 102));
  two.push_back(Combo(20, {4, 5}, 0.2f, 100, 2.0f));
  Equip({5, 3, 1, 4, 2});
  EXPECT_TRUE(ws.hasSpecialComboBonus);
  // 0.1 from the three-lantern combo plus 0.2 from the pair.
  EXPECT_FLOAT_EQ(ws.wsNewSpecialCombo.DamagePercent, 0.3f);
  EXPECT_EQ(ws.SpecialFunction, (std::vector<int32_t>{102, 100}));
  EXPECT_TRUE(ws.LanternSpecial_HasManaBoost());
  EXPECT_FLOAT_EQ(ws.LanternSpecial_AdditionalManaRegen(), 2.0f);
  // Five lanterns of damage 1 each.
  EXPECT_FLOAT_EQ(ws.GetCombinedCombo().Damage, 5.0f);
  EXPECT_EQ(ws.OrderedSlots, (WeaponSystem::Slots{1, 2, 3, 4, 5}));
}

TEST_F(WeaponFixture, FiveLanternComboIsNeverJoinedAndFirstInListWins) {
  five.push_back(Combo(50, {1, 2, 3, 4, 5}, 0.5f));
  two.push_back(Combo(21, {1, 2}, 0.2f));
  Equip({1, 2, 3, 4, 5});
  // The pair {1, 2} matches too, but adding its 0.2 would give 0.7.
  EXPECT_FLOAT_EQ(ws.wsNewSpecialCombo.DamagePercent, 0.5f);

  five.clear();
  two.insert(two.begin(), Combo(22, {1, 3}, 0.05f));  // earlier in the list
  Equip({1, 3, -1, -1, -1});
  EXPECT_FLOAT_EQ(ws.wsNewSpecialCombo.DamagePercent, 0.05f);

  Equip({1, -1, -1, -1, -1});  // one lantern: no combo is tried
  EXPECT_FALSE(ws.hasSpecialComboBonus);
}

TEST(WeaponFormulas, ReloadClampSlowPoisonAndDamage) {
  WeaponSystem ws;
  // Scaling by 1 + ReloadPercent would give 0.05 here and 13 below, so 0.1 and 10 are the limits.
  ws.wsAllCombined.ReloadPercent = -0.95f;
  EXPECT_FLOAT_EQ(ws.CalculateReload(true, 1.0f), 0.1f);
  ws.wsAllCombined.ReloadPercent = 12;
  EXPECT_FLOAT_EQ(ws.CalculateReload(true, 1.0f), 10.0f);
  EXPECT_FLOAT_EQ(ws.CalculateReload(false, 1.0f), 1.0f);
  ws.wsAllCombined.RangePercent = 0.5f;
  // 2.5 * 1.5 is 3.75, cut to the cap of 3.
  EXPECT_FLOAT_EQ(ws.CalculateRange(true, 2.5f), 3.0f);

  GDTowerItem slow;
  slow.SpecialType = 203;
  slow.SpecialValue = 0.4f;
  slow.BoostMultiplier = 2;
  ws.wsAllCombined.SlowPercent = 0.1f;
  ws.wsAllCombined.SlowDuration = 1;
  GDWeaponStruct out;
  ws.CalculateSlow(false, false, slow, out);
  EXPECT_FLOAT_EQ(out.SlowDuration, 3.0f);
  ws.CalculateSlow(true, true, slow, out);
  // The base 3 seconds plus the combined SlowDuration of 1.
  EXPECT_FLOAT_EQ(out.SlowDuration, 4.0f);
  EXPECT_FLOAT_EQ(out.SlowPercent, 0.7f);
  ws.CalculatePoison(false, false, slow, out);
  EXPECT_FLOAT_EQ(out.PoisonDuration, 3.0f);
  EXPECT_FLOAT_EQ(out.SlowPercent, 0.0f);  // reset first

  ws.wsAllCombined.DamagePercent = 0.5f;
  ws.wsAllCombined.Damage = 3;
  EXPECT_FLOAT_EQ(ws.CalculateDamage(true, true, 10, 2, 0.5f), 10 * 1.5f + 3);
  // Only the last factor counts here: 10 * 0.5, without the 2 or the combined bonuses.
  EXPECT_FLOAT_EQ(ws.CalculateDamage(false, false, 10, 2, 0.5f), 5.0f);

  GDCreatureItem armoured;
  armoured.DirectHitMultiplier = 2;
  armoured.Ability1 = 1;
  armoured.Ability1Value = 7;
  GDTowerItem direct;
  // Doubling 5 would give 10; the expected 7 is Ability1Value.
  EXPECT_FLOAT_EQ(WeaponSystem::CreatureAbilityModifier(5, direct, armoured), 7.0f);
}

TEST(WeaponStatsText, ValuesColoursAndSpecials) {
  GDWeaponStruct base, curr;
  base.DamagePercent = curr.DamagePercent = 0.125f;
  base.ReloadPercent = curr.ReloadPercent = 0.05f;
  std::string sb;
  EXPECT_TRUE(WeaponSystemString::WeaponStructToString(sb, base, curr));
  // Values equal to the base are white, and a fraction digit goes into a sub tag.
  EXPECT_EQ(sb, "<color=white>+12.<sub>5</sub>% DMG</color>\n<color=white>+5% SPD</color>\n");

  curr.SpecialType = 100;
  curr.SpecialCode3 = 2.0f;
  curr.PoisonDamage = 3;
  curr.PoisonDuration = 1.5f;
  EXPECT_TRUE(WeaponSystemString::WeaponStructToString(sb, base, curr));
  // The poison values differ from the base's zeros and turn yellow. The text is replaced, not
  // appended to.
  EXPECT_EQ(sb,
            "<color=white>+12.<sub>5</sub>% DMG</color>\n<color=white>+5% SPD</color>\n"
            "<color=yellow>+3</color> Poison <color=yellow>+1.<sub>5</sub>sec</color>\n+2 Mana/sec\n");

  // The base still has bonuses, but an empty current struct gives no text.
  EXPECT_FALSE(WeaponSystemString::WeaponStructToString(sb, base, GDWeaponStruct{}));
  EXPECT_EQ(sb, "");
}

TEST(WeaponUpgrade, FactorByElementLevel) {
  GDLanternItem l;
  l.UpgradeMin = 300;
  l.UpgradeMax = 1300;
  l.Damage = 2;
  // The value passed equals UpgradeMax, so each factor is the one at the end of the span: level 1
  // turns damage 2 into 3.
  const std::pair<int, float> cases[] = {{0, 1.0f}, {1, 1.5f}, {2, 1.4f}, {3, 1.3f}};
  for (auto [level, factor] : cases) {
    l.ElementLevel = level;
    GDLanternItem out;
    WeaponSystemString::WeaponStructUpgradedValue(l, 1300, out);
    EXPECT_FLOAT_EQ(out.Damage, 2 * factor) << level;
  }
  l.UpgradeMax = 300;  // no span: plain copy
  // Level 0 gives 1 anyway, so level 1 shows that the missing span is the cause.
  l.ElementLevel = 1;
  EXPECT_FLOAT_EQ(WeaponSystemString::UpgradeFactor(l, 900), 1.0f);
}
