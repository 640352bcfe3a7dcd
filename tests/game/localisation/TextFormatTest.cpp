// One number formatter: the game's text formatting and the engine's give the same
// text, by .NET's rules (halves away from zero, the minus sign kept on a negative that
// rounds to zero, the shortest digits that read back as the same float).
#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "game/localisation/TextFormat.h"

namespace {

TEST(TextFormat, TheGameAndTheEngineFormatNumbersAlike) {
  struct Case {
    const char* format;
    float value;
    const char* want;
  };
  const Case cases[] = {
      {"F0", 2.5f, "3"},
      {"F1", 1.25f, "1.3"},
      {"F1", 2.25f, "2.3"},
      {"F1", -0.01f, "-0.0"},
      {"F0", -0.4f, "-0"},
      {"F2", 0.125f, "0.13"},
      {"", 1.0f / 3.0f, "0.33333334"},
      {"", 0.1f, "0.1"},
      {"", 2.5f, "2.5"},
      {"", 100.0f, "100"},
      {"", 12345678.0f, "12345678"},
      {"", 1e-5f, "1E-05"},
      {"N0", 1234567.0f, "1,234,567"},
      {"N1", -999.96f, "-1,000.0"},
      {"F", 3.14159f, "3.14"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
    EXPECT_EQ(engine::Format(c.format, c.value), c.want);
    EXPECT_EQ(ug::FormatNumber(c.value, c.format), c.want);
    const std::string placeholder = *c.format ? std::string("{0:") + c.format + "}" : std::string("{0}");
    EXPECT_EQ(ug::FormatText1("<" + placeholder + ">", c.value), std::string("<") + c.want + ">");
  }
}

}  // namespace
