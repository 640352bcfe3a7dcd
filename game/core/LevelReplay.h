#pragma once
// A player's actions in one level as commands at frame numbers, and the small text
// file that keeps them with the save the run started from. A replay of the same
// level, seed, content and starting save with the same commands plays the same game.
//
// The file, one item a line, '#' starts a comment:
//   ulasgrove-replay 2
//   level 1000:1
//   seed 1
//   bot basic                  (optional: who played)
//   save-digest 3fa2...        SHA-256 of the starting save, in hex
//   save AAEAAAD/////...       the starting save file (pddata.bin), Base64
//   120 build 0.3 1000101      frame, command, spot "group.index", tower id
//   300 upgrade 0.3
//   310 boost 0.3
//   400 sell 0.3
//   450 move 0.2
//   600 nextwave
//   700 speed fast             (or normal)
//   800 pause on               (or off)
//   900 dismiss
//   950 press end.continue     a button of the level's screens by name (HUD_Buttons.h)
//   times 960 0.0166 0.0171 ...  the real seconds of frames 960, 961, ... of a run in a
//                              window (frames not listed took 1/60 s, as headless)
// Frames count from the first frame of the level scene (0) and never go down.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ug {

enum class LevelCommandType : int32_t {
  Build,
  Upgrade,
  Boost,
  Sell,
  Move,
  NextWave,
  Speed,
  Pause,
  Dismiss,
  Press,
};

// A placement spot by its group (the script's placement group id) and its index in the group.
struct LevelSpotRef {
  int32_t group = -1;
  int32_t index = -1;
  bool operator==(const LevelSpotRef&) const = default;
};

struct LevelCommand {
  int64_t frame = 0;
  LevelCommandType type = LevelCommandType::NextWave;
  LevelSpotRef spot;    // Build, Upgrade, Boost, Sell, Move
  int32_t towerId = 0;  // Build
  bool on = false;      // Speed: fast; Pause: paused
  std::string button;   // Press: the button's name

  bool operator==(const LevelCommand&) const = default;

  static LevelCommand At(int64_t frame, LevelCommandType type, LevelSpotRef spot = {}, int32_t towerId = 0,
                         bool on = false) {
    return LevelCommand{frame, type, spot, towerId, on, {}};
  }
  static LevelCommand Pressing(int64_t frame, std::string button) {
    return LevelCommand{frame, LevelCommandType::Press, {}, 0, false, std::move(button)};
  }
};

const char* LevelCommandName(LevelCommandType type);
// "times 960 0.016 ..." for the frame seconds from `first` on (shortest exact text);
// empty when all are DefaultFrameSeconds.
std::string FormatFrameSeconds(int64_t first, const double* seconds, size_t count);
// "120 build 0.3 1000101"
std::string FormatLevelCommand(const LevelCommand& c);

struct LevelReplay {
  static constexpr int FormatVersion = 2;

  std::string level;  // "PACK:LEVEL"
  std::string seed;   // the seed text given to the run; empty: the script's own
  std::string bot;    // the scripted player that made it, empty for a person
  std::vector<LevelCommand> commands;
  std::vector<uint8_t> startSave;  // the save file's bytes when the level opened
  // Seconds of each frame from 0 (a run in a window); later frames take DefaultFrameSeconds.
  std::vector<double> frameSeconds;
  static constexpr double DefaultFrameSeconds = 1.0 / 60.0;
  // Frames a recording times at most (four hours at 60 frames a second): a file that
  // times later frames is refused rather than allowed to ask for any amount of memory.
  static constexpr int64_t MaxTimedFrames = 4 * 3600 * 60;
  double FrameSeconds(int64_t frame) const {
    return frame >= 0 && static_cast<size_t>(frame) < frameSeconds.size() ? frameSeconds[static_cast<size_t>(frame)]
                                                                          : DefaultFrameSeconds;
  }

  // Lower-case hex SHA-256 of startSave.
  std::string StartSaveDigest() const;

  bool operator==(const LevelReplay&) const = default;

  std::string ToText() const;
  // Reads the text form; on a fault returns nothing and sets `error` ("line 7: ...").
  // A replay without its starting save (format 1, or no save line) is refused.
  static std::optional<LevelReplay> FromText(const std::string& text, std::string* error);

  bool Save(const std::filesystem::path& file, std::string* error) const;
  static std::optional<LevelReplay> Load(const std::filesystem::path& file, std::string* error);
};

}  // namespace ug
