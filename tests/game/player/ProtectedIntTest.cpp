/*
 * Checks how ProtectedInt encodes a number, detects edits to its words and recovers from them. The
 * tests write through ResetValueTo or Add, in some cases overwrite a word directly, and then ask
 * VerifyAndSetCacheValue whether the words still agree.
 */
#include <gtest/gtest.h>

#include "game/player/ProtectedInt.h"

namespace ug {
namespace {

TEST(ProtectedInt, EncodedValuesVerifyAndDecodeToTheSameNumber) {
  for (int64_t v : {0LL, 1LL, 30LL, 12345LL, 99999999LL}) {
    for (int write = 0; write < 9; ++write) {  // every filler of the cycle
      // Each pass uses a new instance, so covering the cycle relies on the filler advancing across
      // instances.
      ProtectedInt p;
      p.ResetValueTo(v);
      EXPECT_EQ(p.Value(), v);
      EXPECT_EQ(p.ValueActual(), v);
      EXPECT_EQ(p.ValueH1(), v);
      EXPECT_EQ(p.ValueH2(), v);
      EXPECT_TRUE(p.VerifyAndSetCacheValue()) << v;
    }
  }
}

TEST(ProtectedInt, FreshInstanceDoesNotVerifyUntilEncoded) {
  ProtectedInt p;
  EXPECT_FALSE(p.VerifyAndSetCacheValue());
  p.UpdateHashBeforeSaving();
  EXPECT_TRUE(p.VerifyAndSetCacheValue());
  EXPECT_EQ(p.Value(), 0);
}

TEST(ProtectedInt, ChangingAnyOneWordIsCaught) {
  struct Edit {
    const char* what;
    int32_t ProtectedInt::*word;
    int32_t delta;
    uint32_t xorMask;
  };
  const Edit edits[] = {
      {"cache +1", &ProtectedInt::_valueCache, 1, 0},      {"cache -1", &ProtectedInt::_valueCache, -1, 0},
      {"value +16", &ProtectedInt::_value, 16, 0},         {"value filler bit", &ProtectedInt::_value, 0, 1u},
      {"value top bit", &ProtectedInt::_value, 0, 1u << 30}, {"h1 +1", &ProtectedInt::_valueH1, 1, 0},
      {"h1 low bit", &ProtectedInt::_valueH1, 0, 1u},      {"h2 +1", &ProtectedInt::_valueH2, 1, 0},
      {"h2 high bit", &ProtectedInt::_valueH2, 0, 1u << 27},
  };
  for (const Edit& e : edits) {
    ProtectedInt p;
    p.ResetValueTo(500);
    // The delta is added before the mask is applied, and each row leaves one of the two at zero.
    // The flip is done on an unsigned value so that high bits stay out of signed arithmetic.
    p.*e.word = static_cast<int32_t>(static_cast<uint32_t>(p.*e.word + e.delta) ^ e.xorMask);
    EXPECT_FALSE(p.VerifyAndSetCacheValue()) << e.what;
  }
}

TEST(ProtectedInt, LowestCheckValueAfterTampering) {
  ProtectedInt p;
  p.ResetValueTo(500);
  // This word holds the complement of the shifted number, so it now stands for 9000 while the
  // others still say 500, the lowest.
  p._valueH1 = ~(9000 << ProtectedInt::ValueShift);  // a cheat raises one check word
  ASSERT_FALSE(p.VerifyAndSetCacheValue());
  p.ResetToLowestHashValue();
  EXPECT_EQ(p.Value(), 500);
  EXPECT_TRUE(p.VerifyAndSetCacheValue());

  p._valueH2 = 3 << 1;  // a lowered check word wins
  p.ResetToLowestHashValue();
  EXPECT_EQ(p.Value(), 3);
}

TEST(ProtectedInt, AddClampsToZeroAndMaximum) {
  ProtectedInt p;
  p.ResetValueTo(30);
  EXPECT_EQ(p.Add(-50), 0);
  EXPECT_EQ(p.Add(99999990), 99999990);
  // The sum would be 100000090, which is cut to MaxValue.
  EXPECT_EQ(p.Add(100), ProtectedInt::MaxValue);
  p.ResetValueTo(-7);
  EXPECT_EQ(p.Value(), 0);
  EXPECT_TRUE(p.VerifyAndSetCacheValue());
}

TEST(ProtectedInt, FillerChangesOnEveryWrite) {
  ProtectedInt a, b;
  a.ResetValueTo(42);
  b.ResetValueTo(42);
  // Equal numbers have different raw words, so compare decoded values and not _value.
  EXPECT_NE(a._value, b._value);
  EXPECT_EQ(a.ValueActual(), b.ValueActual());
}

}  // namespace
}  // namespace ug
