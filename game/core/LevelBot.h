#pragma once
// Scripted players: a few times a second a bot looks at the level as a player would (the shown
// spots, the tower menu's offers and prices, the next-wave button, the dialogue box)
// and acts through the command driver, so its game can be recorded and replayed.
//
//   basic  builds on the spots the script reveals, best view of the creature paths
//          first; upgrades, then boosts with spare mana; sends the avatar to the spot
//          among the towers; presses next wave once its mana is spent or the trunk is
//          clear; dismisses each dialogue once its text is shown.
//   idle   builds nothing: dismisses dialogues and presses next wave (a level's
//          creatures at full strength, for benchmarks and losing runs).
// Once the level has ended both take the end screen's way to the main menu: after a
// win through the reward screen (every item tapped away, no video), after a loss
// straight back.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/LevelReplay.h"

namespace ug {

class LevelReplayDriver;
class TowerPlacement;

class LevelBot {
 public:
  // Bots look at the level every this many frames (a tenth of a second), not every
  // frame: a player's taps come no faster, and the look is not free.
  static constexpr int ThinkFrames = 6;
  // Dialogue lines and the next-wave button are pressed once shown this many frames,
  // as a person would take a moment.
  static constexpr int ReactionFrames = 30;

  virtual ~LevelBot() = default;
  virtual const char* Name() const = 0;
  // One frame's turn.
  virtual void Think(LevelReplayDriver& driver) = 0;

  // The bot of that name, or null.
  static std::unique_ptr<LevelBot> Create(std::string_view name);
  // "basic, idle"
  static std::string NameList();

 protected:
  // The level has been won or lost.
  static bool LevelOver(LevelReplayDriver& driver);
};

// Dismissing dialogues and pressing next wave, after the reaction time.
struct LevelBotButtons {
  int64_t dialogueSince = -1;  // frame the waiting dialogue was first seen, -1: none
  int64_t nextWaveSince = -1;
  int64_t endButtonSince = -1;
  // True when it pressed something; the next-wave button only when readyForWave.
  bool Press(LevelReplayDriver& driver, bool readyForWave);
  // After the level's end: the end and reward screens' buttons towards the main menu.
  bool PressEndScreen(LevelReplayDriver& driver);
};

// The sensible player (see above).
class LevelBotBasic : public LevelBot {
 public:
  // The bot only boosts while it keeps this much mana back for builds and upgrades.
  static constexpr float BoostReserve = 60;
  // Room made when the bot is made (before the level's first frame) for the spots it
  // surveys: a level with more grows the list once.
  static constexpr size_t SpotRoom = 64;

  LevelBotBasic() { spots_.reserve(SpotRoom); }
  const char* Name() const override { return "basic"; }
  void Think(LevelReplayDriver& driver) override;

 private:
  struct SpotInfo {
    LevelSpotRef ref;
    float coverage = -1;  // path length within a tower's range; < 0 until first seen
  };
  static constexpr int MaxWeighedPaths = 8;
  void Survey(LevelReplayDriver& driver);
  void WeighPaths(LevelReplayDriver& driver);
  float Coverage(LevelReplayDriver& driver, const TowerPlacement& spot) const;
  // Builds the next tower of the build order on the best empty spot; `saving` is set
  // when that tower is offered but not yet affordable.
  bool TryBuild(LevelReplayDriver& driver, bool& saving);
  bool TryUpgradeOrBoost(LevelReplayDriver& driver, bool boost);
  bool TryMoveAvatar(LevelReplayDriver& driver);
  bool CreaturesOnTrunk(LevelReplayDriver& driver) const;

  std::vector<SpotInfo> spots_;  // shown spots, best coverage first
  int knownSpotCount_ = -1;
  int knownPathCount_ = -1;
  std::array<float, MaxWeighedPaths> pathWeight_{};  // by path id, from the script's waves
  LevelBotButtons buttons_;
  int builds_ = 0;
  LevelSpotRef avatarSpot_;
};

class LevelBotIdle : public LevelBot {
 public:
  const char* Name() const override { return "idle"; }
  void Think(LevelReplayDriver& driver) override;

 private:
  LevelBotButtons buttons_;
};

}  // namespace ug
