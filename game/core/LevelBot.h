#pragma once
// Scripted players: each frame a bot looks at the level as a player would (the shown
// spots, the tower menu's offers and prices, the next-wave button, the dialogue box)
// and acts through the command driver, so its game can be recorded and replayed.
//
//   basic  builds on the spots the script reveals, best view of the creature paths
//          first; upgrades, then boosts with spare mana; sends the avatar to the spot
//          among the towers; presses next wave once its mana is spent or the trunk is
//          clear; dismisses each dialogue once its text is shown.
//   idle   builds nothing: dismisses dialogues and presses next wave (a level's
//          creatures at full strength, for benchmarks and losing runs).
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
  virtual ~LevelBot() = default;
  virtual const char* Name() const = 0;
  // One frame's turn.
  virtual void Think(LevelReplayDriver& driver) = 0;

  // The bot of that name, or null.
  static std::unique_ptr<LevelBot> Create(std::string_view name);
  // "basic, idle"
  static std::string NameList();
};

// The sensible player (see above).
class LevelBotBasic : public LevelBot {
 public:
  // Dialogue lines and wave buttons are pressed after this many frames of being shown,
  // as a person would take a moment.
  static constexpr int ReactionFrames = 30;
  // The bot only boosts while it keeps this much mana back for builds and upgrades.
  static constexpr float BoostReserve = 60;

  const char* Name() const override { return "basic"; }
  void Think(LevelReplayDriver& driver) override;

 private:
  struct SpotInfo {
    LevelSpotRef ref;
    float coverage = -1;  // path length within a tower's range; < 0 until first seen
  };
  void Survey(LevelReplayDriver& driver);
  float Coverage(LevelReplayDriver& driver, const TowerPlacement& spot) const;
  bool TryBuild(LevelReplayDriver& driver);
  bool TryUpgradeOrBoost(LevelReplayDriver& driver, bool boost);
  bool TryMoveAvatar(LevelReplayDriver& driver);
  bool CreaturesOnTrunk(LevelReplayDriver& driver) const;

  std::vector<SpotInfo> spots_;  // shown spots, best coverage first
  int knownSpotCount_ = -1;
  int dialogueFrames_ = 0;
  int nextWaveFrames_ = 0;
  int builds_ = 0;
  LevelSpotRef avatarSpot_;
};

class LevelBotIdle : public LevelBot {
 public:
  const char* Name() const override { return "idle"; }
  void Think(LevelReplayDriver& driver) override;

 private:
  int dialogueFrames_ = 0;
  int nextWaveFrames_ = 0;
};

}  // namespace ug
