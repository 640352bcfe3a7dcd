#pragma once
// The main menu scene's controller: one full-screen pane at a time (main, story levels,
// quest and challenge lists and their levels, and the panes other parts of the menu
// fill), the pane path on the engine's navigation stack so a return from a level lands
// on the pane that started it, the bars around the panes, the popups, the input blocker,
// the prompts when the menu opens, the music and the background scene.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "game/core/MenuNavigationStack.h"
#include "game/menu/MMPane.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
class Scene;
}  // namespace engine

namespace ug {

struct GDLevelItem;
class MMTopPane;
class MMTopResourcePane;
class MMBottomPane;
class MMMainPane;
class MMLevelPackPane;
class MMQuestListPane;
class MMPlaceholderPane;
class MMEmakiPane;
class MMCreditsPane;
class MMSettingPane;
class MMPDailyReward;
class MMStorePane;
class MMPLanguagePane;
class MMPConfirmBox;
class MMPOkBox;
class MMPReward;
class MMPLevelInfo;
class MMLanternPane;
class MMLanternInventoryItem;
class MMPLanternUpgrade;
struct PDGDLanternItem;
class MMMusicManager;
class MMBackgroundSceneLoader;

class MainMenu2 : public engine::Component {
 public:
  static constexpr const char* ClassName = "MainMenu2";
  static constexpr const char* SceneName = "01MainMenu";
  static MainMenu2* instance;

  // Builds the menu scene's objects (the scene builder of "01MainMenu").
  static void BuildScene(engine::Scene& scene);

  // ---- panes ----
  MMMainPane* MainMenuPane = nullptr;
  MMSettingPane* SettingPane = nullptr;
  MMCreditsPane* CreditPane = nullptr;
  engine::Button* FullscreenButton = nullptr;  // on the settings pane
  MMLevelPackPane* StoryLevelPane = nullptr;
  MMQuestListPane* QuestListPane = nullptr;
  MMLevelPackPane* QuestLevelPane = nullptr;
  MMQuestListPane* ChallengeListPane = nullptr;
  MMLevelPackPane* ChallengeLevelPane = nullptr;
  MMEmakiPane* EmakiPane = nullptr;
  MMStorePane* StorePane = nullptr;
  MMPlaceholderPane* AchievementPane = nullptr;
  MMPLanguagePane* LanguagePane = nullptr;
  MMTopPane* TopPane = nullptr;
  MMTopResourcePane* TopResourcePane = nullptr;
  MMBottomPane* BottomPane = nullptr;
  // ---- popups ----
  MMPConfirmBox* ConfirmPopUp = nullptr;
  MMPOkBox* OkPopUp = nullptr;
  MMPReward* RewardPopUp = nullptr;
  MMPLevelInfo* LevelInfoPopUp = nullptr;
  MMPDailyReward* DailyRewardPopup = nullptr;
  MMLanternPane* LanternPopup = nullptr;
  MMPLanternUpgrade* LanternUpgradePopUp = nullptr;
  engine::GameObject* InputBlocker = nullptr;
  MMMusicManager* MusicManager = nullptr;
  MMBackgroundSceneLoader* BackgroundLoader = nullptr;
  engine::Image* HeeeckImg = nullptr;
  MenuNavigationStack* menuStack = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // ---- navigation ----
  void Goto(MenuPane id) { GotoPane(id, -1); }
  void GotoStoryPane() { Goto(MenuPane::StoryLevelPane); }
  void GotoQuestLevelPane() { Goto(MenuPane::QuestListPane); }
  void GotoChallengeLevelPane() { Goto(MenuPane::ChallengeListPane); }
  void GotoPane(MenuPane pane, int32_t levelPackId);
  void Back();
  // Makes the level the active one, keeps it on the stack and loads its scene. Energy has
  // been spent by the level info popup.
  void GotoLevel(const GDLevelItem& gdli);
  // The pane object of an id, or null.
  MMPane* GetMMPane(MenuPane pane) const;
  static bool ShouldTopResourcePaneBeActive(MenuPane pane);
  MenuPane CurrentPane() const;

  // ---- popups ----
  void Popup_LevelInfo(const GDLevelItem& li);
  void Popup_Reward(int32_t rType, int32_t rCode1, int32_t rCode2, int32_t cond, int32_t condV, bool claimed,
                    bool canClaim, std::function<void()> callback, int32_t questId);
  void Popup_Info(const std::string& title, const std::string& info1, const std::string& info2,
                  std::function<void()> callback, bool useEnFont = false);
  void Popup_Confirm(const std::string& title, const std::string& info1, const std::string& info2,
                     std::function<void()> accept, std::function<void()> cancel, bool useEnFont = false);
  void Popup_ExchangeG2P(int32_t goldReq, int32_t paperAmt, std::function<void()> accept,
                         std::function<void()> cancel);
  void Popup_EnergyTopup();
  void Popup_DummyStore();
  void Popup_Language();
  // The lantern pane; `closeEvent` (optional) is told when it closes.
  void Popup_LanternEquip(std::function<void()> closeEvent);
  void Popup_LanternEquipNull() { Popup_LanternEquip({}); }
  // The box that asks before a lantern is lit for its price (or a video).
  void Popup_LanternUnlock(PDGDLanternItem& li, MMLanternInventoryItem* mmlii);
  void Popup_LanternUpgrade(PDGDLanternItem& li, MMLanternInventoryItem* mmlii);
  // Every lantern card re-read (after a reward or a change of currency).
  void UpdateLanternUpgradeAvailability();
  void Popup_DailyReward();

  // ---- sounds ----
  void PlayScreenTransition();
  void PlayConfirm();
  void PlayDenied();
  void PlayReward_Normal();
  void PlayReward_Good();
  void PlayReward_Best();

  void BlockUI(bool b);
  bool IsUIBlocked() const;
  void UpdateEnergyPaperGold();
  void ShowTopResourcePane();
  void HideTopResourcePaneIfRequire();

  // The prompts' waits (seconds); tests shorten them.
  static float PromptDelay;
  // Set when a prompt chain has run to its end (tests wait for it).
  bool promptChainDone = false;

 private:
  void SetPaneVisiability(const MenuPaneInfo* thisP, const MenuPaneInfo& nextP);
  void StartPromptChain();
  void Prompt_Version();
  void Prompt_DailyReward();
  void ShowNotYet(const std::string& what);
  int32_t languageToken_ = 0;
};

}  // namespace ug
