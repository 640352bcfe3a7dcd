/*
 * Turns a recorded level run into line-based text and reads it back. One table of command syntaxes
 * drives both directions, so a command is written and parsed by the same row. Reading strips '#'
 * comments, splits each line into words, insists on the header first, then goes by the first word;
 * a line without a known keyword is taken as a command that starts with its frame. Checks that
 * need the whole text, such as the save against its digest, wait until the last line is read. The
 * first problem found ends the reading, reported with its line number.
 */
#include "game/core/LevelReplay.h"

#include <array>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "engine/codec/Base64.h"
#include "engine/codec/Digest.h"
#include "engine/core/FloatChars.h"
#include "engine/io/Files.h"
#include "game/hud/HUD_Buttons.h"

namespace ug {

namespace {

constexpr const char* Magic = "ulasgrove-replay";

// What follows a command's name, in fixed order: spot, tower id, on/off word, button. ParseCommand
// and FormatLevelCommand both walk the fields in this order and must keep doing so together, or
// written replays no longer read back.
struct CommandSyntax {
  LevelCommandType type;
  const char* name;
  bool hasSpot;
  bool hasTower;
  const char* onWord;   // the word for on = true, or null
  const char* offWord;  // the word for on = false
  bool hasButton = false;
};

constexpr std::array<CommandSyntax, 10> Syntaxes{{
    {LevelCommandType::Build, "build", true, true, nullptr, nullptr},
    {LevelCommandType::Upgrade, "upgrade", true, false, nullptr, nullptr},
    {LevelCommandType::Boost, "boost", true, false, nullptr, nullptr},
    {LevelCommandType::Sell, "sell", true, false, nullptr, nullptr},
    {LevelCommandType::Move, "move", true, false, nullptr, nullptr},
    {LevelCommandType::NextWave, "nextwave", false, false, nullptr, nullptr},
    {LevelCommandType::Speed, "speed", false, false, "fast", "normal"},
    {LevelCommandType::Pause, "pause", false, false, "on", "off"},
    {LevelCommandType::Dismiss, "dismiss", false, false, nullptr, nullptr},
    {LevelCommandType::Press, "press", false, false, nullptr, nullptr, true},
}};

// A type without a row gets the last one, so the returned reference is valid for every value, but
// such a command would be written under that row's name.
const CommandSyntax& SyntaxOf(LevelCommandType type) {
  for (const CommandSyntax& s : Syntaxes) {
    if (s.type == type) {
      return s;
    }
  }
  return Syntaxes.back();
}

const CommandSyntax* SyntaxByName(std::string_view name) {
  for (const CommandSyntax& s : Syntaxes) {
    if (name == s.name) {
      return &s;
    }
  }
  return nullptr;
}

// The whole text must be the number: "12x" stops before the end and fails, as does an empty word.
// Callers use `out` only after true.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) {
    return false;
  }
  const char* end = text.data() + text.size();
  auto [ptr, ec] = engine::FromChars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Splits at the first dot, so "3.12" is group 3, index 12. Negative parts are refused here because
// a negative group marks an unset spot elsewhere.
bool ParseSpot(std::string_view text, LevelSpotRef& out) {
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) {
    return false;
  }
  return ParseNumber(text.substr(0, dot), out.group) && ParseNumber(text.substr(dot + 1), out.index) &&
         out.group >= 0 && out.index >= 0;
}

// The words are views into `line` and last only as long as its text stays unchanged. A carriage
// return counts as a blank, so files with Windows line ends read the same.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
      ++i;
    }
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
      ++i;
    }
    // After trailing blanks the start is already at the line's end; without this test an empty
    // word would be added.
    if (i > start) {
      words.push_back(line.substr(start, i - start));
    }
  }
  return words;
}

// Returns false so that a bool parser can report and leave in one statement; FromText ignores the
// result and returns nullopt itself. A null `error` drops the message.
bool Fail(std::string* error, int lineNo, const std::string& what) {
  if (error) {
    *error = "line " + std::to_string(lineNo) + ": " + what;
  }
  return false;
}

