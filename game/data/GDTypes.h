#pragma once
// Enumerations and fixed codes shared by the game-data records.
#include <cstdint>

namespace ug {

enum class ElementalType : int32_t { None = 0, Earth = 1, Fire = 2, Water = 3, Special = 4 };

enum class CreatureAbility : int32_t {
  None = 0,
  PhysicalDamage1 = 1,
  RandomSpeedBoost = 2,
  SpeedBoostOnSplash = 3,
  BounceNSpeedUpOnSplash = 4,
  JumpForwardOnSplash = 5,
  ChargeNDash = 6,
  eTaroV1 = 7,
  eTaroV2 = 8,
};

enum class LanternSpecialType : int32_t { None = 0, ManaRegen = 100, TowerPlus1 = 101, ManaBoost = 102 };

enum class LanternUpgradeType : int32_t { None = 0, Paper = 1, Gold = 2, Ads = 3 };

// Availability rule of a level pack.
enum class GDLPType : int32_t { Story = 0, AlwayOn = 1, TimeBased = 2, DayBased = 3, MonthBased = 4, DateBased = 5 };
inline const char* NrbfEnumName(GDLPType) { return "GDLPType"; }

enum class RewardCondition : int32_t {
  None = 0,
  Star1Plus = 1,
  Star2Plus = 2,
  Star3Plus = 3,
  ScoreNAbove = 4,
  RankNAbove = 5,
};

enum class RewardType : int32_t { None = 0, PaperGold = 1, Energy = 2, Lantern = 3 };

enum class LevelType : int32_t { None = 0, Story = 1, Quest = 2, Challenge = 3 };

// Ids of the level-1 towers; higher levels add the level minus one.
struct HardedBaseTowerCode {
  static constexpr int32_t Peashooter = 1000101;
  static constexpr int32_t Slow = 1000201;
  static constexpr int32_t Cannon = 1000301;
  static constexpr int32_t Poison = 1000401;
  static constexpr int32_t Chain = 1000501;
};

enum class DailyRewardType : int32_t { None = 0, Paper = 1, Gold = 2, EnergyLimit = 3, EnergyRecharge = 4, Lantern = 5 };

enum class ItemUnlockType : int32_t {
  None = 0,
  Tower = 1,
  Creature = 2,
  LanternSlot = 3,
  Lantern = 4,
  Level = 5,
  Menu = 6,
  ManaAdd = 7,
  Gold = 8,
  Paper = 9,
  TowerBoost = 10,
  LanternUpgrade = 11,
  ManaUpto = 12,
  UIWaveIndicator = 13,
  BuildTower = 14,
  EnergyUpgradeCode = 15,
  UITopBar = 16,
};

// Story pack id and the id ranges of quest and challenge packs.
struct LevelPackIds {
  static constexpr int32_t Story = 1000;
  static constexpr int32_t QuestFirst = 2000;
  static constexpr int32_t QuestLast = 2999;
  static constexpr int32_t ChallengeFirst = 3000;
  static constexpr int32_t ChallengeLast = 3999;
};

}  // namespace ug
