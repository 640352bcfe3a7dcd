#pragma once
// The resume file of the level in play: its starting point and the player's commands,
// appended as they happen, so that a level the process lost (killed in the background,
// a crash, a flat battery) can be rebuilt exactly by playing the commands again.
//
// The file is the line "ulasgrove-resume 1" followed by records, each framed as
//   u32 payload length (little-endian), u32 CRC-32 of the payload, payload
// and written with one write() call, so a killed process leaves whole records only.
// Payloads are text:
//   header  version V / disk-digest H / first-start T, then a replay head (level, seed,
//           bot, starting save; LevelReplay's text form without commands). Always first.
//   cmd F ...           a command at the level's frame F (LevelReplay's command syntax)
//   times F S...        the real seconds of frames F, F+1, ... (a run in a window)
//   at F WAVE TIME WALL the level reached frame F, showing wave WAVE after TIME seconds
//                       of play, at engine second WALL
//   saved H [end]       the save is being written with digest H (end: the level's end)
//
// Reading stops at the first record that is cut short or fails its check. When only
// that record's bytes (or zero bytes, as a file system leaves after a power cut) follow,
// it was the torn last record and is dropped; anything readable after it means the
// file is damaged and it is refused.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/core/LevelReplay.h"

namespace ug {

struct LevelResumeHeader {
  std::string gameVersion;     // the build that wrote it
  std::string diskSaveDigest;  // hex SHA-256 of the save file as the level opened ("" without one)
  int64_t firstStart = 0;      // engine seconds of the level's first start in this visit
  LevelReplay replay;          // level, seed, bot and the starting save; commands follow
};

struct LevelResumeProgress {
  int64_t frame = 0;   // frames since the level scene's first frame
  int32_t wave = 0;    // the wave number the game bar shows
  float playtime = 0;  // seconds of play
  int64_t wallTime = 0;
};

struct LevelResumeSaved {
  std::string digest;
  bool levelEnd = false;
};

// What a resume file holds.
struct LevelResumeState {
  LevelResumeHeader header;  // header.replay.commands: every command, in order
  LevelResumeProgress last;  // the latest point reached (a command's frame counts too)
  std::vector<LevelResumeSaved> saves;
  size_t validBytes = 0;     // the readable prefix
  bool tornTail = false;     // a cut-short last record was dropped
};

class LevelResumeWriter {
 public:
  LevelResumeWriter() = default;
  ~LevelResumeWriter();
  LevelResumeWriter(const LevelResumeWriter&) = delete;
  LevelResumeWriter& operator=(const LevelResumeWriter&) = delete;

  // A new file (replacing any) holding the header, flushed to the disk.
  bool Start(const std::filesystem::path& file, const LevelResumeHeader& header, std::string* error);
  // Appends to a file read before: anything after its readable prefix is cut off first.
  bool Continue(const std::filesystem::path& file, size_t validBytes, std::string* error);

  bool AppendCommand(const LevelCommand& command);
  bool AppendProgress(const LevelResumeProgress& progress);
  bool AppendSaved(const LevelResumeSaved& saved);
  // Nothing is written when every one is LevelReplay::DefaultFrameSeconds.
  bool AppendFrameSeconds(int64_t first, const std::vector<double>& seconds);
  // Asks the disk to keep what was written so far (a power cut loses nothing before
  // it); nothing to do when nothing was appended since.
  void Sync();
  // Closes and deletes the file.
  void Remove();
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::filesystem::path& File() const { return file_; }

 private:
  bool Append(const std::string& payload);
  int fd_ = -1;
  bool unsynced_ = false;  // appended since the last Sync
  std::filesystem::path file_;
};

// The framed record for a payload (for tests that build files by hand).
std::string LevelResumeRecord(const std::string& payload);
std::string LevelResumeHeaderPayload(const LevelResumeHeader& header);
inline constexpr const char* LevelResumeMagic = "ulasgrove-resume 1\n";

// Reads a resume file; nothing with `error` set when it is missing, damaged or unreadable.
std::optional<LevelResumeState> ReadLevelResumeLog(const std::filesystem::path& file, std::string* error);
std::optional<LevelResumeState> ParseLevelResumeLog(const std::string& bytes, std::string* error);

}  // namespace ug
