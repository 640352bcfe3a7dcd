/*
 * Pins the text that Format gives for single numbers and that StringFormat gives for templates
 * with numbered placeholders. The tests are tables of format, value and wanted text. Bad input is
 * covered as well: an unknown format falls back to the default text, and a bad placeholder stays
 * in the output as written. Both leave log entries, which a LogCapture created before the calls
 * collects.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

using namespace engine;

TEST(Format, Integers) {
  struct Case {
    const char* format;
    int64_t value;
    const char* want;
  };
  // The digit count after D is a minimum that leaves out the sign: -42 with D5 is padded to 00042
  // and then gets its minus, while 123 with D2 stays whole. N without a count gives two decimals.
  // LLONG_MIN matters because its magnitude, 9223372036854775808, does not fit in int64_t, so it
  // cannot be formatted by simply negating the value.
  const Case cases[] = {
      {"N0", 0, "0"},           {"N0", 999, "999"},
      {"N0", 1000, "1,000"},    {"N0", 1234567, "1,234,567"},
      {"N0", -1234, "-1,234"},  {"N0", LLONG_MIN, "-9,223,372,036,854,775,808"},
      {"N2", 1234, "1,234.00"}, {"N", 5, "5.00"},
      {"F0", 42, "42"},         {"F1", 5, "5.0"},
      {"D2", 5, "05"},          {"D2", -5, "-05"},
      {"D2", 123, "123"},       {"D2", 0, "00"},
      {"D5", -42, "-00042"},    {"D", 42, "42"},
      {"d3", 7, "007"},         {"", -17, "-17"},
      {"G", 12, "12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format(c.format, c.value), c.want) << c.format << " " << c.value;
  }
  EXPECT_EQ(Format("D2", int32_t{-3}), "-03");
}

TEST(Format, FloatsRoundHalfAwayFromZero) {
  struct Case {
    const char* format;
    double value;
    bool single;
    const char* want;
  };
  // Ties are judged on the decimal digits, not on the exact binary value. The double written 2.675
  // is really slightly below that, yet F2 must give 2.68; rounding the stored value exactly would
  // give 2.67. In the default rows, plain notation holds down to 0.0001 and 0.00001 switches to an
  // exponent.
  const Case cases[] = {
      {"F0", 2.5, false, "3"},
      {"F0", 3.5, false, "4"},
      {"F0", -2.5, false, "-3"},
      {"F0", 0.5, false, "1"},
      {"F0", 0.49, false, "0"},
      {"F1", 1.25, false, "1.3"},
      {"F1", 1.24, false, "1.2"},
      {"F2", 2.675, false, "2.68"},
      {"F2", 0.125, true, "0.13"},
      {"F2", 1.005, true, "1.01"},
      {"F1", -0.04, false, "-0.0"},  // the sign stays, as in .NET
      {"F0", -0.4, true, "-0"},
      {"F1", 9.96, false, "10.0"},
      {"F3", 123.456, true, "123.456"},
      {"F3", 0.1, true, "0.100"},
      {"F2", 0.001, false, "0.00"},
      {"F0", 1e10, false, "10000000000"},
      {"F1", 99.95, true, "100.0"},
      {"N0", 1234.5, true, "1,235"},
      {"N0", 1234.4, false, "1,234"},
      {"N2", 1234567.891, false, "1,234,567.89"},
      {"N0", -999.5, false, "-1,000"},
      {"N1", 0.05, false, "0.1"},
      {"F", 3.14159, false, "3.14"},
      // Default text: the shortest digits that read back as the same float or double.
      {"", 0.1, true, "0.1"},
      {"", 1.0 / 3.0, true, "0.33333334"},
      {"", 1.0 / 3.0, false, "0.3333333333333333"},
      {"", 100.0, true, "100"},
      {"", -0.0, false, "-0"},
      {"", 2.5, false, "2.5"},
      {"", 1e20, false, "1E+20"},
      {"", 0.00001, false, "1E-05"},
      {"", 0.0001, false, "0.0001"},
      {"", 12345678.0, true, "12345678"},
      {"", 123456789.0, true, "1.2345679E+08"},
      {"G3", 12345.0, false, "1.23E+04"},
      {"", 1234567.0, true, "1234567"},
      {"G", -1.5, true, "-1.5"},
  };
  for (const Case& c : cases) {
    // The cast narrows the value before formatting, which changes the shortest digits: 1.0 / 3.0
    // gives 0.33333334 as a float and 0.3333333333333333 as a double.
    std::string got = c.single ? Format(c.format, static_cast<float>(c.value)) : Format(c.format, c.value);
    EXPECT_EQ(got, c.want) << c.format << " " << c.value << (c.single ? "f" : "");
  }
  // Infinity and NaN print as words, so the precision in the format has no effect on them.
  EXPECT_EQ(Format("F1", std::numeric_limits<double>::infinity()), "Infinity");
  EXPECT_EQ(Format("F1", -std::numeric_limits<float>::infinity()), "-Infinity");
  EXPECT_EQ(Format("F2", std::nan("")), "NaN");
}

TEST(Format, UnknownFormatsLogAndFallBack) {
  LogCapture log;
  EXPECT_EQ(Format("X4", int64_t{255}), "255");
  EXPECT_EQ(Format("D2", 2.5f), "2.5");  // D is for integers only
  EXPECT_EQ(Format("F999", 1.0), "1");
  // One entry for each of the three calls above, so a fallback is reported once.
  EXPECT_EQ(log.Entries().size(), 3u);
  EXPECT_TRUE(log.HasPart("\"X4\""));
}

TEST(StringFormat, Composite) {
  // Must exist before the table below, because the StringFormat calls run while the array is being
  // initialised.
  LogCapture log;
  struct Case {
    std::string got, want;
  };
  // The format applies first and the width pads its result: {0,5:F0} turns 3.6 into 4 and then
  // adds four spaces. A negative width pads on the right, and text longer than the width is not
  // cut.
  const Case cases[] = {
      {StringFormat("{0} and {1:D2} {0,5:F0} {2}", 3.6f, 7, "end"), "3.6 and 07     4 end"},
      {StringFormat("[{0,-5}|{0,5}]", "ab"), "[ab   |   ab]"},
      {StringFormat("[{0,3}]", "toolong"), "[toolong]"},
      {StringFormat("{0:N0} gold", 1500000), "1,500,000 gold"},
      {StringFormat("{1}{0}{1}", "a", "b"), "bab"},
      {StringFormat("{{0}} {{{0}}}", 5), "{0} {5}"},
      {StringFormat("{0:D2}:{1:D2}", 4, 9), "04:09"},
      {StringFormat("{0}", int64_t{9000000000}), "9000000000"},
      {StringFormat("{0} {1}", true, 2.25), "True 2.25"},
      {StringFormat("{0}", std::string("owned")), "owned"},
      {StringFormat("[{0,4}]", "\xC3\xA9"), "[   \xC3\xA9]"},  // width in characters
      {StringFormat("{ 0 , 3 :F1}", 2.0), "2.0"},
      {StringFormat("no placeholders"), "no placeholders"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.want);
  }
  EXPECT_TRUE(log.Entries().empty());
}

TEST(StringFormat, BadPlaceholdersLogAndStayAsWritten) {
  struct Case {
    std::string got, want;
  };
  LogCapture log;
  const Case cases[] = {
      {StringFormat("{0} {3}", 1), "1 {3}"},   {StringFormat("{x} {0}", 1), "{x} 1"},
      {StringFormat("{0,} {0}", 1), "{0,} 1"}, {StringFormat("tail {0", 1), "tail {0"},
      {StringFormat("a } b", 1), "a } b"},     {StringFormat("{0}"), "{0}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.want);
  }
  // Six rows, one error each. A bad placeholder does not stop the rest of the string: "{x} {0}"
  // still has its second placeholder filled in.
  EXPECT_EQ(log.Entries().size(), 6u);
  EXPECT_TRUE(log.Has("StringFormat: index 3 out of range (1 arguments) in \"{0} {3}\""));
  for (const LogEntry& e : log.Entries()) {
    EXPECT_EQ(e.level, LogLevel::Error);
  }
}

TEST(StringFormat, TakesEveryIntegerWidth) {
  // 1 << 63 is one more than the largest int64_t, and the expected text shows it held at that
  // maximum instead of turning negative. 'A' + 0 is promoted to int, so it prints as 65.
  EXPECT_EQ(StringFormat("{0} {1} {2} {3}", size_t{12}, uint64_t{1} << 63, short{-3}, 'A' + 0),
            "12 9223372036854775807 -3 65");
}
