/*
 * Pins the generator's exact output, the formulas that turn raw draws into floats and ints, and
 * the string hash, so that a seed keeps giving the same results. Twin generators with equal seeds
 * are run side by side to relate a derived draw to its raw number.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using namespace engine;

TEST(Pcg32, MatchesTheReferenceSequence) {
  Pcg32 rng(42, 54);
  for (uint32_t want : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu}) {
    EXPECT_EQ(rng.NextUInt(), want);
  }
}

TEST(Pcg32, DrawsAreDefinedFromTheTop24Bits) {
  Pcg32 raw(7, 3), rng(7, 3);
  uint32_t x = raw.NextUInt();
  // A float holds 24 bits exactly, so the division loses nothing and the result stays below 1.
  EXPECT_EQ(rng.Value(), static_cast<float>(x >> 8) / 16777216.0f);
  x = raw.NextUInt();
  float u = static_cast<float>(x >> 8) / 16777216.0f;
  EXPECT_EQ(rng.Range(2.0f, 5.0f), 2.0f + 3.0f * u);
  x = raw.NextUInt();
  u = static_cast<float>(x >> 8) / 16777216.0f;
  // The width is 17 - 10 = 7; a u of 0.5 would give 10 + floor(3.5) = 13.
  EXPECT_EQ(rng.Range(10, 17), 10 + static_cast<int>(std::floor(static_cast<double>(u) * 7)));
}

TEST(Pcg32, IntRangeExcludesTheTopAndEmptyRangesGiveTheLowBound) {
  Pcg32 rng(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = rng.Range(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 2);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 4u);

  // Empty ranges still take one draw, so later draws do not depend on the bounds.
  Pcg32 a(9), b(9);
  EXPECT_EQ(a.Range(0, 0), 0);
  EXPECT_EQ(a.Range(5, 3), 5);
  // Two discarded draws match the two empty ranges taken from a.
  b.Value();
  b.Value();
  EXPECT_EQ(a.NextUInt(), b.NextUInt());
}

TEST(Pcg32, InsideUnitCircleStaysInTheDisc) {
  Pcg32 rng(5);
  float maxR = 0;
  for (int i = 0; i < 1000; ++i) {
    float r = Vec2::Magnitude(rng.InsideUnitCircle());
    ASSERT_LE(r, 1.0f);
    maxR = std::max(maxR, r);
  }
  EXPECT_GT(maxR, 0.95f);
}

TEST(StringHash32, IsFnv1a) {
  struct Case {
    const char* text;
    uint32_t want;
  };
  for (Case c : {Case{"", 0x811c9dc5u}, Case{"a", 0xe40c292cu}, Case{"foobar", 0xbf9cf968u}}) {
    EXPECT_EQ(StringHash32(c.text), c.want) << c.text;
  }
  EXPECT_EQ(StringHash32("\xE3\x81\x82"), StringHash32(std::string_view("\xE3\x81\x82", 3)));  // UTF-8 bytes
  // Also requires the hash to be usable in constant expressions.
  static_assert(StringHash32("a") == 0xe40c292cu);
}

TEST(Random, SeedingMakesTheGlobalGeneratorRepeatable) {
  Random::Seed(123);
  float a = Random::Value();
  int b = Random::Range(0, 100);
  Random::Seed(123);
  EXPECT_EQ(Random::Value(), a);
  EXPECT_EQ(Random::Range(0, 100), b);
  EXPECT_EQ(Random::Range(0, 0), 0);
}