// One command line: "FRAME NAME [SPOT] [TOWER|WORD]".
bool ParseCommand(const std::vector<std::string_view>& w, int lineNo, LevelCommand& c, std::string* error) {
  // w[0] exists because FromText skips lines without words. A misspelt keyword such as "sede" also
  // ends up here and is reported as a bad frame number.
  if (!ParseNumber(w[0], c.frame) || c.frame < 0) {
    return Fail(error, lineNo, "bad frame number");
  }
  if (w.size() < 2) {
    return Fail(error, lineNo, "a frame without a command");
  }
  const CommandSyntax* syntax = SyntaxByName(w[1]);
  if (!syntax) {
    return Fail(error, lineNo, "unknown command '" + std::string(w[1]) + "'");
  }
  c.type = syntax->type;
  // Index of the next unread word, moved on by each part the syntax has. For "120 build 0.3
  // 1000101" the spot is word 2, the tower word 3, and it ends at 4, the word count.
  size_t next = 2;
  if (syntax->hasSpot) {
    if (w.size() <= next || !ParseSpot(w[next], c.spot)) {
      return Fail(error, lineNo, std::string(syntax->name) + " wants a spot GROUP.INDEX");
    }
    ++next;
  }
  if (syntax->hasTower) {
    if (w.size() <= next || !ParseNumber(w[next], c.towerId) || c.towerId <= 0) {
      return Fail(error, lineNo, std::string(syntax->name) + " wants a tower id");
    }
    ++next;
  }
  if (syntax->onWord) {
    if (w.size() <= next || (w[next] != syntax->onWord && w[next] != syntax->offWord)) {
      return Fail(error, lineNo,
                  std::string(syntax->name) + " wants '" + syntax->onWord + "' or '" + syntax->offWord + "'");
    }
    c.on = w[next] == syntax->onWord;
    ++next;
  }
  if (syntax->hasButton) {
    if (w.size() <= next || !HUD_Buttons::IsKnown(std::string(w[next]))) {
      return Fail(error, lineNo, "press wants a button name (end.continue, reward.menu, ...)");
    }
    c.button = std::string(w[next]);
    ++next;
  }
  // Leftover words are an error, not ignored: "120 nextwave 5" fails on '5'.
  if (w.size() > next) {
    return Fail(error, lineNo, "unexpected '" + std::string(w[next]) + "'");
  }
  return true;
}

}  // namespace

const char* LevelCommandName(LevelCommandType type) {
  return SyntaxOf(type).name;
}

std::string FormatLevelCommand(const LevelCommand& c) {
  const CommandSyntax& syntax = SyntaxOf(c.type);
  std::string s = std::to_string(c.frame) + " " + syntax.name;
  if (syntax.hasSpot) {
    s += ' ';
    s += std::to_string(c.spot.group);
    s += '.';
    s += std::to_string(c.spot.index);
  }
  if (syntax.hasTower) {
    s += ' ';
    s += std::to_string(c.towerId);
  }
  if (syntax.onWord) {
    s += std::string(" ") + (c.on ? syntax.onWord : syntax.offWord);
  }
  if (syntax.hasButton) {
    s += " " + c.button;
  }
  return s;
}

std::string FormatFrameSeconds(int64_t first, const double* seconds, size_t count) {
  bool any = false;
  for (size_t i = 0; i < count; ++i) {
    // The comparison is exact on purpose: a skipped line is refilled by FromText with this same
    // constant, so even a tiny difference has to be written out.
    any = any || seconds[i] != LevelReplay::DefaultFrameSeconds;
  }
  if (!any) {
    return std::string();
  }
  std::string s = "times " + std::to_string(first);
  char buffer[32];
  for (size_t i = 0; i < count; ++i) {
    // Seventeen significant digits are enough for a double to read back as the same value; the
    // longest such number, with its blank and terminator, fits the 32 bytes.
    std::snprintf(buffer, sizeof buffer, " %.17g", seconds[i]);
    s += buffer;
  }
  return s;
}

std::string LevelReplay::StartSaveDigest() const {
  const auto digest = engine::Sha256(startSave);
  return engine::ToHex(digest);
}

// FromText takes exactly one word as the value of level, seed and bot and cuts lines at '#', so
// these fields must hold neither blanks nor '#'.
std::string LevelReplay::ToText() const {
  std::string s = std::string(Magic) + " " + std::to_string(FormatVersion) + "\n";
  s += "level " + level + "\n";
  if (!seed.empty()) {
    s += "seed " + seed + "\n";
  }
  if (!bot.empty()) {
    s += "bot " + bot + "\n";
  }
  if (!startSave.empty()) {
    s += "save-digest " + StartSaveDigest() + "\n";
    s += "save " + engine::Base64Encode(startSave) + "\n";
  }
  for (const LevelCommand& c : commands) {
    s += FormatLevelCommand(c) + "\n";
  }
  constexpr size_t PerLine = 30;
  // Seventy frames make lines starting at 0, 30 and 60, the last with ten values. A stretch of
  // default times gives no line, so default lines at the end are dropped and the list read back
  // can be shorter.
  for (size_t at = 0; at < frameSeconds.size(); at += PerLine) {
    const std::string line = FormatFrameSeconds(static_cast<int64_t>(at), frameSeconds.data() + at,
                                                std::min(PerLine, frameSeconds.size() - at));
    if (!line.empty()) {
      s += line + "\n";
    }
  }
  return s;
}

