#pragma once
// The menu's pane path, kept by the engine across scene changes so a return from a level
// lands on the pane it left; also remembers the level chosen for play.
#include <array>
#include <cstddef>
#include <cstdint>

namespace ug {

struct GDLevelItem;

enum class MenuPane : int32_t {
  None = 0, MainMenuPane = 1, SettingPane = 2, CreditPane = 3, StoryLevelPane = 4, QuestListPane = 5,
  QuestLevelPane = 6, ChallengeListPane = 7, ChallengeLevelPane = 8, LanternPane = 9, EmakiPane = 10,
  StorePane = 11, AchievementPane = 12, LanguagePane = 13, AdsPane = 14, LevelInfoPopup = 15,
  LanternInfoPopup = 16, LanternRepairPopup = 17, LanternUpgradePopup = 18, TowerInfoPopup = 19,
  CreatureInfoPopup = 20, ConfirmationPopup = 21, DailyRewardPopup = 22
};

struct MenuPaneInfo {
  MenuPane pane = MenuPane::None;
  int32_t levelPackId = -1;
  bool operator==(const MenuPaneInfo&) const = default;
};

class MenuNavigationStack {
 public:
  static constexpr int StackSize = 10;

  // Starts with the main menu pane at the bottom.
  MenuNavigationStack();

  // Ignored when the stack is full.
  void Push(MenuPane pane, int32_t levelPackId);
  // Never pops the bottom record; returns the record now on top.
  MenuPaneInfo Pop();
  MenuPaneInfo Current() const { return stack[static_cast<size_t>(index)]; }
  int Count() const { return index + 1; }
  void SetCurrentLevel(const GDLevelItem* level) { currentLevel = level; }
  const GDLevelItem* GetCurrentLevel() const { return currentLevel; }

  int index = -1;
  std::array<MenuPaneInfo, StackSize> stack{};
  const GDLevelItem* currentLevel = nullptr;
};

}  // namespace ug
