/*
 * Tests that a window placement survives being saved to window.json in a data folder and loaded
 * again, and that bad fields or a bad file fall back to defaults or to no placement.
 */
#include "engine/app/WindowPlacement.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

TEST(WindowPlacement, KeptInTheDataFolderAndReadBack) {
  ugtest::TempDir dir;
  // A folder without the file gives an empty result, not a default placement.
  EXPECT_FALSE(WindowPlacement::Load(dir.Path()));
  WindowPlacement p;
  p.x = -300;  // on a display left of the first one
  p.y = 40;
  p.width = 800;
  p.height = 600;
  p.fullscreen = true;
  ASSERT_TRUE(p.Save(dir.Path()));
  EXPECT_EQ(WindowPlacement::Load(dir.Path()), p);
  // Checks the key as written, since a renamed key would still pass the round trip.
  EXPECT_NE(ugtest::ReadText(dir / "window.json").find("\"Fullscreen\": true"), std::string::npos);

  p.Save(dir / "no" / "such" / "folder");  // logged, nothing thrown
}

TEST(WindowPlacement, UnusableFieldsKeepTheirDefaults) {
  const WindowPlacement defaults;
  const struct {
    const char* json;
    WindowPlacement expected;
  } cases[] = {
      {R"({"X": 10, "Width": 5, "Height": 20000})", defaults},  // a position needs both; sizes out of range
      {R"({"X": 1.5, "Y": 2, "Fullscreen": 1, "Maximised": "yes"})", defaults},
      {R"({"X": 10, "Y": 20, "Width": 300, "Height": 200, "Maximised": true})",
       WindowPlacement{10, 20, 300, 200, true, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowPlacement::FromJson(c.json), c.expected) << c.json;
  }

  ugtest::TempDir dir;
  // Valid JSON, but an array instead of an object.
  ugtest::WriteText(dir / "window.json", "[1, 2]");
  LogCapture log;
  EXPECT_FALSE(WindowPlacement::Load(dir.Path()));
  EXPECT_TRUE(log.HasPart("is not a window placement"));
}

}  // namespace
}  // namespace engine
