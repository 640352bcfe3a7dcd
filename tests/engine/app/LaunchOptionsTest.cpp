#include "engine/app/LaunchOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

LaunchParse Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "ulasgrove");
  return ParseLaunchOptions(static_cast<int>(args.size()), args.data());
}

TEST(LaunchOptionsTest, ReadsEveryFlagInBothForms) {
  const LaunchParse p =
      Parse({"--headless", "--frames", "120", "--scene=Empty", "--window", "720x1280", "--seed", "7",
             "--level", "1000:1", "--data-dir", "/tmp/d", "--bot=greedy", "--screenshot", "s.png"});
  ASSERT_TRUE(p.options) << p.error;
  const LaunchOptions& o = *p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.scene, "Empty");
  EXPECT_EQ(o.windowWidth, 720);
  EXPECT_EQ(o.windowHeight, 1280);
  EXPECT_EQ(o.seed, "7");
  EXPECT_EQ(o.level, "1000:1");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.bot, "greedy");
  EXPECT_EQ(o.screenshot, "s.png");
  EXPECT_TRUE(o.Has("--bot"));
  EXPECT_FALSE(o.Has("--replay"));
}

TEST(LaunchOptionsTest, RejectsWhatItCannotUseWithAClearMessage) {
  const struct {
    std::vector<const char*> args;
    const char* error;
  } cases[] = {
      {{"--fly"}, "unknown option '--fly'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "-3"}, "--frames needs a whole number of frames, not '-3'"},
      {{"--frames", "12x"}, "--frames needs a whole number of frames, not '12x'"},
      {{"--window", "big"}, "--window needs WIDTHxHEIGHT (16..16384), not 'big'"},
      {{"--window", "0x100"}, "--window needs WIDTHxHEIGHT (16..16384), not '0x100'"},
      {{"--level", "1000"}, "--level needs PACK:LEVEL, not '1000'"},
      {{"--headless=yes"}, "--headless takes no value"},
  };
  for (const auto& c : cases) {
    const LaunchParse p = Parse(c.args);
    EXPECT_FALSE(p.options);
    EXPECT_EQ(p.error, c.error);
  }
}

}  // namespace
}  // namespace engine
