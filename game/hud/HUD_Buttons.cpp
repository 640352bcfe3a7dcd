/*
 * Decides by name which of the level's buttons can be pressed and carries out the press. Tap hands
 * the name to an installed router, or else asks ButtonShown and then calls PressButton. TapCommand
 * does the same for game commands, with a callback as its direct path. The two routers are shared
 * by the whole process, while everything else is read from the HUD and its runner at the time of
 * the call.
 */
#include "game/hud/HUD_Buttons.h"

#include <algorithm>

#include "engine/platform/AdService.h"
#include "game/hud/HUD_EndScreen.h"
#include "game/hud/HUD_EndScreenReward.h"
#include "game/hud/HUD_EnergyTopup.h"
#include "game/hud/HUD_Game.h"
#include "game/hud/HUD_Links.h"
#include "game/hud/HUD_Menu.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEManager.h"
#include "game/services/AdManager.h"

namespace ug {

namespace {

// A function-local static is built on first use, so a router can be installed at any time, even
// during static initialisation.
HUD_Buttons::Router& CurrentRouter() {
  static HUD_Buttons::Router router;
  return router;
}

HUD_Buttons::CommandRouter& CurrentCommandRouter() {
  static HUD_Buttons::CommandRouter router;
  return router;
}

// The level's simulated ad service (its video can be closed early), if that is the one.
engine::LocalAdService* LocalAds(const LEManagerHUD& hud) {
  AdManager* ads = HUD_Links::HostOf(hud.Runner()).GetAds();
  // The cast gives null for any other ad service, and "ad.close" is then neither shown nor
  // pressed.
  return ads ? dynamic_cast<engine::LocalAdService*>(ads->Service()) : nullptr;
}

bool TopupOpen(const LEManagerHUD& hud) {
  return hud.hudEnergyTopup && hud.hudEnergyTopup->IsOpen();
}

// Open is not enough: the panel takes presses only in its resting state, not while it moves in or
// out.
bool TopupWaiting(const LEManagerHUD& hud) {
  return hud.hudEnergyTopup && hud.hudEnergyTopup->IsOpen() &&
         hud.hudEnergyTopup->state == HUD_EnergyTopup::TransitionState::InsufficentEnergyStay;
}

// An open top-up panel blocks the menu, so a tap can't reach the buttons underneath.
bool MenuIn(const LEManagerHUD& hud, HUD_Menu::TransitionState s) {
  return hud.pauseMenuShown && hud.hudMenu && hud.hudMenu->state == s && !TopupOpen(hud);
}

bool EndDone(const LEManagerHUD& hud) {
  return hud.hudEnd && hud.hudEnd->IsVisible() && hud.hudEnd->resultState == HUD_EndScreen::ShowResultState::Done &&
         !TopupOpen(hud);
}

HUD_EndScreenReward* Reward(const LEManagerHUD& hud) {
  HUD_EndScreenReward* r = hud.hudEnd ? hud.hudEnd->RewardPane : nullptr;
  // Both the pane's own flag and the end screen's flag must be set; otherwise the reward buttons
  // count as absent.
  return r && r->isShown && hud.hudEnd->rewardPaneShown ? r : nullptr;
}

}  // namespace

namespace HUD_Buttons {

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {
      "pause",         "menu.resume",  "menu.restart",   "menu.quit",    "menu.restart.ok", "menu.restart.cancel",
      "menu.quit.ok",  "menu.quit.cancel", "end.continue", "end.menu",   "end.retry",       "reward.item",
      "reward.ad",     "reward.menu",  "reward.next",    "reward.replay", "topup.ok",       "topup.cancel",
      "ad.close"};
  return names;
}

bool IsKnown(const std::string& name) {
  const auto& n = Names();
  return std::find(n.begin(), n.end(), name) != n.end();
}

bool LeavesLevel(const std::string& name) {
  // "menu.restart" and "menu.quit" are left out because they only open a confirmation pane, and
  // "end.continue" because it leads to the rewards.
  return name == "menu.restart.ok" || name == "menu.quit.ok" || name == "end.menu" || name == "end.retry" ||
         name == "reward.menu" || name == "reward.next" || name == "reward.replay";
}

void SetRouter(Router router) {
  // An empty function removes the router, and taps go straight to the HUD again.
  CurrentRouter() = std::move(router);
}

bool Tap(LEManagerHUD* hud, const std::string& name) {
  // The router gets the name without any check that the button is shown, and hud is not used, so
  // it may be null on this path.
  if (const Router& router = CurrentRouter()) {
    return router(name);
  }
  // ButtonShown has to come first, because PressButton doesn't check visibility itself.
  return hud && hud->ButtonShown(name) && hud->PressButton(name);
}

void SetCommandRouter(CommandRouter router) {
  CurrentCommandRouter() = std::move(router);
}

// With a router installed, direct is not called here and the router's answer is returned. Without
// one, direct runs at once and the result is true whatever it did, so direct must not be empty.
bool TapCommand(Command command, const TowerPlacement* spot, int32_t towerId, const std::function<void()>& direct) {
  if (const CommandRouter& router = CurrentCommandRouter()) {
    return router(command, spot, towerId);
  }
  direct();
  return true;
}

}  // namespace HUD_Buttons

