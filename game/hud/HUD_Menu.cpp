/*
 * Runs the pause menu as a state machine: Init starts MainIn, the button handlers choose the next
 * state through Enter, and ManualUpdate moves stateTimer from 0 to 1 and acts when it is full. An
 * in-state turns into its stay-state, while an out-state ends in None and then hands over to the
 * runner or the HUD. Energy values flow from the player's data and the level status into shown
 * texts and flags. OnRestart relies on currentEnergy as RefreshRestartPane left it, so the restart
 * dialog has to come before it.
 */
#include "game/hud/HUD_Menu.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/level/WeaponSystem.h"
#include "game/data/GDManager.h"
#include "game/hud/HUD_Links.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/player/LevelStatusInfo.h"
#include "game/player/PDManager.h"

namespace ug {

namespace {

// Gives a host even without a runner, so callers need to test only the managers they get from it.
LEEngineHost& HostOf(const LEManager* runner) {
  return runner ? runner->Host() : LEEngineHost::Detached();
}

}  // namespace

LEManager* HUD_Menu::Runner() const {
  return HUD_Links::RunnerOf(*this);
}

LEManagerHUD* HUD_Menu::HUD() const {
  return HUD_Links::HudOf(*this);
}

// Zeroing the timer with each change lets the new state run its full course from 0.
void HUD_Menu::Enter(TransitionState s) {
  state = s;
  stateTimer = 0;
}

void HUD_Menu::Init() {
  Enter(TransitionState::MainIn);
  mainPaneShown = false;  // grows in from scale 0
  mainPaneScale = 0;
  if (!hasInitialisedLantern) {
    hasInitialisedLantern = true;
    InitLanterns();
  }
  restartPaneShown = quitPaneShown = false;
  LEManager* runner = Runner();
  PDManager* pd = HostOf(runner).GetPDManager();
  // Has to be set before RefreshQuitInfo below, which does nothing while it is false.
  canShowEnergy = pd && pd->GetData().IsMenuVisible(MenuVisibilityType::Energy);
  LevelStatusInfo* lsi = runner ? runner->LevelStatus() : nullptr;
  energyRequired = lsi ? static_cast<float>(lsi->RestartEnergyRequirement()) : 0.0f;
  EnergyRequireText = engine::Format("N0", energyRequired);
  RefreshQuitInfo();
}

void HUD_Menu::InitLanterns() {
  LEManager* runner = Runner();
  LEEngineHost& host = HostOf(runner);
  if (!runner || !runner->HasAvatar()) {
    for (LanternImage& img : lanternImages) {
      img.shown = false;
    }
    lanternPowerTextShown = false;
    return;
  }
  PDManager* pd = host.GetPDManager();
  const GDManager* gd = host.GetGDManager();
  for (int i = 0; i < LanternImageCount; ++i) {
    LanternImage& img = lanternImages[static_cast<size_t>(i)];
    const PDSlotItem* slot = pd ? pd->GetData().Slot.GetSlotItemByIndex(i) : nullptr;
    if (!slot || slot->IsHidden) {
      img.shown = false;
      continue;
    }
    img.shown = true;
    // -1 marks an empty slot; another id found in the catalogue becomes the sprite name as plain
    // digits, which HUD_MenuView::Sync turns back into a number to colour the tile.
    if (slot->LanternId == -1) {
      img.sprite = "LanternSlot";
    } else if (gd && gd->GetLanternItemById(slot->LanternId)) {
      img.sprite = std::to_string(slot->LanternId);
    }  // a lantern the catalogue lacks leaves the image as it was
  }
  const WeaponSystem* ws = host.GetWeaponSystem();
  LanternPowerText = ws ? ws->GetComboStats() : std::string();
  lanternPowerTextShown = true;
}

// False without a runner or a level status, so callers then treat the restart as priced.
bool HUD_Menu::WithinFreeEnergy() const {
  const LEManager* runner = Runner();
  const LevelStatusInfo* lsi = runner ? runner->LevelStatus() : nullptr;
  return lsi && lsi->IsWithinEnergyFreeThreshold();
}

void HUD_Menu::RefreshRestartPane() {
  if (!canShowEnergy) {
    return;
  }
  if (WithinFreeEnergy()) {
    // Setting the energy equal to the price lets the test in OnRestart pass: at a price of 5 it
    // asks 5 < 5, which is false.
    currentEnergy = energyRequired;
    energyGroupShown = false;
    confirmRestartButtonShown = true;
    confirmRestartButtonEnergyShown = false;
    return;
  }
  PDManager* pd = HostOf(Runner()).GetPDManager();
  currentEnergy = pd ? pd->GetData().Energy.Energy : 0.0f;
  EnergyAvailText = engine::Format("N0", currentEnergy);
  energyGroupShown = true;
  confirmRestartButtonShown = false;
  confirmRestartButtonEnergyShown = true;
}

void HUD_Menu::RefreshQuitInfo() {
  if (!canShowEnergy) {
    return;
  }
  quitEnergyInfoTextShown = WithinFreeEnergy();
}

void HUD_Menu::Update() {
  ManualUpdate(engine::Time::unscaledDeltaTime());
}

void HUD_Menu::ManualUpdate(float unscaledDeltaTime) {
  if (state == TransitionState::None) {
    return;
  }
  // At the default speed of 10 a frame of 0.016 s adds 0.16, so a pane is full on the seventh
  // frame, where the clamp cuts 1.12 to 1.
  stateTimer = std::clamp(stateTimer + unscaledDeltaTime * TransitionSpeed, 0.0f, 1.0f);
  const bool done = stateTimer >= 1.0f;
  // An in-state grows its pane (inactive at scale 0) and then stays.
  auto growIn = [&](bool& shown, float& scale, TransitionState stay) {
    scale = stateTimer;
    shown = stateTimer > 0;
    if (done) {
      Enter(stay);
    }
  };
  switch (state) {
    case TransitionState::MainIn:
      growIn(mainPaneShown, mainPaneScale, TransitionState::MainStay);
      break;
    case TransitionState::RestartIn:
      growIn(restartPaneShown, restartPaneScale, TransitionState::RestartStay);
      break;
    case TransitionState::QuitIn:
      growIn(quitPaneShown, quitPaneScale, TransitionState::QuitStay);
      break;
    case TransitionState::MainOut:
      mainPaneScale = 1 - stateTimer;
      if (done) {
        mainPaneShown = false;
        // Cleared before the call, so a state set during OnGameResume is not overwritten.
        state = TransitionState::None;
        if (LEManager* runner = Runner()) {
          runner->OnGameResume();
        }
      }
      break;
    case TransitionState::RestartOut:
      // The pane keeps its scale here; the timer only delays the restart until it is full.
      if (done) {
        state = TransitionState::None;
        if (LEManagerHUD* hud = HUD()) {
          hud->MenuRestart();
        }
      }
      break;
    case TransitionState::QuitOut:
      if (done) {
        state = TransitionState::None;
        if (LEManagerHUD* hud = HUD()) {
          hud->MenuQuitToLevel();
        }
      }
      break;
    case TransitionState::RestartStay:
      // The counter runs on between panes, so the first refresh comes one to ten frames after the
      // stay begins.
      if (++updateCounter % RefreshEveryFrames == 0) {
        RefreshRestartPane();
      }
      break;
    case TransitionState::QuitStay:
      if (++updateCounter % RefreshEveryFrames == 0) {
        RefreshQuitInfo();
      }
      break;
    default:
      break;
  }
}

void HUD_Menu::Confirm() {
  if (LEManagerHUD* hud = HUD()) {
    hud->PlaySFXConfirm();
  }
}

void HUD_Menu::OnResume() {
  Confirm();
  Enter(TransitionState::MainOut);
}

void HUD_Menu::OnRestartDialog() {
  Confirm();
  mainPaneShown = false;
  // These defaults stay in force when RefreshRestartPane returns early because energy is not
  // shown.
  energyGroupShown = false;
  confirmRestartButtonShown = true;
  confirmRestartButtonEnergyShown = false;
  RefreshRestartPane();
  Enter(TransitionState::RestartIn);
}

void HUD_Menu::OnRestart() {
  LEManagerHUD* hud = HUD();
  // A refusal leaves the state alone, so RestartStay goes on refreshing and a later press sees the
  // topped-up energy.
  if (canShowEnergy && currentEnergy < energyRequired) {
    // Not enough energy: the top-up panel opens instead of leaving the menu.
    if (hud) {
      hud->PlaySFXDeny();
      hud->OpenEnergyTopup();
    }
    return;
  }
  Confirm();
  Enter(TransitionState::RestartOut);
}

void HUD_Menu::OnRestartCancel() {
  Confirm();
  restartPaneShown = false;
  Enter(TransitionState::MainIn);
}

void HUD_Menu::OnQuitDialog() {
  Confirm();
  mainPaneShown = false;
  quitEnergyInfoTextShown = false;
  Enter(TransitionState::QuitIn);
}

void HUD_Menu::OnQuit() {
  Confirm();
  Enter(TransitionState::QuitOut);
}

void HUD_Menu::OnQuitCancel() {
  Confirm();
  quitPaneShown = false;
  Enter(TransitionState::MainIn);
}

}  // namespace ug
