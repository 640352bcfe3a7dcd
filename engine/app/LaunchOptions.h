#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LaunchOptions {
  bool headless = false;
  int64_t frames = -1;  // -1: not given
  std::string scene;
  int windowWidth = 540;
  int windowHeight = 960;
  std::string dataDir;
  std::string package;
  std::string seed;
  std::string level;  // PACK:LEVEL
  std::string bot;
  int64_t levels = -1;  // --levels N: how many levels a campaign run plays
  std::string record;
  std::string replay;
  bool resume = false;  // take up the level the data folder's resume file holds
  std::string screenshot;
  bool help = false;
  bool version = false;
  bool fullscreen = false;  // start in full screen for this run
  // Flags that were given (in order), for reporting the ones not served yet.
  std::vector<std::string> given;

  bool Has(const std::string& flag) const;
};

struct LaunchParse {
  std::optional<LaunchOptions> options;  // empty on an error
  std::string error;
};

// Parses argv[1..]. Accepts "--flag value" and "--flag=value".
LaunchParse ParseLaunchOptions(int argc, const char* const* argv);
// Every flag with what it does (the --help text).
const char* LaunchUsage();

}  // namespace engine
