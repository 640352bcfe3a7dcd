#pragma once
// Keeping and taking up the level in play across a lost process.
//
// LevelResumeRecorder writes the data folder's resume file (LevelResumeLog.h) while a
// level runs: when a level scene opens (from the menu, the next level, a restart or a
// level run) a new file with its starting save; each command that runs through the
// command driver; every second of play a progress record; and a note before each save
// is written. Once the level has ended (its end save written) or been left, the file
// is removed. Commands cost one write() each; the disk is asked to keep the file
// (fdatasync) when it starts, on a pause and every ten seconds of play, so a power cut
// loses at most those seconds.
//
// At the next start FindLevelResume reads it: a file that is damaged, of another build,
// or whose save is no longer the one on the disk is removed with a log line. A level
// taken up is played again from its starting save with the same seed, commands (or
// scripted player) and frames, so it reaches the state it had to the bit.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/LevelResumeLog.h"

namespace ug {

class GDManager;
class LEManager;
class PDManager;

class LevelResumeRecorder {
 public:
  static constexpr const char* FileName = "resume.bin";
  static constexpr int64_t ProgressFrames = 60;
  static constexpr int64_t SyncFrames = 600;
  static std::filesystem::path FileIn(const std::filesystem::path& dataFolder);

  // `runnerInPlay` tells the runner of the level in play (null between levels).
  LevelResumeRecorder(std::filesystem::path file, std::function<const LEManager*()> runnerInPlay);
  ~LevelResumeRecorder();
  LevelResumeRecorder(const LevelResumeRecorder&) = delete;
  LevelResumeRecorder& operator=(const LevelResumeRecorder&) = delete;

  // A level is about to load: its file starts on the scene's first frame. `bot` names
  // the scripted player, empty for a person.
  void LevelLoading(const std::string& level, const std::string& bot);
  // The scripted player was chosen after the load (a level run sets it after opening).
  void PlayerChosen(const std::string& bot) {
    if (pending_) {
      pendingHeader_.replay.bot = bot;
    }
  }
  // The next level to load takes up this file (a resumed level): it is appended to,
  // and the commands and progress it holds are not written again.
  void ContinueWith(const LevelResumeState& state);
  // A frame's input stage, before its commands; `driverFrame` is the command driver's.
  void BeginFrame(int64_t driverFrame);
  // A command ran (its frame is the driver's).
  void CommandRan(const LevelCommand& command);
  // A save is about to be written.
  void SaveWriting(const std::vector<uint8_t>& file);

  bool Active() const { return writer_.IsOpen(); }
  // The level frame of the driver frame (frames since the level scene's first frame).
  int64_t LevelFrame(int64_t driverFrame) const { return driverFrame - startFrame_; }

 private:
  void Start(int64_t driverFrame);
  void Stop(const char* why);
  void MaybeKill(const std::string& point) const;
  void FlushFrameSeconds();

  std::filesystem::path file_;
  std::function<const LEManager*()> runnerInPlay_;
  LevelResumeWriter writer_;
  // The level loaded, waiting for its scene's first frame.
  bool pending_ = false;
  LevelResumeHeader pendingHeader_;
  // Taking up a file read before.
  std::optional<LevelResumeState> continuing_;
  size_t skipCommands_ = 0;
  int64_t skipProgressUpTo_ = -1;
  int64_t timedUpTo_ = 0;                // frames before this one have their seconds in the file
  std::vector<double> pendingSeconds_;   // from frame timedUpTo_ on
  const void* runner_ = nullptr;  // the level runner the file is for
  int64_t startFrame_ = 0;        // driver frame of the level scene's first frame
  int64_t lastProgress_ = 0;
  int64_t lastSync_ = 0;
  int64_t frame_ = 0;             // the level frame being handled
  std::string killAt_;            // UG_RESUME_KILL_AT: a test's SIGKILL point
};

// A resume file found at start that can be taken up.
struct LevelResumeOffer {
  LevelResumeState state;
  // The level had ended and its end was saved: nothing is left to go back into.
  bool levelOver = false;
  // The save file is still the one the level started from (else a save the level
  // itself wrote, such as an energy top-up).
  bool diskIsStart = true;
};

// The data folder's resume file if it can be taken up; nothing otherwise (none there,
// or one removed with a log line because it is damaged, of another build than
// `gameVersion`, or for another save than the folder's).
std::optional<LevelResumeOffer> FindLevelResume(const std::filesystem::path& dataFolder,
                                                const std::string& gameVersion);

// The player declined to go back: the level counts as quit from the pause menu where
// it stopped. The progress goes back to what it was as the level started (unless the
// level had saved since), the start's energy is given back when the energy menu is in
// use and it stopped within the free window after the first start, the quit is
// reported, the save written and the file removed.
void DeclineLevelResume(const LevelResumeOffer& offer, PDManager& pd, const GDManager* gd,
                        const std::filesystem::path& dataFolder);

// "1000:3" -> pack 1000, level 3; false when it is not of that form.
bool ParseLevelName(const std::string& text, int& pack, int& level);

}  // namespace ug
