#pragma once
// One level played on a booted game, the way the headless executable, the level
// benchmark and the end-to-end tests play it: the level is made the active one and
// its scene loaded through the engine, a command driver sits at the frame loop's
// input stage (with a scripted player or a replay behind it, or nothing), and frames
// run until the level ends or a frame cap. Several levels may be played one after
// another on the same loop.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/core/LevelReplay.h"
#include "game/core/LevelReplayDriver.h"

namespace engine {
class FrameLoop;
}

namespace ug {

class GDManager;
class LELevelSession;
class LEManager;
class LevelBot;
class LevelResumeRecorder;
struct LevelResumeOffer;
struct GDLevelItem;

class LevelReplaySession {
 public:
  // Adds the driver's input hook to the loop; the session must outlive the loop's use.
  explicit LevelReplaySession(engine::FrameLoop& loop);
  ~LevelReplaySession();
  LevelReplaySession(const LevelReplaySession&) = delete;
  LevelReplaySession& operator=(const LevelReplaySession&) = delete;

  // "PACK:LEVEL" (for example "1000:1") in the catalogue, or null with `error` set.
  static const GDLevelItem* FindLevel(const std::string& text, const GDManager& gd, std::string* error);

  // Opens the level in the booted game with the seed text (empty: the script's own). A
  // level the save has not reached is unlocked first. Any previous level's driver, bot
  // and recording are dropped. False with `error` set when it cannot be opened.
  bool Open(const std::string& level, const std::string& seed, std::string* error);
  // Plays with the bot (null: none). Call after Open.
  void SetBot(std::unique_ptr<LevelBot> bot);

  // Keeps a resume file in `file` for every level this game opens from now on (this
  // session's and the menu's), written from the driver's commands.
  void KeepResumeFile(const std::filesystem::path& file);
  // Opens the level of a resume file again from its starting save, seed and first start,
  // with its scripted player or its commands; the file is taken up, not started anew.
  // Run(CatchUpFrames(offer)) then brings it to where it stopped.
  bool Resume(const LevelResumeOffer& offer, std::string* error);
  static int64_t CatchUpFrames(const LevelResumeOffer& offer);
  LevelReplayDriver& Driver() { return *driver_; }

  // Runs frames until the run has ended or `frameCap` frames of it have run, each of
  // the seconds played back (a recording of a run in a window), else 1/60 s.
  void Run(int64_t frameCap);
  void PlayFrameSeconds(std::vector<double> seconds) { playSeconds_ = std::move(seconds); }
  // Frames run since Open.
  int64_t Frames() const { return frames_; }
  // The run is over: the level was left by a button (end screen, pause menu), or it
  // has ended with nobody left to press one (no bot, the replay played out).
  bool Ended() const;
  // The level has been won or lost (its end screen may still be up).
  bool LevelEnded() const { return levelEnded_; }
  // The runner of the level in play; null once the level has been left.
  LEManager* Runner() const;

  // The one-line JSON outcome, with "trunkLost": the trunk health lost in each announced
  // wave (by wave number, 0 before the first announcement), only the waves that cost any.
  // It stands as it was on the frame the level ended (live before).
  std::string ResultJson() const;
  // The same losses as a map (wave number -> health lost).
  // The trunk lost per wave, in wave order (waves that cost nothing left out).
  const std::vector<std::pair<int, float>>& TrunkLossByWave() const { return trunkLossByWave_; }
  // StateHash of the level on the frame it ended (0 before).
  uint64_t EndStateHash() const { return endHash_; }
  // What was recorded: level, seed, bot name and the commands that ran.
  LevelReplay Recording() const;

  // A digest of the level's moving state: runner counters, trunk, mana, score, every
  // active creature's position and state, every spot's status and tower. The same
  // seed, save and commands give the same digest at the same frame.
  static uint64_t StateHash(const LEManager& runner);

 private:
  engine::FrameLoop& loop_;
  // The game's level session the level was opened with: it knows the runner in play.
  std::shared_ptr<const LELevelSession> levels_;
  std::unique_ptr<LevelReplayDriver> driver_;
  std::unique_ptr<LevelResumeRecorder> resume_;
  void AttachDriver();
  std::unique_ptr<LevelBot> bot_;
  std::string level_, seed_;
  std::vector<uint8_t> startSave_;  // the save as the level opened, for the recording
  int64_t frames_ = 0;
  std::vector<double> playSeconds_;
  // Each frame's real seconds since Open, by driver frame (for the recording).
  std::vector<double> frameSeconds_;
  // Room for this many waves with losses before the list grows.
  static constexpr size_t WaveRoom = 64;
  std::vector<std::pair<int, float>> trunkLossByWave_;
  float lastTrunkHP_ = -1;  // < 0: not yet seen
  void NoteTrunkLoss();
  bool levelEnded_ = false;
  std::string endJson_;
  uint64_t endHash_ = 0;
  void NoteLevelEnd();
  std::string LiveResultJson() const;
};

}  // namespace ug
