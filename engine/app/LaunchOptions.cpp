/*
 * Turns the command line into a LaunchOptions value, or into one message about the first argument
 * it can't accept. Each argument is split from an inline value, then matched against a chain of
 * names; switches go through flag and options with a value through take, and each refuses the
 * wrong form. Values gather in a local that moves into the result only after the last argument has
 * passed, so a caller never gets half-filled options.
 */
#include "engine/app/LaunchOptions.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace engine {
namespace {

// Reads a whole decimal number that must fill the text: "12x", " 12" and "+12" fail, and so does a
// number too large for int64_t. "-5" passes, so callers check the range. After "12x" fails, out
// already holds 12.
bool ParseInt(std::string_view s, int64_t& out) {
  if (s.empty()) {
    return false;
  }
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

bool ParseSize(std::string_view s, int& w, int& h) {
  // The first x splits the text: "540x960" gives 540 and 960, while "540x960x2" fails because
  // "960x2" is not a number.
  const size_t x = s.find_first_of("xX");
  if (x == std::string_view::npos) {
    return false;
  }
  int64_t a = 0, b = 0;
  if (!ParseInt(s.substr(0, x), a) || !ParseInt(s.substr(x + 1), b)) {
    return false;
  }
  // Checked as 64-bit values, so the casts below can't lose anything; w and h stay untouched when
  // either side is refused.
  if (a < 16 || b < 16 || a > 16384 || b > 16384) {
    return false;
  }
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

// Compares with the name as typed, dashes included but without a value: "--window" matches after
// both "--window 800x600" and "--window=800x600". "-h" and "--help" count as different names here.
bool LaunchOptions::Has(const std::string& flag) const {
  return std::find(given.begin(), given.end(), flag) != given.end();
}

// Written by hand apart from the parser, so a new flag needs a line here as well as a branch in
// ParseLaunchOptions.
const char* LaunchUsage() {
  return "usage: ulasgrove [flags]\n"
         "\n"
         "  --headless            no window; constant frame time, as fast as the CPU allows\n"
         "  --frames N            stop after N frames\n"
         "  --scene NAME          start in the named scene (default: the splash, then the menu)\n"
         "  --window WxH          window size (default: the size the window had last time)\n"
         "  --fullscreen          start in full screen (F11 switches; the choice is remembered)\n"
         "  --data-dir DIR        writable data folder (default $XDG_DATA_HOME/UlasGrove)\n"
         "  --package DIR         package folder (default: ../share/ulasgrove or ../package from the executable)\n"
         "  --level PACK:LEVEL    play one level (for example 1000:1)\n"
         "  --seed S              the level's random seed (default: the script's own)\n"
         "  --bot NAME            a scripted player: basic or idle (one level), or campaign (from the\n"
         "                        splash through the menu, one story level after another)\n"
         "  --levels N            how many levels the campaign bot plays (default 3)\n"
         "  --record FILE         write the run's player commands with their frame numbers\n"
         "  --replay FILE         play a recorded run again (the outcome is the same)\n"
         "  --resume              headless: go on with the level a lost run left in the data folder\n"
         "  --screenshot FILE     save frame N (--frames N, default 120) as a PNG and stop\n"
         "  --version             print the version and stop\n"
         "  --help, -h            print this list and stop\n";
}

// On an error, returns at once with options empty. An option given twice keeps its last value and
// is listed twice in given.
LaunchParse ParseLaunchOptions(int argc, const char* const* argv) {
  LaunchParse result;
  LaunchOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i] ? argv[i] : "";
    std::string value;
    bool inlineValue = false;
    // Only the first '=' splits, so "--scene=a=b" gives the value "a=b". An argument without two
    // leading dashes stays whole, so "-h=1" ends as an unknown option.
    if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    // Uses the text after '=', which may be empty, or else consumes the next argument by advancing
    // i. That argument is taken as it stands, so "--seed -5" gives the seed "-5".
    auto take = [&](std::string& out) -> bool {
      if (!inlineValue) {
        if (i + 1 >= argc) {
          result.error = arg + " needs a value";
          return false;
        }
        value = argv[++i];
      }
      out = value;
      return true;
    };
    // A flag without a value: sets `out`.
    auto flag = [&](bool& out) -> bool {
      if (inlineValue) {
        result.error = arg + " takes no value";
        return false;
      }
      out = true;
      return true;
    };

    std::string text;
    if (arg == "--headless") {
      if (!flag(o.headless)) {
        return result;
      }
    } else if (arg == "--help" || arg == "-h") {
      if (!flag(o.help)) {
        return result;
      }
    } else if (arg == "--version") {
      if (!flag(o.version)) {
        return result;
      }
    } else if (arg == "--fullscreen") {
      if (!flag(o.fullscreen)) {
        return result;
      }
    } else if (arg == "--frames") {
      if (!take(text)) {
        return result;
      }
      // Negative counts are refused because -1 marks the option as not given; 0 is accepted.
      if (!ParseInt(text, o.frames) || o.frames < 0) {
        result.error = "--frames needs a whole number of frames, not '" + text + "'";
        return result;
      }
    } else if (arg == "--window") {
      if (!take(text)) {
        return result;
      }
      if (!ParseSize(text, o.windowWidth, o.windowHeight)) {
        result.error = "--window needs WIDTHxHEIGHT (16..16384), not '" + text + "'";
        return result;
      }
    } else if (arg == "--scene") {
      if (!take(o.scene)) {
        return result;
      }
    } else if (arg == "--data-dir") {
      if (!take(o.dataDir)) {
        return result;
      }
    } else if (arg == "--package") {
      if (!take(o.package)) {
        return result;
      }
    } else if (arg == "--seed") {
      if (!take(o.seed)) {
        return result;
      }
    } else if (arg == "--level") {
      if (!take(o.level)) {
        return result;
      }
      // The text is kept in one piece; only the colon is checked here.
      if (o.level.find(':') == std::string::npos) {
        result.error = "--level needs PACK:LEVEL, not '" + o.level + "'";
        return result;
      }
    } else if (arg == "--bot") {
      if (!take(o.bot)) {
        return result;
      }
    } else if (arg == "--levels") {
      if (!take(text)) {
        return result;
      }
      if (!ParseInt(text, o.levels) || o.levels < 1) {
        result.error = "--levels needs a whole number of levels (1 or more), not '" + text + "'";
        return result;
      }
    } else if (arg == "--record") {
      if (!take(o.record)) {
        return result;
      }
    } else if (arg == "--replay") {
      if (!take(o.replay)) {
        return result;
      }
    } else if (arg == "--resume") {
      if (!flag(o.resume)) {
        return result;
      }
    } else if (arg == "--screenshot") {
      if (!take(o.screenshot)) {
        return result;
      }
    } else {
      result.error = "unknown option '" + arg + "'";
      return result;
    }
    o.given.push_back(arg);
  }
  result.options = std::move(o);
  return result;
}

}  // namespace engine