bool LEManagerHUD::ButtonShown(const std::string& name) const {
  const LEManager* runner = Runner();
  // Until the runner is initialised no button is shown, not even "ad.close".
  if (!runner || !runner->IsInitialised()) {
    return false;
  }
  using MS = HUD_Menu::TransitionState;
  if (name == "pause") {
    return hudGame && hudGame->IsVisible() && !runner->IsPaused() && !runner->IsLevelCompleted();
  }
  if (name == "menu.resume" || name == "menu.restart" || name == "menu.quit") {
    // All three need the menu's main pane at rest; quit also has a flag of its own, so it can be
    // missing while the others show.
    return MenuIn(*this, MS::MainStay) && (name != "menu.quit" || hudMenu->quitButtonShown);
  }
  if (name == "menu.restart.ok" || name == "menu.restart.cancel") {
    return MenuIn(*this, MS::RestartStay);
  }
  if (name == "menu.quit.ok" || name == "menu.quit.cancel") {
    return MenuIn(*this, MS::QuitStay);
  }
  if (name == "end.continue") {
    return EndDone(*this) && hudEnd->hasWon && hudEnd->winNextButtonShown;
  }
  if (name == "end.menu") {
    return EndDone(*this) && !hudEnd->hasWon && hudEnd->loseMenuButtonShown;
  }
  if (name == "end.retry") {
    // Retry can appear as the plain button or as part of the energy group; either one makes it
    // pressable.
    return EndDone(*this) && !hudEnd->hasWon && (hudEnd->loseRetryButtonShown || hudEnd->energyGroupShown);
  }
  if (name == "reward.item") {
    const HUD_EndScreenReward* r = Reward(*this);
    return r && r->CanTapItem();
  }
  if (name == "reward.ad") {
    const HUD_EndScreenReward* r = Reward(*this);
    // Once the ad reward has started the button is off, so a second tap can't start it again.
    return r && r->buttonAdShown && !r->startAdReward && !TopupOpen(*this);
  }
  if (name == "reward.menu" || name == "reward.replay" || name == "reward.next") {
    const HUD_EndScreenReward* r = Reward(*this);
    // The three ways out share one condition; "reward.next" also needs a next level on offer.
    return r && r->CanLeave() && !TopupOpen(*this) && (name != "reward.next" || r->nextLevelOffered);
  }
  if (name == "topup.ok" || name == "topup.cancel") {
    return TopupWaiting(*this);
  }
  if (name == "ad.close") {
    const engine::LocalAdService* ads = LocalAds(*this);
    return ads && ads->Playing();
  }
  return false;
}

// True means that a handler was called, not that it changed anything. The comma expressions call
// the handler and then yield true. A name whose screen object is missing falls through every block
// and ends in false.
bool LEManagerHUD::PressButton(const std::string& name) {
  LEManager* runner = Runner();
  if (!runner) {
    return false;
  }
  if (name == "pause") {
    runner->OnGamePause();
    return true;
  }
  if (hudMenu) {
    if (name == "menu.resume") return hudMenu->OnResume(), true;
    if (name == "menu.restart") return hudMenu->OnRestartDialog(), true;
    if (name == "menu.quit") return hudMenu->OnQuitDialog(), true;
    if (name == "menu.restart.ok") return hudMenu->OnRestart(), true;
    if (name == "menu.restart.cancel") return hudMenu->OnRestartCancel(), true;
    if (name == "menu.quit.ok") return hudMenu->OnQuit(), true;
    if (name == "menu.quit.cancel") return hudMenu->OnQuitCancel(), true;
  }
  if (hudEnd) {
    if (name == "end.continue") return EndShowReward(), true;
    if (name == "end.menu") return hudEnd->OnBackToMenu(), true;
    if (name == "end.retry") return hudEnd->OnRetryButton(), true;
    if (HUD_EndScreenReward* r = hudEnd->RewardPane) {
      if (name == "reward.item") return r->OnNextRewardItem(), true;
      if (name == "reward.ad") return r->OnAdButton(), true;
      if (name == "reward.menu") return r->OnNextPaperAndGold(), true;
      if (name == "reward.next") return r->OnNextLevel(), true;
      if (name == "reward.replay") return r->OnReplay(), true;
    }
  }
  if (hudEnergyTopup) {
    if (name == "topup.ok") return hudEnergyTopup->OnTopup(), true;
    if (name == "topup.cancel") return hudEnergyTopup->OnCancel(), true;
  }
  if (name == "ad.close") {
    engine::LocalAdService* ads = LocalAds(*this);
    // Here the service itself answers, so the result is false if it did not close the video.
    return ads && ads->CloseEarly();
  }
  return false;
}

}  // namespace ug
