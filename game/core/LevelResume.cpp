/*
 * Keeps a log of the level in play and, after a lost process, decides whether that log can bring
 * the level back or must be settled as a quit. LevelLoading gathers the header, the next
 * BeginFrame opens the log, and from then on commands, frame seconds, progress and save digests
 * are appended until the level completes or its runner is no longer in play. At the next start
 * FindLevelResume matches the log to the save on disk by digest. The caller then either passes the
 * state to ContinueWith before the level's first frame, or calls DeclineLevelResume.
 */
#include "game/core/LevelResume.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/codec/Digest.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/platform/AppVersion.h"
#include "engine/scene/World.h"
#include "game/data/GDManager.h"
#include "game/level/LEManager.h"
#include "game/level/LEManagerList.h"
#include "game/player/LevelStatusInfo.h"
#include "game/player/PDClock.h"
#include "game/player/PDManager.h"
#include "game/services/GameEngineAnalytic.h"

namespace ug {

namespace {

std::string DigestOf(const std::vector<uint8_t>& bytes) {
  return engine::ToHex(engine::Sha256(bytes));
}

// The hex digest of the folder's save file, empty when it has none.
std::string DiskSaveDigest(const std::filesystem::path& saveFile) {
  const std::optional<std::vector<uint8_t>> bytes = engine::ReadFile(saveFile);
  return bytes ? DigestOf(*bytes) : std::string();
}

void Discard(const std::filesystem::path& file, const std::string& why) {
  engine::LogWarning("Resume file " + file.string() + " discarded: " + why);
  // Taking an error code keeps a failed removal from throwing during startup.
  std::error_code ec;
  std::filesystem::remove(file, ec);
}

}  // namespace

// The trailing %c converts only when something follows the level number, so "1000:3" gives 2,
// "1000:3x" gives 3 and "1000" gives 1. On false the outputs may already be partly written, as
// pack is for "1000".
bool ParseLevelName(const std::string& text, int& pack, int& level) {
  char tail = 0;
  return std::sscanf(text.c_str(), "%d:%d%c", &pack, &level, &tail) == 2;
}

// ---------------------------------------------------------------- recorder

std::filesystem::path LevelResumeRecorder::FileIn(const std::filesystem::path& dataFolder) {
  return dataFolder / FileName;
}

LevelResumeRecorder::LevelResumeRecorder(std::filesystem::path file,
                                         std::function<const LEManager*()> runnerInPlay)
    : file_(std::move(file)), runnerInPlay_(std::move(runnerInPlay)) {
  if (const char* kill = std::getenv("UG_RESUME_KILL_AT")) {
    killAt_ = kill;
  }
  // The hook is a single static slot and its lambda holds this, so the destructor has to clear it.
  PDManager::beforeWrite = [this](const std::vector<uint8_t>& bytes) { SaveWriting(bytes); };
}

LevelResumeRecorder::~LevelResumeRecorder() {
  PDManager::beforeWrite = nullptr;
  // A level still in play when the program closes normally stays resumable.
  writer_.Close();
}

// The points are "frame:N", "save" and "end"; with the variable unset killAt_ stays empty and
// nothing happens. SIGKILL runs no destructors, so the log is left as a lost process would leave
// it.
void LevelResumeRecorder::MaybeKill(const std::string& point) const {
  if (!killAt_.empty() && killAt_ == point) {
    ::kill(::getpid(), SIGKILL);
  }
}

void LevelResumeRecorder::LevelLoading(const std::string& level, const std::string& bot) {
  PDManager* pd = PDManager::instance;
  if (!pd) {
    return;
  }
  pendingHeader_ = LevelResumeHeader{};
  pendingHeader_.gameVersion = engine::AppBuildVersion();
  // This digest is of the file on disk, while startSave below comes from the manager. The digest
  // recognises the disk save at the next start; startSave is what the level is played again from.
  pendingHeader_.diskSaveDigest = DiskSaveDigest(pd->saveFile);
  pendingHeader_.firstStart = pd->GetData().GetActiveLevel().firstGameTime;
  pendingHeader_.replay.level = level;
  pendingHeader_.replay.bot = bot;
  pendingHeader_.replay.startSave = pd->SaveBytes();
  pending_ = true;
}

void LevelResumeRecorder::ContinueWith(const LevelResumeState& state) {
  continuing_ = state;
}

void LevelResumeRecorder::Start(int64_t driverFrame) {
  // Cleared before anything can fail, so a missing runner or an unwritable file is not tried again
  // on every frame.
  pending_ = false;
  const LEManager* runner = runnerInPlay_ ? runnerInPlay_() : nullptr;
  if (!runner) {
    return;
  }
  // The seed is read here because it belongs to the runner, which is looked up only once the scene
  // has its first frame.
  pendingHeader_.replay.seed = runner->SeedOverride();
  std::string error;
  bool ok = false;
  skipCommands_ = 0;
  skipProgressUpTo_ = -1;
  pendingSeconds_.clear();
  timedUpTo_ = 0;
  if (continuing_) {
    ok = writer_.Continue(file_, continuing_->validBytes, &error);
    skipCommands_ = continuing_->header.replay.commands.size();
    // If the last progress record is at frame 180, those for 60, 120 and 180 are skipped and 240
    // is the first one written. Likewise, with 120 frame seconds held, frame 120 is the first to
    // be timed again.
    skipProgressUpTo_ = continuing_->last.frame;
    timedUpTo_ = static_cast<int64_t>(continuing_->header.replay.frameSeconds.size());
  } else {
    ok = writer_.Start(file_, pendingHeader_, &error);
  }
  if (!ok) {
    engine::LogWarning("Resume file: " + error + "; this level cannot be resumed if the game is lost");
    continuing_.reset();
    return;
  }
  runner_ = runner;
  // Level frames count from here: if the scene's first frame is driver frame 900, driver frame 960
  // is level frame 60.
  startFrame_ = driverFrame;
  lastProgress_ = 0;
  lastSync_ = 0;
  frame_ = 0;
}

void LevelResumeRecorder::Stop(const char* why) {
  engine::LogInfo(std::string("Resume file removed: the level ") + why);
  writer_.Remove();
  runner_ = nullptr;
  continuing_.reset();
}

void LevelResumeRecorder::BeginFrame(int64_t driverFrame) {
  // Must come before the runner comparison below, or a newly loaded level would be taken for the
  // old one having been left.
  if (pending_) {
    Start(driverFrame);
  }
  if (!writer_.IsOpen()) {
    return;
  }
  const LEManager* runner = runnerInPlay_ ? runnerInPlay_() : nullptr;
  // runner_ is only compared, never dereferenced, so it may outlive its runner. A null runner
  // differs too and ends the log.
  if (runner != runner_) {
    Stop("was left");
    return;
  }
  if (runner->IsLevelCompleted()) {
    // The level's end has been saved in the frame before.
    MaybeKill("end");
    Stop("has ended");
    return;
  }
  frame_ = LevelFrame(driverFrame);
  // This frame's seconds go into the file before any record of this frame.
  if (frame_ >= timedUpTo_ && frame_ < LevelReplay::MaxTimedFrames) {
    const engine::World* world = engine::World::Current();
    pendingSeconds_.push_back(world ? world->clock().frameSeconds() : LevelReplay::DefaultFrameSeconds);
    if (pendingSeconds_.size() >= static_cast<size_t>(ProgressFrames)) {
      FlushFrameSeconds();
    }
  }
  if (frame_ - lastProgress_ >= ProgressFrames) {
    lastProgress_ = frame_;
    if (frame_ > skipProgressUpTo_) {
      FlushFrameSeconds();
      LevelResumeProgress p;
      p.frame = frame_;
      p.wave = runner->List().GetWaveStarted();
      p.playtime = runner->LevelPlaytime();
      p.wallTime = PDClock::Now();
      writer_.AppendProgress(p);
    }
  }
  if (frame_ - lastSync_ >= SyncFrames) {
    lastSync_ = frame_;
    writer_.Sync();
  }
  MaybeKill("frame:" + std::to_string(frame_));
}

void LevelResumeRecorder::FlushFrameSeconds() {
  if (pendingSeconds_.empty()) {
    return;
  }
  // The batch is stored with its first frame number: from timedUpTo_ 61 with 60 values it covers
  // frames 61 to 120, and the next batch starts at 121.
  writer_.AppendFrameSeconds(timedUpTo_, pendingSeconds_);
  timedUpTo_ += static_cast<int64_t>(pendingSeconds_.size());
  pendingSeconds_.clear();
}

void LevelResumeRecorder::CommandRan(const LevelCommand& command) {
  if (!writer_.IsOpen()) {
    return;
  }
  LevelCommand c = command;
  c.frame = LevelFrame(command.frame);
  if (skipCommands_ > 0) {
    // Played again while catching up: the file holds it already.
    const std::vector<LevelCommand>& held = continuing_->header.replay.commands;
    // Counts from the back: with 5 commands held, skipCommands_ 5 picks index 0 and 2 picks index
    // 3. A mismatch is only logged, and the count still goes down, so later commands stay lined
    // up.
    const LevelCommand& expected = held[held.size() - skipCommands_];
    if (!(expected == c)) {
      engine::LogWarning("Resume: the level left its recorded road: " + FormatLevelCommand(c) + " ran where " +
                         FormatLevelCommand(expected) + " was recorded");
    }
    --skipCommands_;
    return;
  }
  FlushFrameSeconds();
  writer_.AppendCommand(c);
  if (c.type == LevelCommandType::Pause && c.on) {
    // A paused game is the one a phone is most likely to lose.
    writer_.Sync();
  }
}

void LevelResumeRecorder::SaveWriting(const std::vector<uint8_t>& file) {
  if (!writer_.IsOpen()) {
    return;
  }
  const LEManager* runner = runnerInPlay_ ? runnerInPlay_() : nullptr;
  // The note also records whether the level was complete, which FindLevelResume later turns into
  // levelOver.
  writer_.AppendSaved({DigestOf(file), runner && runner->IsLevelCompleted()});
  // The note must be on the disk before the save it names.
  writer_.Sync();
  MaybeKill("save");
}

// ---------------------------------------------------------------- at start

std::optional<LevelResumeOffer> FindLevelResume(const std::filesystem::path& dataFolder,
                                                const std::string& gameVersion) {
  const std::filesystem::path file = LevelResumeRecorder::FileIn(dataFolder);
  std::error_code ec;
  std::filesystem::remove(file.string() + ".tmp", ec);
  if (!engine::Exists(file)) {
    return std::nullopt;
  }
  std::string error;
  std::optional<LevelResumeState> state = ReadLevelResumeLog(file, &error);
  if (!state) {
    Discard(file, error);
    return std::nullopt;
  }
  if (state->header.gameVersion != gameVersion) {
    Discard(file, "it was written by build " + state->header.gameVersion + ", this is " + gameVersion);
    return std::nullopt;
  }
  if (state->tornTail) {
    engine::LogInfo("Resume file: its torn last record was dropped");
  }
  LevelResumeOffer offer;
  const std::string disk = DiskSaveDigest(dataFolder / "pddata.bin");
  if (disk != state->header.diskSaveDigest) {
    const LevelResumeSaved* known = nullptr;
    // The loop runs to the end on purpose of the result: when several notes share a digest, the
    // latest one decides levelEnd.
    for (const LevelResumeSaved& s : state->saves) {
      if (s.digest == disk) {
        known = &s;
      }
    }
    if (!known) {
      Discard(file, "the save has changed since the level started");
      return std::nullopt;
    }
    offer.diskIsStart = false;
    offer.levelOver = known->levelEnd;
  }
  // Moved last, since known points into the state's saves.
  offer.state = std::move(*state);
  return offer;
}

void DeclineLevelResume(const LevelResumeOffer& offer, PDManager& pd, const GDManager* gd,
                        const std::filesystem::path& dataFolder) {
  const std::filesystem::path file = LevelResumeRecorder::FileIn(dataFolder);
  std::error_code ec;
  if (offer.levelOver) {
    std::filesystem::remove(file, ec);
    return;
  }
  const LevelResumeState& s = offer.state;
  // The starting save is loaded only while the disk still holds it; after a save made during the
  // level, going back would undo that progress.
  if (offer.diskIsStart && !pd.LoadBytes(s.header.replay.startSave)) {
    engine::LogWarning("Resume: the level's starting save does not read; the save on the disk is kept");
  }
  int pack = 0, level = 0;
  ParseLevelName(s.header.replay.level, pack, level);
  PDPack& data = pd.GetData();
  // The later of the two times, so the elapsed time is never negative: a last record older than
  // the first start counts as zero seconds played and falls inside the free window.
  const int64_t stopped = std::max(s.last.wallTime, s.header.firstStart);
  if (data.IsMenuVisible(MenuVisibilityType::Energy) &&
      stopped - s.header.firstStart < LevelStatusInfo::EnergyFreeThresholdSeconds) {
    const GDLevelItem* item = gd ? gd->GetLevelById(pack, level) : nullptr;
    data.Energy.Topup(static_cast<float>(item ? item->EnergyRequired : LevelStatusInfo::DefaultEnergyRequired));
  }
  GameEngineAnalytic::Quit(pack, level);
  if (!pd.Save()) {
    engine::LogError("Resume: the save could not be written after leaving the level");
  }
  std::filesystem::remove(file, ec);
  engine::LogInfo("Resume: level " + s.header.replay.level + " left as a quit");
}

}  // namespace ug
