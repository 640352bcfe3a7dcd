#pragma once
// Enumerations of player data: menu visibility flags, badge query kinds and the menu
// buttons that ask for badges.
#include <cstdint>

namespace ug {

enum class MenuVisibilityType : int32_t {
  None = 0,
  PaperAndGold = 1,
  Energy = 2,
  Emaki = 3,
  Store = 4,
  Lantern = 5,
  Achievement = 6,
  notUsed1 = 7,
  notUsed2 = 8,
  notUsed3 = 9,
  notUsed4 = 10,
  notUsed5 = 11,
  Last = 12,  // the number of flags
};

enum class HasType : int32_t { IsHidden = 0, IsLocked = 1, IsNew = 2 };

// The kind of a menu button; also the key of the player's badge queries.
enum class NButton : int32_t {
  None = 0,
  StoryTL = 1,
  LevelList = 2,
  Level = 3,
  QuestTL = 4,
  QuestList = 5,
  QuestLevelItem = 6,
  ChallengeTL = 7,
  LanternTL = 8,
  Lantern = 9,
  EmakiTL = 10,
  EmakiCreatureTab = 11,
  EmakiTowerTab = 12,
  EmakiCreature = 13,
  EmakiTower = 14,
  StoreTL = 15,
  AchievementTL = 22,
  AchievementRewardTab = 23,
  AchievementObjectiveTab = 24,
  AchievementAchievementTab = 25,
  AchievementReward = 26,
  AchievementObjective = 27,
  AchievementAchievement = 28,
};

const char* NButtonName(NButton b);
const char* HasTypeName(HasType t);

}  // namespace ug
