#include "game/player/PDTypes.h"

namespace ug {

const char* NButtonName(NButton b) {
  switch (b) {
    case NButton::None: return "None";
    case NButton::StoryTL: return "StoryTL";
    case NButton::LevelList: return "LevelList";
    case NButton::Level: return "Level";
    case NButton::QuestTL: return "QuestTL";
    case NButton::QuestList: return "QuestList";
    case NButton::QuestLevelItem: return "QuestLevelItem";
    case NButton::ChallengeTL: return "ChallengeTL";
    case NButton::LanternTL: return "LanternTL";
    case NButton::Lantern: return "Lantern";
    case NButton::EmakiTL: return "EmakiTL";
    case NButton::EmakiCreatureTab: return "EmakiCreatureTab";
    case NButton::EmakiTowerTab: return "EmakiTowerTab";
    case NButton::EmakiCreature: return "EmakiCreature";
    case NButton::EmakiTower: return "EmakiTower";
    case NButton::StoreTL: return "StoreTL";
    case NButton::AchievementTL: return "AchievementTL";
    case NButton::AchievementRewardTab: return "AchievementRewardTab";
    case NButton::AchievementObjectiveTab: return "AchievementObjectiveTab";
    case NButton::AchievementAchievementTab: return "AchievementAchievementTab";
    case NButton::AchievementReward: return "AchievementReward";
    case NButton::AchievementObjective: return "AchievementObjective";
    case NButton::AchievementAchievement: return "AchievementAchievement";
  }
  return "Unknown";
}

const char* HasTypeName(HasType t) {
  switch (t) {
    case HasType::IsHidden: return "IsHidden";
    case HasType::IsLocked: return "IsLocked";
    case HasType::IsNew: return "IsNew";
  }
  return "Unknown";
}

}  // namespace ug
