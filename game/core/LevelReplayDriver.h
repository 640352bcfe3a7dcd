#pragma once
// The one road of a player's actions into a level: every command (build, upgrade,
// boost, sell, move, next wave, speed, pause, dismiss, and the presses of the pause
// menu's, end screen's and reward screen's buttons) goes through the same calls the
// level's buttons make (the tower commands of LETowerRules, the runner's next-wave
// panel, LEManagerHUD's screens, the dialogue box), and only when those buttons
// would be there to press. While a driver lives, taps on
// the drawn buttons of those screens come through it too, so a recording keeps them. A recording keeps the commands
// that ran with their frame numbers; a playback runs them again at the same frames;
// a scripted player (LevelBot) issues its commands through it too.
//
// The driver's OnFrame belongs at the input stage of every frame (a frame loop input
// hook), before the frame's updates, where a touch would land.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/core/LevelReplay.h"

namespace engine {
class GameObject;
}

namespace ug {

class LEManager;
class LevelBot;
class LEManagerHUD;
class HUD_Dialog;
class HUD_DialogInfo;
class TowerPlacement;

class LevelReplayDriver {
 public:
  // Where the driver finds the runner of the level in play (null between levels):
  // what opened the level knows it.
  using RunnerSource = std::function<LEManager*()>;
  explicit LevelReplayDriver(RunnerSource runnerInPlay);
  ~LevelReplayDriver();

  // ---- frame ----
  // One frame's input: due playback commands, then the bot's turn. Frames count from 0
  // at the first call.
  void OnFrame();
  // The frame has ended (a frame loop's end-of-frame hook): commands from now on belong
  // to the next frame. Without it the count moves on at the next OnFrame, so a tap
  // handled later in the same input stage still counts as this frame's.
  void EndFrame();
  // The frame whose input is being handled; between frames, the next one (with
  // EndFrame; else the last one).
  int64_t Frame() const { return frame_; }

  // ---- commands ----
  // Runs the command now if a player could (the command's own frame is ignored; the
  // recording takes the current one). False with `why` set when it was refused.
  bool Execute(const LevelCommand& command, std::string* why = nullptr);
  // Whether Execute would run it now.
  bool CanExecute(const LevelCommand& command, std::string* why = nullptr) const;

  // ---- playback and recording ----
  void Play(std::vector<LevelCommand> commands);
  bool PlaybackFinished() const { return nextPlayback_ >= playback_.size(); }
  // Played commands that could not run at their frame (the run left the recording's road).
  int PlaybackRefusals() const { return playbackRefusals_; }
  const std::string& FirstRefusal() const { return firstRefusal_; }
  void SetRecording(bool on) { recording_ = on; }
  bool Recording() const { return recording_; }
  const std::vector<LevelCommand>& Recorded() const { return recorded_; }
  // Told of every command that ran (at its frame), recorded or not: the resume file.
  void SetCommandListener(std::function<void(const LevelCommand&)> listener) { listener_ = std::move(listener); }

  // How the last level was left by a press ("menu", "next", "retry", "restart", "quit"),
  // empty while none has been. The level that was left takes no more presses; the one
  // that replaces it (the next level, the level again) does.
  const std::string& Exit() const { return exit_; }

  // ---- scripted player ----
  void SetBot(LevelBot* bot) { bot_ = bot; }

  // ---- what a player sees ----
  // The level runner in play and set up, or null.
  LEManager* Runner() const;
  // A spot of a placement group that is shown in the level, or null.
  TowerPlacement* Spot(LevelSpotRef ref) const;
  // Number of placement groups and of spots in one (shown or not).
  int GroupCount() const;
  int SpotCount(int group) const;
  // The level's HUD (its screens' buttons), or null.
  LEManagerHUD* Hud() const;
  bool NextWaveOffered() const;
  // A dialogue box or info popup is up (a tap would go to it).
  bool DialogueShown() const;
  // ... and its text is fully shown, or its close button can be pressed.
  bool DialogueWaiting() const;

 private:
  bool Check(const LevelCommand& c, std::string* why) const;
  void ReadKeyboard();
  void FindDialogues(const LEManager& runner) const;
  bool Run(const LevelCommand& c);

  // The spot's group and index in the level in play ({-1, -1} when it is none of its spots).
  LevelSpotRef RefOf(const TowerPlacement* spot) const;
  bool RunTap(int command, const TowerPlacement* spot, int32_t towerId);

  RunnerSource runnerInPlay_;
  int64_t frame_ = 0;
  bool frameOpen_ = false;  // OnFrame ran and the frame has not ended
  std::function<void(const LevelCommand&)> listener_;
  std::vector<LevelCommand> playback_;
  size_t nextPlayback_ = 0;
  int playbackRefusals_ = 0;
  std::string firstRefusal_;
  bool recording_ = false;
  std::vector<LevelCommand> recorded_;
  LevelBot* bot_ = nullptr;
  std::string exit_;
  uint64_t leftRunner_ = 0;  // serial of the runner an exit button left (0: none)
  // The level's dialogue box and info popup, found once per runner: a restarted level
  // has new ones (and its runner may sit at the old one's address, hence the serial).
  mutable uint64_t dialogRunner_ = 0;
  mutable HUD_Dialog* dialog_ = nullptr;
  mutable HUD_DialogInfo* info_ = nullptr;
  mutable int64_t nextDialogLookup_ = 0;
  // Spots' placements by group and index (the bot asks for every spot every frame; a
  // look through an object's components is a type check each). An entry holds for the
  // object it was found on while no component was added or removed anywhere and the
  // object's own components are the ones it had: a new object at a freed one's
  // address starts with none.
  struct SpotEntry {
    const engine::GameObject* object = nullptr;
    uint64_t componentChanges = 0;
    uint32_t componentsVersion = 0;
    TowerPlacement* placement = nullptr;
  };
  static constexpr int SpotRoom = 16;  // groups and spots per group kept
  mutable std::array<SpotEntry, SpotRoom * SpotRoom> spots_{};
};

}  // namespace ug
