// The portable float printing and parsing (the web build's) against the standard
// library's, on random bit patterns and on the awkward inputs.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "engine/core/PortableFloatChars.h"

namespace engine {
namespace {

template <typename T>
std::string Std(T v) {
  char buf[64];
  // to_chars writes no terminating zero, so the returned end pointer sets the length. Without a
  // precision it gives the shortest digits that read back as the same value.
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr);
}
template <typename T>
std::string Portable(T v) {
  char buf[64];
  const auto r = portable::ToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

// Bits must be an unsigned type of the same size as T, as bit_cast requires. The fixed seed makes
// a failure repeatable.
template <typename T, typename Bits>
void CheckRandomPatterns(uint64_t seed) {
  std::mt19937_64 rng(seed);
  for (int i = 0; i < 20000; ++i) {
    // For float the cast keeps the low 32 bits of the draw. Random bits cover the whole exponent
    // range, unlike random values.
    const T v = std::bit_cast<T>(static_cast<Bits>(rng()));
    if (!std::isfinite(v)) continue;
    const std::string want = Std(v);
    ASSERT_EQ(Portable(v), want);
    T back{}, stdBack{};
    const auto r = portable::FromChars(want.data(), want.data() + want.size(), back);
    std::from_chars(want.data(), want.data() + want.size(), stdBack);
    ASSERT_EQ(r.ptr, want.data() + want.size());
    // Comparing bits also tells -0 from 0, which == would treat as equal.
    ASSERT_EQ(std::bit_cast<Bits>(back), std::bit_cast<Bits>(stdBack)) << want;
  }
}

TEST(PortableFloatChars, PrintsAndParsesAsTheStandardLibrary) {
  CheckRandomPatterns<float, uint32_t>(1);
  CheckRandomPatterns<double, uint64_t>(2);
  // These include the smallest subnormal, the largest finite value and the smallest normal one,
  // where the spacing of floats changes or ends.
  for (float v : {0.0f, -0.0f, 1.0f, 0.1f, 1e-45f, 3.4028235e38f, 1.17549435e-38f, 16777216.0f, 100.0f, 0.5f}) {
    EXPECT_EQ(Portable(v), Std(v));
  }
  for (double v : {0.0, 1.0, 0.1, 5e-324, 1.7976931348623157e308, 2.2250738585072014e-308, 1e23, 9007199254740993.0}) {
    EXPECT_EQ(Portable(v), Std(v));
  }
}

TEST(PortableFloatChars, ParsesOddInputsAsTheStandardLibrary) {
  for (const std::string s : {"", "-", "+1", ".5", "5.", "1e", "1e+", "0x10", "  1", "1.5x", "inf", "-nan", "1e-50", "1e-40", "1e-45", "0e999", "-1e50",
                              "1e50", "3.40282357e38", "1.0000000596046448", "123456789012345678901234567890"}) {
    float a = 7, b = 7;
    const auto pa = portable::FromChars(s.data(), s.data() + s.size(), a);
    const auto pb = std::from_chars(s.data(), s.data() + s.size(), b);
    // The stopping point matters as much as the value: "1.5x" must stop after three characters,
    // and "1e" after one, since an exponent without digits is not part of the number.
    EXPECT_EQ(pa.ptr - s.data(), pb.ptr - s.data()) << "'" << s << "'";
    EXPECT_EQ(pa.ec, pb.ec) << "'" << s << "'";
    // Values are compared only after a successful parse, and NaN is left out because it is unequal
    // to itself.
    if (pb.ec == std::errc() && !std::isnan(b)) {
      EXPECT_EQ(a, b) << "'" << s << "'";
    }
  }
}

TEST(PortableFloatChars, RefusesAShortBuffer) {
  char buf[4];
  // 0.125 prints as 1.25e-01, eight characters, which cannot fit in four.
  EXPECT_EQ(portable::ToChars(buf, buf + sizeof buf, 0.125f).ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace engine
