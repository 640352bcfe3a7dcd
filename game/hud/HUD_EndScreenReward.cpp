/*
 * Runs the reward screen after a win and settles what a rewarded video adds. ShowScreen resets the
 * pane and walks the level's unlocked items through ShowNextItem; items worth a pane wait for a
 * tap, while gold and paper are summed silently. When the list is used up, ShowRewardGoldAndPaper
 * scales the sums by stars and may offer a video, whose outcome reaches OnAdFinished. ManualUpdate
 * drives the timers between these steps. The leave handlers send the video's event and save new
 * records before they hand over to the HUD, and they are shut while a video is pending.
 */
#include "game/hud/HUD_EndScreenReward.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "game/audio/AudioKeys.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/player/GameSettings.h"
#include "game/data/GDManager.h"
#include "game/data/GDTower.h"
#include "game/hud/HUD_EndScreen.h"
#include "game/hud/HUD_Links.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEHooks.h"
#include "game/level/LEManager.h"
#include "game/localisation/LocalisationManager.h"
#include "game/player/LevelStatusInfo.h"
#include "game/player/PDManager.h"
#include "game/services/AdManager.h"
#include "game/services/GameEngineAnalytic.h"

namespace ug {

namespace {

using HUD_Links::HostOf;

std::string Text(const std::string& key) {
  return LocalisationManager::Text(key);
}

// Towers and lanterns are named by their id.
std::string NameOf(int32_t id) {
  const LocalisationManager* loc = LocalisationManager::instance;
  return loc ? loc->GetText(id) : "nil-" + std::to_string(id);
}

}  // namespace

LEManager* HUD_EndScreenReward::Runner() const {
  return HUD_Links::RunnerOf(*this);
}

LEManagerHUD* HUD_EndScreenReward::HUD() const {
  return HUD_Links::HudOf(*this);
}

std::string HUD_EndScreenReward::MultiplierText(float multiplier) {
  const int tenths = static_cast<int>(std::lround(multiplier * 10.0f));
  return engine::Format(tenths % 10 != 0 ? "F1" : "F0", multiplier);
}

// Grows in a straight line from 1 to 1.8 and stops there from a multiplier of 4 up; 2 gives 1 +
// 0.8 * 0.5 = 1.4.
float HUD_EndScreenReward::MultiplierScale(float multiplier) {
  return 1.0f + 0.8f * std::clamp(multiplier / 4.0f, 0.0f, 1.0f);
}

void HUD_EndScreenReward::ShowScreen() {
  isShown = true;
  left_ = false;
  unlockItemIdx = 0;
  basePaper = baseGold = 0;
  scaledTotalPaper = scaledTotalGold = 0;
  finalRewardedPaper = finalRewardedGold = 0;
  rewardMultiplier = 0;
  goldAndPaperShown = leaveButtonsShown = false;
  itemShown = false;
  LEManager* runner = Runner();
  LEManagerList* list = runner ? &runner->List() : nullptr;
  PDManager* pd = HostOf(runner).GetPDManager();
  unlockItemCount = 0;
  if (list) {
    // Must come before the count is read, so unlockItemCount fits the list as ShowNextItem will
    // walk it.
    list->KeepHighestTowerOnUnlockedList();
    unlockItemCount = list->GetItemUnlockedForRewardScreenCount();
    if (pd) {
      // The level's creatures enter the catalogue; the save picks them up when the
      // screen is left (or with the video's reward, whichever comes first).
      const size_t before = pd->GetData().Creature.DataList.size();
      list->MarkNewCreature(pd->GetData());
      unsavedRecords = pd->GetData().Creature.DataList.size() != before;
    }
  }
  animType = static_cast<int32_t>(RewardAnimType::Idle);
  holdTrigger = false;
  ShowNextItem();
}

// The index moves on before ShowItem decides, so an item is handled once whether shown or not.
// Gold and paper may stand anywhere in the list, so the amounts can be settled only after the last
// entry; a null or empty list goes straight to them.
void HUD_EndScreenReward::ShowNextItem() {
  LEManager* runner = Runner();
  LEManagerList* list = runner ? &runner->List() : nullptr;
  while (list && unlockItemIdx < unlockItemCount) {
    LE* item = list->GetItemUnlockedForRewardScreen(unlockItemIdx++);
    if (ShowItem(item)) {
      return;  // waits for the player's tap
    }
  }
  itemShown = false;
  ShowRewardGoldAndPaper();
}

// The cast yields null both for a null entry and for one without the unlock interface, and either
// is passed over. False tells ShowNextItem to go on without a tap; every false return comes before
// any shown field changes, so the pane never holds half an item.
bool HUD_EndScreenReward::ShowItem(LE* le) {
  const auto* unlock = dynamic_cast<const LEUnlockHooks*>(le);
  if (!unlock) {
    return false;
  }
  const ItemUnlockType type = unlock->GetItemType();
  const int32_t id = unlock->GetItemId();
  const GDManager* gd = HostOf(Runner()).GetGDManager();
  std::string sprite;
  switch (type) {
    case ItemUnlockType::Gold:
      baseGold += unlock->GetItemValue();
      return false;
    case ItemUnlockType::Paper:
      basePaper += unlock->GetItemValue();
      return false;
    case ItemUnlockType::Tower: {
      TextTitleName = Text("~RewardTitleTower");
      TextItemName = NameOf(id);
      const GDTowerItem* tower = gd ? gd->GetTowerById(id) : nullptr;
      sprite = tower ? std::string(tower->SpriteKey) : std::string();
      break;
    }
    case ItemUnlockType::LanternSlot:
      TextTitleName = Text("~RewardTitleLanternSlot");
      TextItemName.clear();
      sprite = "LanternSlot";
      break;
    case ItemUnlockType::Lantern:
      TextTitleName = Text("~RewardTitleLantern");
      TextItemName = NameOf(id);
      sprite = std::to_string(id);
      break;
    case ItemUnlockType::Level:
      TextTitleName = Text("~RewardTitleMenu");
      // Ids below 3000 get the quest text, 3000 and above the challenge text. The sprite stays
      // empty here, which hides the picture.
      TextItemName = Text(id < 3000 ? "~RewardDescNewQuest" : "~RewardDescNewChallenge");
      break;
    case ItemUnlockType::EnergyUpgradeCode: {
      const bool limit = PDEnergyPack::IsCodeForEnergyLimit(id);
      if (!limit && !PDEnergyPack::IsCodeForEnergyRate(id)) {
        return false;
      }
      TextTitleName = Text(limit ? "~RewardTitleEnergyLimit" : "~RewardTitleEnergyRate");
      TextItemName = Text(limit ? "~RewardDescEnergyLimit" : "~RewardDescEnergyRate");
      sprite = "EnergyIcon";
      break;
    }
    default:
      return false;  // menus, boosts, upgrades and the rest are not shown
  }
  shownItemType = static_cast<int32_t>(type);
  shownItemId = id;
  imageItemSprite = sprite;
  imageItemShown = !sprite.empty();
  itemShown = true;
  animType = static_cast<int32_t>(RewardAnimType::Item);
  soundTimer_ = ItemSoundDelay;
  outTimer_ = -1;
  return true;
}

// Starts the leaving time; a second tap during it is ignored, as it would otherwise start the wait
// again. ManualUpdate ends the wait by calling AnimatorDismissedPane.
void HUD_EndScreenReward::OnNextRewardItem() {
  if (!itemShown || outTimer_ >= 0) {
    return;
  }
  holdTrigger = true;
  animType = static_cast<int32_t>(RewardAnimType::Idle);
  outTimer_ = ItemOutSeconds;
}

void HUD_EndScreenReward::AnimatorDismissedPane() {
  itemShown = false;
  if (endScreen) {
    endScreen->DismissReward();
  } else {
    holdTrigger = false;
    ShowNextItem();
  }
}

void HUD_EndScreenReward::ShowAmounts(int32_t gold, int32_t paper) {
  TextGold = engine::StringFormat("{0:N0}<sprite=2>", gold);
  TextPaper = engine::StringFormat("{0:N0}<sprite=5>", paper);
}

// Sets up the last pane. The leave buttons are raised before the early return, so a level that
// paid nothing can still be left.
void HUD_EndScreenReward::ShowRewardGoldAndPaper() {
  hasAdReward = startAdReward = watchedAdReward = false;
  animRewardNumber = false;
  leaveButtonsShown = true;
  LEManager* runner = Runner();
  LEManagerHUD* hud = HUD();
  nextLevelOffered = hud && hud->HasNextLevel();
  if (basePaper <= 0 && baseGold <= 0) {
    // Nothing to pay: only the way on.
    goldAndPaperShown = false;
    textMultiplierShown = buttonAdShown = false;
    return;
  }
  const int32_t stars = runner && runner->LevelStatus() ? runner->LevelStatus()->starCount : 0;
  scaledTotalGold = LEManager::ScaleGoldRewardWithStar(baseGold, stars);
  scaledTotalPaper = LEManager::ScalePaperRewardWithStar(basePaper, stars);
  finalRewardedGold = scaledTotalGold;
  finalRewardedPaper = scaledTotalPaper;
  ShowAmounts(scaledTotalGold, scaledTotalPaper);
  goldAndPaperShown = true;
  AdManager* ads = HostOf(runner).GetAds();
  hasAdReward = ads && ads->CanShowRewardVideo();
  if (hasAdReward) {
    GDManager* gd = HostOf(runner).GetGDManager();
    if (gd) {
      // Drawn from the level's seed and the save's attempt counts: a replayed attempt
      // is offered the same multiplier, the next attempt a fresh draw.
      const LevelStatusInfo* status = runner ? runner->LevelStatus() : nullptr;
      // Try 2 with retry 3 gives 2 * 1024 + 3 = 2051, so different pairs give different attempts
      // as long as retries stay below 1024.
      const uint32_t attempt = status ? static_cast<uint32_t>(status->GameTryCount()) * 1024u +
                                            static_cast<uint32_t>(status->GameRetryCount())
                                      : 0u;
      gd->GetRandomChancePack().SetSeed((runner ? runner->LevelSeed() : 0u) ^ (attempt * 0x9E3779B9u));
    }
    // Drawn right after seeding, so draws made elsewhere from the same pack cannot shift the
    // result.
    rewardMultiplier = gd ? gd->GetRandomChancePack().GetMultiplyForStar(stars) : 1.0f;
    TextMultiplier = 'x';
    TextMultiplier += MultiplierText(rewardMultiplier);
    multiplierScale = MultiplierScale(rewardMultiplier);
  }
  textMultiplierShown = buttonAdShown = hasAdReward;
  GameEngineAnalytic::AdOffer(hasAdReward, Placement);
  animType = static_cast<int32_t>(RewardAnimType::GoldAndPaper);
}

void HUD_EndScreenReward::OnAdButton() {
  if (!buttonAdShown || startAdReward) {
    return;
  }
  // All flags are set before the request: if the outcome arrived inside the call, a later
  // adPending = true would shut the leave buttons for good. startAdReward stays set, so one
  // showing of the amounts plays one video at most.
  buttonAdShown = false;
  startAdReward = true;
  adPending = true;
  // A weak copy, so the callback can outlive this screen; the destructor clears the flag, and then
  // neither adPending nor the payout is touched.
  std::weak_ptr<bool> alive = alive_;
  // The video through the level's engine host (audio mix, two frames' wait), which puts
  // the mix back when it ends (the host outlives the level's screens).
  LEEngineHost* host = &HostOf(Runner());
  host->WatchRewardVideo([this, alive, host](bool success) {
    // Done before the alive check, as the sound mix must return even when the screen has gone or
    // the video failed.
    host->EnableNormalGameSnapshoot();
    if (auto a = alive.lock(); a && *a) {
      adPending = false;
      OnAdFinished(success);
    }
  });
}

void HUD_EndScreenReward::OnAdFinished(bool success) {
  if (!success) {
    return;  // a failed or skipped video pays nothing
  }
  // Both amounts are rounded to the nearest whole: 120 gold at 2.5 becomes 300, of which 180 is
  // the extra credited below. The scaled 120 itself is not credited here.
  finalRewardedPaper = static_cast<int32_t>(std::lround(rewardMultiplier * static_cast<float>(scaledTotalPaper)));
  finalRewardedGold = static_cast<int32_t>(std::lround(rewardMultiplier * static_cast<float>(scaledTotalGold)));
  const int32_t extraGold = std::max(finalRewardedGold - scaledTotalGold, 0);
  const int32_t extraPaper = std::max(finalRewardedPaper - scaledTotalPaper, 0);
  LEManager* runner = Runner();
  if (PDManager* pd = HostOf(runner).GetPDManager()) {
    pd->GetData().Gold.Add(extraGold);
    pd->GetData().Paper.Add(extraPaper);
    if (PDLevelItem* pdli = runner && runner->LevelStatus() ? runner->LevelStatus()->pdLevelItem : nullptr) {
      pdli->GoldCollected += extraGold;
      pdli->PaperCollected += extraPaper;
    }
    if (!pd->Save()) {
      engine::LogError("Reward: the save file could not be written after the video's reward");
    }
    savedByAd = true;
    unsavedRecords = false;
  }
  GameEngineAnalytic::AdShown(Placement);
  if (extraGold > 0) {
    GameEngineAnalytic::LevelAdReward("Gold", extraGold);
  }
  if (extraPaper > 0) {
    GameEngineAnalytic::LevelAdReward("Paper", extraPaper);
  }
  watchedAdReward = true;
  animRewardNumber = true;
  animRewardTimer = 0;
}

void HUD_EndScreenReward::Update() {
  ManualUpdate(engine::Time::unscaledDeltaTime());
}

void HUD_EndScreenReward::ManualUpdate(float t) {
  if (!isShown) {
    return;
  }
  // For both timers a value below 0 means off, so each fires once as it crosses 0 and then rests.
  if (soundTimer_ >= 0) {
    soundTimer_ -= t;
    if (soundTimer_ < 0) {
      ++itemSounds;
      if (LEManagerHUD* hud = HUD()) {
        hud->PlaySFX(AudioKeys::RewardItem);
      }
    }
  }
  if (outTimer_ >= 0) {
    outTimer_ -= t;
    if (outTimer_ < 0) {
      // May bring up the next item at once, which sets both timers anew; the sound block has run
      // already, so the new delay starts counting on the next frame.
      AnimatorDismissedPane();
    }
  }
  if (animRewardNumber) {
    animRewardTimer = std::min(animRewardTimer + t, 1.0f);
    // Squared time makes the count start slowly: halfway, k is 0.25, so 100 going to 300 shows
    // 150.
    const float k = animRewardTimer * animRewardTimer;
    auto lerp = [k](int32_t a, int32_t b) {
      return static_cast<int32_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * k);
    };
    ShowAmounts(lerp(scaledTotalGold, finalRewardedGold), lerp(scaledTotalPaper, finalRewardedPaper));
    if (animRewardTimer >= 1.0f) {
      animRewardNumber = false;
    }
  }
}

