/*
 * Tests how command-line arguments become LaunchOptions. The cases go through Parse, which returns
 * either filled options or an error text, and both outcomes are checked. The last test reads the
 * flags out of the help text, feeds them back to the parser and compares them with the README, so
 * the three cannot drift apart unnoticed.
 */
#include "engine/app/LaunchOptions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

LaunchParse Parse(std::vector<const char*> args) {
  // The parser expects a program name in the first slot, as in main. The vector is a by-value
  // copy, so the caller's list stays as it was.
  args.insert(args.begin(), "ulasgrove");
  return ParseLaunchOptions(static_cast<int>(args.size()), args.data());
}

TEST(LaunchOptionsTest, ReadsEveryFlagInBothForms) {
  const LaunchParse p =
      Parse({"--headless", "--frames", "120", "--scene=Empty", "--window", "720x1280", "--seed", "7",
             "--level", "1000:1", "--data-dir", "/tmp/d", "--bot=greedy", "--screenshot", "s.png"});
  // An assertion, not an expectation, because the next line dereferences the options.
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
  // Messages are compared in full, so rewording one in the parser means changing it here. "12x"
  // shows that trailing text is refused rather than read as 12.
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

// Flag name -> its value placeholder ("" for none), from lines of a flag list
// ("  --frames N   stop after N frames").
std::map<std::string, std::string> FlagsListed(const std::string& text) {
  std::map<std::string, std::string> flags;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    std::istringstream words(l);
    std::string flag, next;
    if (l.empty() || l[0] != ' ' || !(words >> flag) || flag.rfind("--", 0) != 0) {
      continue;
    }
    // A comma means an alias follows: "--aa, -a" gives the flag "--aa" and no placeholder.
    if (flag.back() == ',') {
      flag.pop_back();
    }
    words >> next;
    // A capital first letter marks a placeholder, so the description of a flag without a value
    // must not start with one. The cast is needed because isupper is undefined for negative char
    // values.
    flags[flag] = !next.empty() && std::isupper(static_cast<unsigned char>(next[0])) ? next : "";
  }
  return flags;
}

TEST(LaunchOptionsTest, HelpListsFlagsTheParserTakesAndTheReadmeListsTheSameOnes) {
  const auto listed = FlagsListed(LaunchUsage());
  for (const char* flag : {"--headless", "--window", "--fullscreen", "--version", "--help", "--replay"}) {
    EXPECT_TRUE(listed.count(flag)) << flag;
  }
  const std::map<std::string, std::string> samples = {{"N", "3"}, {"WxH", "64x64"}, {"PACK:LEVEL", "1000:1"}};
  for (const auto& [flag, placeholder] : listed) {
    std::vector<const char*> args = {flag.c_str()};
    // Kept in a named string because args stores only its pointer until Parse returns.
    // Placeholders without a sample get "x".
    const std::string value = placeholder.empty() ? "" : samples.count(placeholder) ? samples.at(placeholder) : "x";
    if (!placeholder.empty()) {
      args.push_back(value.c_str());
    }
    const LaunchParse p = Parse(args);
    EXPECT_TRUE(p.options) << flag << ": " << p.error;
  }

  // The README's list under "## Running the game" names the same flags.
  std::ifstream in(std::string(UG_SOURCE_DIR) + "/README.md");
  const std::string readme((std::istreambuf_iterator<char>(in)), {});
  const size_t from = readme.find("## Running the game");
  // An unreadable README gives an empty string and stops here too.
  ASSERT_NE(from, std::string::npos);
  // The search starts past this heading. If no later one exists, the count becomes huge and substr
  // stops at the end of the text.
  const std::string section = readme.substr(from, readme.find("\n## ", from + 1) - from);
  std::set<std::string> inHelp, inReadme;
  for (const auto& f : listed) {
    inHelp.insert(f.first);
  }
  for (const auto& f : FlagsListed(section)) {
    inReadme.insert(f.first);
  }
  EXPECT_EQ(inReadme, inHelp);
}

}  // namespace
}  // namespace engine
