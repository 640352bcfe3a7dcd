#pragma once
// The reward screen after a won level: the items the level unlocked, one at a time
// (the player taps each away), then the gold and paper earned with the star bonus,
// with the offer of a rewarded video that multiplies them by a chance-table factor.
// It ends on the buttons that leave the level: the main menu, the next level, or the
// same level again. It keeps what it shows for tests, scripted players and the view.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace ug {

class HUD_EndScreen;
class LE;
class LEManager;
class LEManagerHUD;

class HUD_EndScreenReward : public engine::Component {
 public:
  static constexpr const char* ClassName = "HUD_EndScreenReward";
  // The pane's sound plays this long after an item appears.
  static constexpr float ItemSoundDelay = 0.5f;
  // Time the pane takes to dismiss an item once tapped (its leaving animation).
  static constexpr float ItemOutSeconds = 0.25f;
  static constexpr const char* Placement = "LevelAdReward";

  enum class RewardAnimType : int32_t { Idle = 0, Item = 1, GoldAndPaper = 2 };
  // What the video did: for the multiplier's design event.
  enum class VideoOutcome : int32_t { Finished = 0, StartedNotFinished = 1, NotStarted = 2 };

  void Update() override;
  void ManualUpdate(float unscaledDeltaTime);

  void ShowScreen();
  // Shows the items from the current index on (the end screen calls it when the
  // previous one was dismissed).
  void ShowNextItem();
  void OnNextRewardItem();
  void OnAdButton();
  // The item's leaving animation is over.
  void AnimatorDismissedPane();
  // Leaves the reward screen (the three leave buttons): the video's design event
  // when one was offered, the save when the screen changed the collection, then the
  // main menu, the next level, or the level again.
  void OnNextPaperAndGold();
  void OnNextLevel();
  void OnReplay();
  // The multiplier as the label shows it: "2", "2.5".
  static std::string MultiplierText(float multiplier);
  // The multiplier label's scale for a multiplier.
  static float MultiplierScale(float multiplier);
  // An item is up and can be tapped away; the leave buttons can be pressed.
  bool CanTapItem() const { return itemShown && outTimer_ < 0; }
  bool CanLeave() const { return leaveButtonsShown && !left_ && !adPending; }

  HUD_EndScreen* endScreen = nullptr;

  // ---- shown state ----
  bool isShown = false;
  bool itemShown = false;
  std::string TextTitleName, TextItemName;
  bool imageItemShown = false;
  std::string imageItemSprite;
  int32_t shownItemType = 0;  // ItemUnlockType of the shown item
  int32_t shownItemId = 0;
  bool goldAndPaperShown = false;
  std::string TextGold, TextPaper, TextMultiplier;
  float multiplierScale = 1;
  bool textMultiplierShown = false, buttonAdShown = false;
  bool leaveButtonsShown = false;
  bool nextLevelOffered = false;
  int32_t animType = 0;  // the pane's "Type" (RewardAnimType)
  bool holdTrigger = false;
  int32_t itemSounds = 0;  // the pane's sound, played once per shown item

  // ---- state ----
  int32_t unlockItemIdx = 0, unlockItemCount = 0;
  int32_t basePaper = 0, baseGold = 0;
  int32_t scaledTotalPaper = 0, scaledTotalGold = 0;
  float rewardMultiplier = 0;
  int32_t finalRewardedPaper = 0, finalRewardedGold = 0;
  bool animRewardNumber = false;
  float animRewardTimer = 0;
  bool hasAdReward = false, startAdReward = false, watchedAdReward = false;
  bool adPending = false;  // the video was asked for and its outcome has not come yet
  // Collection records the screen created (new creatures) are not yet in the save.
  bool unsavedRecords = false;
  bool savedByAd = false;

 private:
  LEManager* Runner() const;
  LEManagerHUD* HUD() const;
  // Shows the item if the screen shows its kind; false for gold, paper and the rest.
  bool ShowItem(LE* item);
  void ShowRewardGoldAndPaper();
  void OnAdFinished(bool success);
  void ShowAmounts(int32_t gold, int32_t paper);
  void SendMultiplierEvent();
  void SaveRecordsOnce();
  void LeaveBy(bool (LEManagerHUD::*leave)());
  float soundTimer_ = -1;
  float outTimer_ = -1;
  bool left_ = false;
  // Cleared when the screen goes, so a late video outcome finds nothing to pay into.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 public:
  ~HUD_EndScreenReward() override { *alive_ = false; }
};

}  // namespace ug