void HUD_EndScreenReward::SendMultiplierEvent() {
  if (!hasAdReward) {
    return;
  }
  const GameSettings* settings = HostOf(Runner()).GetSettings();
  const bool targeted = settings && settings->CanUseTargetAd();
  // watchedAdReward is tested first because startAdReward is still set after a finished video.
  const VideoOutcome outcome = watchedAdReward ? VideoOutcome::Finished
                               : startAdReward ? VideoOutcome::StartedNotFinished
                                               : VideoOutcome::NotStarted;
  GameEngineAnalytic::RewardMultiply(targeted, static_cast<int>(outcome), rewardMultiplier);
}

void HUD_EndScreenReward::SaveRecordsOnce() {
  if (!unsavedRecords) {
    return;
  }
  unsavedRecords = false;
  if (PDManager* pd = HostOf(Runner()).GetPDManager(); pd && !pd->Save()) {
    engine::LogError("Reward: the save file could not be written with the level's new creatures");
  }
}

void HUD_EndScreenReward::OnNextPaperAndGold() {
  if (!CanLeave()) {
    return;
  }
  LEManagerHUD* hud = HUD();
  if (!hud) {
    return;
  }
  left_ = true;
  SendMultiplierEvent();
  SaveRecordsOnce();
  hud->PlaySFXConfirm();
  hud->EndLevelCompleted();
}

void HUD_EndScreenReward::OnNextLevel() {
  if (nextLevelOffered) {
    LeaveBy(&LEManagerHUD::EndNextLevel);
  }
}

void HUD_EndScreenReward::OnReplay() {
  LeaveBy(&LEManagerHUD::EndReplayChecked);
}

// Takes the HUD method to leave by, since the next level and the replay differ only in that. A
// false return means the HUD refused, and the screen stays usable.
void HUD_EndScreenReward::LeaveBy(bool (LEManagerHUD::*leave)()) {
  LEManagerHUD* hud = HUD();
  if (!CanLeave() || !hud) {
    return;
  }
  SendMultiplierEvent();
  SaveRecordsOnce();
  // The way may still be refused for want of energy (the top-up opens then); the
  // video's design event has gone out once either way.
  if ((hud->*leave)()) {
    left_ = true;
  } else {
    // Makes SendMultiplierEvent return at once when the player presses again, while left_ stays
    // false and the buttons keep working.
    hasAdReward = false;
  }
}

}  // namespace ug
