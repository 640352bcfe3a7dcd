/*
 * Plays the result of a finished level as a small state machine over real time. InitScene copies
 * the level's figures into fields, rewinds the timers and enters Start; ManualUpdate then moves
 * resultState on through Star, Score, Rank and Done, while DrawStars and DrawScores turn the
 * timers into scales, alphas and texts. The outcome is a set of public fields to be read for
 * drawing. InitScene has to run before each showing, since the steps are rewound there. From Done
 * a win goes on to the reward pane through ShowReward, and a loss waits on the menu or retry
 * handlers.
 */
#include "game/hud/HUD_EndScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "game/audio/AudioKeys.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/hud/HUD_EndScreenReward.h"
#include "game/hud/HUD_EnergyTopup.h"
#include "game/hud/HUD_Links.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/localisation/LocalisationManager.h"
#include "game/player/LevelStatusInfo.h"
#include "game/player/PDManager.h"

namespace ug {

namespace {

using HUD_Links::HostOf;

PDManager* Player(const LEManager* runner) {
  return HostOf(runner).GetPDManager();
}

// Counts up from zero to value. The clamp holds a line at 0 while its timer is still negative and
// at the full value afterwards; 1250 at 0.5 gives 625.
int32_t Lerp(int32_t value, float t) {
  return static_cast<int32_t>(static_cast<float>(value) * std::clamp(t, 0.0f, 1.0f));
}

}  // namespace

// All three curves are keyed over 0 to 1, the range their timers run through, and end at 1, so a
// finished star or rank rests at normal size.
HUD_EndScreen::HUD_EndScreen() {
  // A star pops in past its size and settles; it fades in over its first third.
  StarScale = engine::AnimationCurve({{0.0f, 0.0f}, {0.6f, 1.3f}, {1.0f, 1.0f}});
  StarAlpha = engine::AnimationCurve({{0.0f, 0.0f}, {0.3f, 1.0f}, {1.0f, 1.0f}});
  // The rank stamps down from three times its size.
  RankScale = engine::AnimationCurve({{0.0f, 3.0f}, {0.7f, 0.9f}, {1.0f, 1.0f}});
}

void HUD_EndScreen::Awake() {
  EnsureReward();
}

// Takes the pane already linked, else one found on this object, else adds one. The back link is
// set on every call, because a pane's dismissals come back to this screen through endScreen.
HUD_EndScreenReward* HUD_EndScreen::EnsureReward() {
  if (!RewardPane) {
    RewardPane = GetComponent<HUD_EndScreenReward>();
  }
  if (!RewardPane) {
    RewardPane = gameObject().AddComponent<HUD_EndScreenReward>();
  }
  RewardPane->endScreen = this;
  return RewardPane;
}

LEManager* HUD_EndScreen::Runner() const {
  return HUD_Links::RunnerOf(*this);
}

LEManagerHUD* HUD_EndScreen::HUD() const {
  return HUD_Links::HudOf(*this);
}

void HUD_EndScreen::Sound(const std::string& clip) {
  if (LEManagerHUD* hud = HUD()) {
    hud->PlaySFX(clip);
  }
}

void HUD_EndScreen::Enter(ShowResultState s) {
  resultState = s;
}

void HUD_EndScreen::InitScene(bool isWin) {
  SetVisible(true);
  hasWon = isWin;
  LEManager* runner = Runner();
  PDManager* pd = Player(runner);
  canShowEnergy = pd && pd->GetData().IsMenuVisible(MenuVisibilityType::Energy);
  LevelStatusInfo* lsi = runner ? runner->LevelStatus() : nullptr;
  levelType = lsi ? lsi->Level : LevelType::None;
  starCount = lsi ? std::clamp(lsi->starCount, 0, StarCount) : 0;
  scoreValueGame = lsi ? lsi->GameScore() : 0;
  scoreValueHP = lsi ? lsi->HPScore() : 0;
  scoreValueBonus = lsi ? lsi->BonusScore() : 0;
  scoreValueTotal = lsi ? lsi->TotalScore() : 0;
  rankIdx = lsi ? std::clamp(static_cast<int32_t>(lsi->Ranking), 0, RankCount - 1) : 0;

  // A negative timer is a wait. At StarSpeed 0.6 the second star starts after 0.4 / 0.6 = 0.67 s,
  // the third after 1.33 s, and the third is full after 1.8 / 0.6 = 3 s.
  starTimer = {0.0f, -StepDelay, -2 * StepDelay};
  starSounded_ = {};
  DrawStars();
  scoreTimer = {0.0f, -StepDelay, -2 * StepDelay, 0.0f};
  DrawScores();
  const float hpLeft = lsi ? std::max(lsi->currTrunkHP, 0.0f) : 0.0f;
  const float hpStart = lsi ? lsi->totalTrunkHP : 0.0f;
  std::string header = LocalisationManager::Text("~EndScoreTree");
  if (header.rfind("nil-", 0) == 0) {
    header = "Tree <size=-10>({0}/{1} HP)</size>";  // no language loaded
  }
  HPScoreHeader =
      engine::StringFormat(header, static_cast<int32_t>(std::ceil(hpLeft)), static_cast<int32_t>(hpStart));
  rankTimer = 0;
  rankScale = RankScale.Evaluate(0);
  starGroupShown = scoreGroupShown = rankGroupShown = false;
  rewardPaneShown = false;
  lossButtonsSetUp_ = false;
  doneCounter = 0;
  winNextButtonShown = false;
  if (isWin) {
    winPaneShown = winTextGroupShown = true;
    losePaneShown = false;
    loseMenuButtonShown = loseRetryButtonShown = energyGroupShown = false;
  } else {
    loseMenuButtonShown = loseRetryButtonShown = energyGroupShown = false;
    // Every price request counts towards the retry discount, this one included.
    requireEnergyForRetry = lsi ? static_cast<float>(lsi->RetryEnergyRequirement()) : 0.0f;
    RetryEnergyText = engine::Format("N0", requireEnergyForRetry);
    losePaneShown = true;
    winPaneShown = winTextGroupShown = false;
  }
  startTimer = 0;
  Enter(ShowResultState::Start);
  Sound(isWin ? AudioKeys::EndWin : AudioKeys::EndLose);
}

void HUD_EndScreen::DrawStars() {
  for (int i = 0; i < StarCount; ++i) {
    const size_t s = static_cast<size_t>(i);
    if (i < starCount) {
      starScale[s] = StarScale.Evaluate(std::clamp(starTimer[s], 0.0f, 1.0f));
      starAlpha[s] = StarAlpha.Evaluate(starTimer[s]);
    } else {
      // A star not earned stays as drawn at time 0.
      starScale[s] = StarScale.Evaluate(0);
      starAlpha[s] = StarAlpha.Evaluate(0);
    }
  }
}

void HUD_EndScreen::DrawScores() {
  GameScore = engine::Format("N0", Lerp(scoreValueGame, scoreTimer[0]));
  HPScore = engine::Format("N0", Lerp(scoreValueHP, scoreTimer[1]));
  BonusScore = engine::Format("N0", Lerp(scoreValueBonus, scoreTimer[2]));
  TotalScore = engine::Format("N0", Lerp(scoreValueTotal, scoreTimer[2]));
}

void HUD_EndScreen::Update() {
  ManualUpdate(engine::Time::unscaledDeltaTime());
}

// Handles one state per call, and time left over is not carried along: a 5 s frame in Start only
// reaches Star, and the star timers begin to move on the next call.
void HUD_EndScreen::ManualUpdate(float t) {
  if (!isVisible) {
    return;
  }
  switch (resultState) {
    case ShowResultState::None:
      break;
    case ShowResultState::Start:
      startTimer += t;
      if (startTimer >= StartSeconds) {
        Enter(ShowResultState::Star);
      }
      break;
    case ShowResultState::Star:
      starGroupShown = true;
      for (int i = 0; i < StarCount; ++i) {
        const size_t s = static_cast<size_t>(i);
        starTimer[s] += StarSpeed * t;
        // The flag gives each earned star one sound, on the first frame its timer passes 0; later
        // frames skip it.
        if (i < starCount && starTimer[s] > 0 && !starSounded_[s]) {
          starSounded_[s] = true;
          Sound(AudioKeys::EndStar(i + 1));
        }
      }
      DrawStars();
      // Waits for the third timer whatever the star count, so this step lasts about 3 s even with
      // no star earned.
      if (starTimer[2] >= 1.0f) {
        Enter(ShowResultState::Score);
        Sound(AudioKeys::EndCount);
      }
      break;
    case ShowResultState::Score:
      scoreGroupShown = true;
      for (int i = 0; i < 3; ++i) {
        scoreTimer[static_cast<size_t>(i)] += t;
      }
      DrawScores();
      if (scoreTimer[2] >= 1.0f) {
        Enter(ShowResultState::Rank);
        if (hasWon) {
          Sound(AudioKeys::EndRank);
        }
      }
      break;
    case ShowResultState::Rank:
      if (hasWon) {
        rankGroupShown = true;
        rankTimer = std::min(rankTimer + t, 1.0f);
        rankScale = RankScale.Evaluate(rankTimer);
        if (rankTimer >= 1.0f) {
          Enter(ShowResultState::Done);
        }
      } else {
        SetUpLossButtons();
        Enter(ShowResultState::Done);
      }
      break;
    case ShowResultState::Done:
      if (hasWon) {
        // Set again on each frame because this state keeps running behind the reward pane, where
        // the button must stay down.
        winNextButtonShown = !rewardPaneShown;
      } else if (++doneCounter % EnergyRefreshFrames == 0) {
        RefreshEnergy(false);
      }
      break;
  }
}

void HUD_EndScreen::SetUpLossButtons() {
  if (lossButtonsSetUp_) {
    return;
  }
  lossButtonsSetUp_ = true;
  loseMenuButtonShown = true;
  // With energy in use the retry is offered through energyGroupShown and the plain retry flag
  // stays off; one of the two is up, never both.
  if (canShowEnergy) {
    // Forced, because an energy equal to the stored figure would otherwise leave the text unfilled
    // on the first loss.
    RefreshEnergy(true);
    energyGroupShown = true;
    loseRetryButtonShown = false;
  } else {
    loseRetryButtonShown = true;
    energyGroupShown = false;
  }
}

void HUD_EndScreen::RefreshEnergy(bool force) {
  PDManager* pd = Player(Runner());
  if (!pd) {
    return;
  }
  PDEnergyPack& energy = pd->GetData().Energy;
  // Called outside the condition below so the recharge step also runs on a forced refresh.
  const bool recharged = energy.UpdateAndCheckForChange();
  // A top-up changes the energy without a recharge step: show that too.
  if (force || recharged || energy.Energy != currentEnergy) {
    currentEnergy = energy.Energy;
    EnergyTextBar = engine::Format("N0", currentEnergy);
  }
}

void HUD_EndScreen::ShowReward() {
  winPaneShown = losePaneShown = winTextGroupShown = false;
  starGroupShown = scoreGroupShown = rankGroupShown = false;
  winNextButtonShown = false;
  rewardPaneShown = true;
  EnsureReward()->ShowScreen();
}

void HUD_EndScreen::DismissReward() {
  if (RewardPane) {
    RewardPane->holdTrigger = false;
    RewardPane->ShowNextItem();
  }
}

void HUD_EndScreen::OnBackToMenu() {
  if (LEManagerHUD* hud = HUD()) {
    hud->PlaySFXConfirm();
    hud->EndBackToMenu();
  }
}

void HUD_EndScreen::OnRetryButton() {
  LEManagerHUD* hud = HUD();
  if (!hud) {
    return;
  }
  // Compares with the price stored by InitScene, since asking for it again would count as another
  // request. Having exactly the price is enough: 10 against 10 passes.
  if (!canShowEnergy || currentEnergy >= requireEnergyForRetry) {
    hud->PlaySFXConfirm();
    hud->EndReplay();
    return;
  }
  hud->PlaySFXDeny();
  hud->OpenEnergyTopup();
  RefreshEnergy(false);
}

}  // namespace ug
