/*
 * Checks the player's energy store: how it refills with time, is spent, is bought back with gold
 * and grows through reward codes. Time comes from a pinned clock that a test moves by hand, and
 * results are read from the pack's public fields. Refilling rests on two fields together, the
 * energy and the time of the last step. Codes are stored first and then turned into limit and rate
 * by a recalculation.
 */
#include <gtest/gtest.h>

#include "game/player/PDClock.h"
#include "game/player/PDEnergyPack.h"

namespace ug {
namespace {

constexpr int64_t kNow = 800000000;

TEST(PDEnergyPack, NewPackIsFullWithBaseLimitAndRate) {
  PDClockPin clock(kNow);
  PDEnergyPack e = PDEnergyPack::CreateNew();
  EXPECT_EQ(e.Energy, 100.0f);
  EXPECT_EQ(e.MaxEnergy, 100.0f);
  EXPECT_EQ(e.RechargeRate, 0.5f);
  EXPECT_EQ(e.LastStartupTime, std::vector<int64_t>(10, kNow));
  EXPECT_TRUE(e.UpgradeCodeList.empty());

  clock.Advance(5);
  // A load drops the oldest of the ten start-up times and appends the current one, so the list
  // keeps its length and order.
  e.InitFromLoad();
  ASSERT_EQ(e.LastStartupTime.size(), 10u);
  EXPECT_EQ(e.LastStartupTime.front(), kNow);
  EXPECT_EQ(e.LastStartupTime.back(), kNow + 5);
}

TEST(PDEnergyPack, RechargeStepsCountWholeMinutesAndCarryTheRemainder) {
  PDClockPin clock(kNow);
  PDEnergyPack e = PDEnergyPack::CreateNew();
  e.Energy = 40;
  e.lastRechargeTime = kNow - 125;
  // 125 s hold two whole 60 s steps of 0.5 energy, so 40 becomes 41; the 5 s left over stay on the
  // clock.
  EXPECT_TRUE(e.UpdateAndCheckForChange());
  EXPECT_FLOAT_EQ(e.Energy, 41.0f);
  EXPECT_EQ(e.lastRechargeTime, kNow - 5);

  clock.Advance(54);  // 59 s after the last step
  EXPECT_FALSE(e.UpdateAndCheckForChange());
  EXPECT_EQ(e.lastRechargeTime, kNow - 5);
  clock.Advance(1);
  EXPECT_TRUE(e.UpdateAndCheckForChange());
  EXPECT_FLOAT_EQ(e.Energy, 41.5f);

  // Closed for a day: capped at the limit.
  EXPECT_TRUE(e.CalculateRechargeAndCheckForChange(kNow + 86400, e.lastRechargeTime));
  EXPECT_EQ(e.Energy, 100.0f);
}

TEST(PDEnergyPack, AtTheLimitTheClockWaitsUntilTheFirstConsume) {
  PDClockPin clock(kNow);
  PDEnergyPack e = PDEnergyPack::CreateNew();
  clock.Advance(3600);
  EXPECT_FALSE(e.UpdateAndCheckForChange());
  EXPECT_EQ(e.lastRechargeTime, kNow);
  // Consuming from a full pack restarts the clock at now; otherwise the hour spent at the limit
  // would be paid out afterwards as 30 energy.
  e.Consume(30);
  EXPECT_EQ(e.lastRechargeTime, kNow + 3600);
  EXPECT_EQ(e.Energy, 70.0f);

  e.Energy = 20;
  e.Consume(30);
  EXPECT_EQ(e.Energy, 0.0f);
  EXPECT_TRUE(e.HasEqualOrMore(0));
  EXPECT_FALSE(e.HasEqualOrMore(0.1f));
}

TEST(PDEnergyPack, TopupMovesTheClockOnlyWhenItFills) {
  PDClockPin clock(kNow);
  PDEnergyPack e = PDEnergyPack::CreateNew();
  e.Energy = 10;
  e.lastRechargeTime = kNow - 30;
  e.Topup(10);
  EXPECT_EQ(e.Energy, 20.0f);
  EXPECT_EQ(e.lastRechargeTime, kNow - 30);
  e.Topup(500);
  EXPECT_EQ(e.Energy, 100.0f);
  EXPECT_EQ(e.lastRechargeTime, kNow);
}

TEST(PDEnergyPack, GoldPriceOfARefill) {
  struct Case { float energy, max; int32_t gold; };
  // The prices fit 50 gold times the missing share: 59 of 110 gives 26.8, so 27, while 1 of 100
  // gives 0.5 and costs nothing.
  for (const Case& c : {Case{99.5f, 100, 0}, Case{99.0f, 100, 0}, Case{0, 100, 50}, Case{51, 110, 27}, Case{50, 100, 25}}) {
    PDEnergyPack e;
    e.Energy = c.energy;
    e.MaxEnergy = c.max;
    EXPECT_EQ(e.GoldRequiredForTopup(), c.gold) << c.energy << "/" << c.max;
  }
}

TEST(PDEnergyPack, SecondsToFullRecharge) {
  struct Case { float energy, max, rate; int64_t seconds; };
  // Missing 0.8 counts as a whole point, two steps or 120 s; 50 points at 0.7 take 4285.7 s,
  // rounded to 4286. Energy above the limit gives 0, not a negative time.
  for (const Case& c : {Case{99.2f, 100, 0.5f, 120}, Case{100, 100, 0.5f, 0}, Case{120, 110, 0.5f, 0},
                        Case{0, 100, 0.5f, 12000}, Case{50, 100, 0.7f, 4286}}) {
    PDEnergyPack e;
    e.Energy = c.energy;
    e.MaxEnergy = c.max;
    e.RechargeRate = c.rate;
    EXPECT_EQ(e.CalculateSecondsToFullRecharge(), c.seconds) << c.energy;
  }
}

TEST(PDEnergyPack, UpgradeCodesRaiseLimitAndRateOnce) {
  PDEnergyPack e;
  EXPECT_TRUE(e.AddRewardCode(204));
  EXPECT_FALSE(e.AddRewardCode(204));
  EXPECT_FALSE(e.AddRewardCode(150));
  EXPECT_FALSE(e.AddRewardCode(400));
  EXPECT_TRUE(e.AddRewardCode(205));
  EXPECT_TRUE(e.AddRewardCode(302));
  EXPECT_TRUE(e.AddRewardCode(399));
  // Two codes in the 200s add 10 each to the limit of 100, and two in the 300s add 0.1 each to the
  // rate of 0.5.
  e.CalculateEnergyLimitAndRate();
  EXPECT_EQ(e.MaxEnergy, 120.0f);
  EXPECT_FLOAT_EQ(e.RechargeRate, 0.7f);
  EXPECT_EQ(e.CountUpgradeCodeBetween(200, 300), 2);
  EXPECT_EQ(e.UpgradeCodeList, (std::vector<int32_t>{204, 205, 302, 399}));
}

TEST(PDEnergyPack, RewardCodesAsValuesAndText) {
  struct Case { int32_t c1, c2; float limit, rate; const char* text; };
  // A repeated code pays once, so 204 with 204 gives 10 and not 20.
  const Case cases[] = {
      {204, 204, 10, 0, "Limit +10"},
      {204, 302, 10, 0.1f, "Limit +10\nRate +0.1"},
      {204, 205, 20, 0, "Limit +20"},
      {301, 302, 0, 0.2f, "Rate +0.2"},
      {0, 0, 0, 0, nullptr},
      {150, 500, 0, 0, nullptr},
  };
  auto text = [](const std::string& key) {
    return key == "~LRewardEnergyLimit" ? std::string("Limit +{0}") : std::string("Rate +{0}");
  };
  for (const Case& c : cases) {
    float limit = -1, rate = -1;
    PDEnergyPack::EnergyRewardCodeToValue(c.c1, c.c2, limit, rate);
    EXPECT_EQ(limit, c.limit) << c.c1 << "," << c.c2;
    EXPECT_FLOAT_EQ(rate, c.rate) << c.c1 << "," << c.c2;
    auto s = PDEnergyPack::EnergyRewardCodeToString(c.c1, c.c2, text);
    if (c.text) {
      ASSERT_TRUE(s.has_value());
      EXPECT_EQ(*s, c.text);
    } else {
      EXPECT_FALSE(s.has_value());
    }
  }
}

}  // namespace
}  // namespace ug