std::optional<LevelReplay> LevelReplay::FromText(const std::string& text, std::string* error) {
  LevelReplay replay;
  std::string digest;
  bool sawMagic = false;
  int lineNo = 0;
  std::istringstream in(text);
  std::string raw;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string_view line(raw);
    // A comment may follow data on the same line; neither Base64 nor hex digits contain '#', so
    // the save and its digest are not cut.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    const std::vector<std::string_view> w = Words(line);
    if (w.empty()) {
      continue;
    }
    if (!sawMagic) {
      int version = 0;
      if (w[0] != Magic || w.size() != 2 || !ParseNumber(w[1], version)) {
        Fail(error, lineNo, "not a replay file (it starts with 'ulasgrove-replay 2')");
        return std::nullopt;
      }
      if (version == 1) {
        Fail(error, lineNo,
             "replay format 1 does not carry the save the run started from, so it cannot be played the same; "
             "record it again");
        return std::nullopt;
      }
      if (version != FormatVersion) {
        Fail(error, lineNo, "replay format " + std::to_string(version) + " is not supported");
        return std::nullopt;
      }
      sawMagic = true;
      continue;
    }
    if (w[0] == "save" || w[0] == "save-digest") {
      if (w.size() != 2) {
        Fail(error, lineNo, std::string(w[0]) + " wants one value");
        return std::nullopt;
      }
      if (w[0] == "save-digest") {
        // Only kept for now: the comparison comes after the loop, so the digest may stand before
        // or after the save.
        digest = std::string(w[1]);
        continue;
      }
      std::optional<std::vector<uint8_t>> bytes = engine::Base64Decode(w[1]);
      // An empty save is refused too, so an empty startSave after the loop can only mean that
      // there was no save line.
      if (!bytes || bytes->empty()) {
        Fail(error, lineNo, "the save is not Base64");
        return std::nullopt;
      }
      replay.startSave = std::move(*bytes);
      continue;
    }
    if (w[0] == "times") {
      int64_t first = -1;
      // The size of the list is the next frame without a time. A line may start there or later,
      // but not overlap earlier ones.
      if (w.size() < 3 || !ParseNumber(w[1], first) || first < static_cast<int64_t>(replay.frameSeconds.size())) {
        Fail(error, lineNo, "times wants a frame after those already timed and its seconds");
        return std::nullopt;
      }
      // Checked before the resize, which makes room for all frames up to `first`, however few
      // seconds the line holds.
      if (first + static_cast<int64_t>(w.size() - 2) > MaxTimedFrames) {
        Fail(error, lineNo, "times goes past frame " + std::to_string(MaxTimedFrames));
        return std::nullopt;
      }
      // Fills the gap left by unwritten default lines: with 30 frames timed, "times 60 0.02" gives
      // frames 30 to 59 the default and frame 60 the 0.02.
      replay.frameSeconds.resize(static_cast<size_t>(first), DefaultFrameSeconds);
      for (size_t i = 2; i < w.size(); ++i) {
        double seconds = 0;
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // refused along with negative times.
        if (!ParseNumber(w[i], seconds) || !(seconds >= 0)) {
          Fail(error, lineNo, "bad frame seconds '" + std::string(w[i]) + "'");
          return std::nullopt;
        }
        replay.frameSeconds.push_back(seconds);
      }
      continue;
    }
    if (w[0] == "level" || w[0] == "seed" || w[0] == "bot") {
      if (w.size() != 2) {
        Fail(error, lineNo, std::string(w[0]) + " wants one value");
        return std::nullopt;
      }
      // A repeated line replaces the earlier value.
      std::string& field = w[0] == "level" ? replay.level : w[0] == "seed" ? replay.seed : replay.bot;
      field = std::string(w[1]);
      continue;
    }
    LevelCommand c;
    if (!ParseCommand(w, lineNo, c, error)) {
      return std::nullopt;
    }
    // Equal frames are allowed: several commands of one frame keep their order in the file.
    if (!replay.commands.empty() && c.frame < replay.commands.back().frame) {
      Fail(error, lineNo, "frame " + std::to_string(c.frame) + " comes before the previous command's");
      return std::nullopt;
    }
    replay.commands.push_back(c);
  }
  // Reached when the text held nothing but blank lines and comments, since any other first line
  // was judged as the header.
  if (!sawMagic) {
    Fail(error, lineNo, "empty file, not a replay");
    return std::nullopt;
  }
  if (replay.level.empty()) {
    Fail(error, lineNo, "the replay names no level");
    return std::nullopt;
  }
  if (replay.startSave.empty()) {
    Fail(error, lineNo, "the replay does not carry the save the run started from (no 'save' line)");
    return std::nullopt;
  }
  // The digest line is optional; when present it must match the hex text computed from the decoded
  // bytes.
  if (!digest.empty() && digest != replay.StartSaveDigest()) {
    Fail(error, lineNo, "the replay's save is damaged: its digest is " + replay.StartSaveDigest() + ", not " + digest);
    return std::nullopt;
  }
  return replay;
}

bool LevelReplay::Save(const std::filesystem::path& file, std::string* error) const {
  engine::AtomicWriteOptions options;
  options.keepBackup = false;
  if (engine::WriteTextFileAtomic(file, ToText(), options)) {
    return true;
  }
  if (error) {
    *error = "cannot write " + file.string();
  }
  return false;
}

std::optional<LevelReplay> LevelReplay::Load(const std::filesystem::path& file, std::string* error) {
  const std::optional<std::string> text = engine::ReadTextFile(file);
  if (!text) {
    if (error) {
      *error = "cannot read " + file.string();
    }
    return std::nullopt;
  }
  std::string why;
  std::optional<LevelReplay> replay = FromText(*text, &why);
  if (!replay && error) {
    *error = file.string() + ": " + why;
  }
  return replay;
}

}  // namespace ug
