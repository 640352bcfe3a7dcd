/*
 * Decodes the built-in daily schedule and star chance table, then checks the classes that parse,
 * store and draw from such data. Encoded text becomes a payload of numbers closed by colons, which
 * a pack turns into reward items or into one chance set per star. Draws pick a slot in a set, and
 * the slot's value in tenths becomes the multiplier. Randomness comes from a seed or a passed-in
 * function, so results can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/GDCompressStringData.h"
#include "game/data/GDDailyRewardPack.h"
#include "game/data/GDDefaults.h"
#include "game/data/GDRandomChancePack.h"
#include "game/data/GDTypes.h"

namespace ug {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A failed decode is recorded but does not stop the test; it goes on with whatever payload was
// returned, or with none.
std::vector<uint8_t> Decode(const char* encoded) {
  std::optional<std::vector<uint8_t>> payload;
  EXPECT_TRUE(GDCompressStringData::CSIABHCB64_To_CSIAB(encoded, payload));
  return payload.value_or(std::vector<uint8_t>{});
}

TEST(BuiltInDefaults, ScheduleDecodesToThe28DayTable) {
  using T = DailyRewardType;
  const std::vector<std::pair<T, int32_t>> days = {
      {T::Paper, 200}, {T::Paper, 200}, {T::Gold, 20}, {T::Paper, 300}, {T::EnergyRecharge, 302}, {T::Gold, 10},
      {T::Lantern, 50000302}, {T::Paper, 500}, {T::Paper, 200}, {T::Gold, 10}, {T::Paper, 200}, {T::EnergyLimit, 204},
      {T::Paper, 800}, {T::Gold, 30}, {T::Paper, 200}, {T::Paper, 250}, {T::Paper, 200}, {T::Gold, 10},
      {T::Paper, 300}, {T::Paper, 300}, {T::Lantern, 50000202}, {T::Paper, 350}, {T::Gold, 20}, {T::Paper, 200},
      {T::Paper, 200}, {T::Gold, 20}, {T::Paper, 1000}, {T::Gold, 100}};
  auto pack = GDDailyRewardPack::ParseCSIAB(Decode(DRwdPrimaryScheduleV));
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->Version, 1);
  EXPECT_EQ(pack->StartDay, 0);
  EXPECT_EQ(pack->Repeat, 0);
  EXPECT_EQ(pack->AuxInt1, 0);
  EXPECT_EQ(pack->AuxInt2, 0);
  ASSERT_EQ(pack->itemCount, 28);
  for (size_t i = 0; i < days.size(); ++i) {
    EXPECT_EQ(pack->DailyRewardList[i].RType, static_cast<int32_t>(days[i].first)) << "day " << i + 1;
    EXPECT_EQ(pack->DailyRewardList[i].RValue, days[i].second) << "day " << i + 1;
  }
  // The first ten characters are the five header numbers; then follow reward type 1 and the start
  // of its value 200.
  EXPECT_EQ(GDDailyRewardPack::ToCSI(*pack).substr(0, 14), "1:0:0:0:0:1:20");
}

TEST(BuiltInDefaults, ChanceTableDecodesToTheStarTable) {
  const std::string payload = [] {
    auto b = Decode(EOLRwdChancesV);
    return std::string(b.begin(), b.end());
  }();
  // Each row is one star: the modulus 100, the base value 20, then four pairs of slot count and
  // value. The first row assigns 16 + 10 + 6 + 2 = 34 slots, the second 23 and the third 16.
  EXPECT_EQ(payload,
            "100:20:16:22:10:24:6:26:2:30:"
            "100:20:14:22:6:24:2:26:1:30:"
            "100:20:10:22:4:24:1:26:1:30:");

  GDRandomChancePack pack;
  pack.SetSeed(7);
  pack.InitDefault();
  // Every pair's slots got assigned: 34, 23 and 16 slots of 100.
  const size_t assigned[] = {34, 23, 16};
  for (int star = 1; star <= 3; ++star) {
    const GDRandomChanceSet* set = pack.GetSet(star);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->baseMod, 100);
    EXPECT_EQ(set->baseMul, 20);
    EXPECT_EQ(set->data.size(), assigned[star - 1]) << star;
  }
}

TEST(GDDailyRewardPack, ParsingEdgeCases) {
  // The first number is the version, and a version of 2 is refused whatever follows it.
  EXPECT_EQ(GDDailyRewardPack::ParseCSIAB(Bytes("2:0:0:0:0:1:200:")), nullptr);

  // A header without items is valid and gives an empty schedule, not null.
  auto empty = GDDailyRewardPack::ParseCSIAB(Bytes("1:5:0:0:0:"));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->StartDay, 5);
  EXPECT_EQ(empty->itemCount, 0);

  auto tail = GDDailyRewardPack::ParseCSIAB(Bytes("1:0:0:0:0:1:200:2:"));
  ASSERT_NE(tail, nullptr);
  ASSERT_EQ(tail->itemCount, 2);
  EXPECT_EQ(tail->DailyRewardList[1].RType, 2);
  // The payload ends after the type, so reading the value gives the -1 of a missing number, and
  // the item is kept.
  EXPECT_EQ(tail->DailyRewardList[1].RValue, -1);

  auto pack = GDDailyRewardPack::ParseCSIAB(Bytes("1:3:0:0:0:1:10:2:20:"));
  ASSERT_NE(pack, nullptr);
  EXPECT_FALSE(pack->IsDayClaimedWithinRange(2));
  EXPECT_TRUE(pack->IsDayClaimedWithinRange(3));
  EXPECT_TRUE(pack->IsDayClaimedWithinRange(5));
  // Two items from day 3 cover days 3 to 5, because the end is start day plus item count,
  // inclusive.
  EXPECT_FALSE(pack->IsDayClaimedWithinRange(6));
  EXPECT_EQ(GDDailyRewardPack::ToCSI(*pack), "1:3:0:0:0:1:10:2:20:");

  EXPECT_EQ(GDDailyRewardPack::FromEncoded("not base64 at all"), nullptr);
}

TEST(GDRandomChanceSet, AddChancesCapsAndKeepsEarlierSlots) {
  int calls = 0;
  // A hundred calls step evenly from 0 to 1, so the draws reach slots across the whole range
  // instead of relying on luck.
  const GDRandomChanceSet::Random01 sweep = [&calls] { return static_cast<float>(calls++ % 100) / 99.0f; };
  GDRandomChanceSet set;
  set.Init(100, 20);
  set.AddChances(60, 30, sweep);
  // Of the 60 slots asked for, 50 are assigned.
  EXPECT_EQ(set.data.size(), 50u);

  // Every draw lands on a taken slot: nothing is overwritten and the failure is logged.
  GDRandomChanceSet full;
  full.Init(100, 20);
  const GDRandomChanceSet::Random01 zero = [] { return 0.0f; };
  // A draw of 0 takes slot 0, the one slot that the next request will keep hitting.
  full.AddChances(1, 22, zero);
  engine::LogCapture log;
  full.AddChances(2, 30, zero);
  EXPECT_EQ(full.data.size(), 1u);
  EXPECT_EQ(full.GetValue(0.0f), 22);
  EXPECT_TRUE(log.Has("Too many attempted to add 2:30 to Chances"));
  // An unassigned slot answers the base value, here 20.
  EXPECT_EQ(full.GetValue(0.5f), 20);
}

TEST(GDRandomChancePack, MultiplierRules) {
  GDRandomChancePack pack;
  pack.SetSeed(1);
  EXPECT_EQ(pack.GetMultiplyForStar(0), 1.0f);
  EXPECT_EQ(pack.GetMultiplyForStar(4), 1.0f);
  // Stars outside 1 to 3 return 1 without setting up the table.
  EXPECT_FALSE(pack.IsInitialised());

  // Before any table arrived the built-in one answers.
  std::set<long> tenths;
  // Scaling to whole tenths avoids comparing floats: a multiplier of 2.2 is stored as 22.
  for (int i = 0; i < 400; ++i) tenths.insert(std::lround(pack.GetMultiplyForStar(1) * 10));
  EXPECT_TRUE(pack.IsInitialised());
  for (long v : tenths) EXPECT_TRUE(v == 20 || v == 22 || v == 24 || v == 26 || v == 30) << v;
  EXPECT_TRUE(tenths.count(20) && tenths.count(22));

  // mul 5 clamps up to 1; a value above 40 is clamped to 40 (x4).
  pack.Init(Bytes("100:5:0:0:0:0:0:0:0:0:100:20:50:99:0:0:0:0:0:0:100:40:0:0:0:0:0:0:0:0:"));
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(pack.GetMultiplyForStar(1), 1.0f);
    EXPECT_EQ(pack.GetMultiplyForStar(3), 4.0f);
    const float two = pack.GetMultiplyForStar(2);
    EXPECT_TRUE(two == 2.0f || two == 4.0f) << two;
  }
}

// The table is set up at boot and the draw seeded later, at the end screen: two runs with
// the same seed offer the same multipliers, so tests and replays see the same offers.
TEST(GDRandomChancePack, TheSameSeedOffersTheSameMultipliersInEveryRun) {
  auto offers = [](uint32_t seed) {
    GDRandomChancePack pack;
    // Runs before the seed is set, so the table built here must not make two runs with the same
    // seed differ.
    pack.InitDefault();
    pack.SetSeed(seed);
    std::vector<float> out;
    // Cycles through stars 1, 2 and 3, so the 40 offers draw on all three sets.
    for (int i = 0; i < 40; ++i) out.push_back(pack.GetMultiplyForStar(1 + i % 3));
    return out;
  };
  EXPECT_EQ(offers(11), offers(11));
  EXPECT_NE(offers(11), offers(12));
}

}  // namespace
}  // namespace ug
