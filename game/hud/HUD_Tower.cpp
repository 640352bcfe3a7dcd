/*
 * Keeps the tower menu's state from the tap that opens it to the command that closes it.
 * ShowTowerMenu stores the spot, asks the level's rules for an offer per button and starts the
 * range ring; after that Update works out the menu kind from the spot each frame, checks costs
 * against the mana and moves the menu and rings. Taps go through SelectOrConfirm, which tells the
 * OnClick methods whether to run their command. The selected spot, the selected button and
 * isVisible are shared by these steps. Init comes first, since it supplies the camera, the screen
 * limits, the ring objects and the build costs.
 */
#include "game/hud/HUD_Tower.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SceneCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/FrameClock.h"
#include "game/combat/TowerBase.h"
#include "game/combat/TowerPlacement.h"
#include "game/level/WeaponSystem.h"
#include "game/player/GameSettings.h"
#include "game/data/GDManager.h"
#include "game/data/GDTower.h"
#include "game/data/GDTypes.h"
#include "game/hud/HUD_Buttons.h"
#include "game/hud/HUD_Links.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"

namespace ug {

namespace {

// The avatar range's base factor, used for the move-here preview ring.
constexpr float AvatarBaseRange = 1.2f;

// The bit is the key the rules and BuildButton look a button up by. A weapon code of 0 marks an
// action button, whose record and cost OpenMenuFor refills from each offer.
void InitButton(HUD_TowerButton& b, int32_t bit, int32_t weaponCode) {
  b.theButtonBit = bit;
  b.WeaponCode = weaponCode;
}

// Callers can ask for services without testing the runner first, but each service they get back is
// still checked for null.
LEEngineHost& HostOf(const LEManager* runner) {
  return runner ? runner->Host() : LEEngineHost::Detached();
}

}  // namespace

HUD_Tower::HUD_Tower() {
  InitButton(BTN_Peashooter, TowerMenuButtonBit::Peashooter, HardedBaseTowerCode::Peashooter);
  InitButton(BTN_Slow, TowerMenuButtonBit::Slow, HardedBaseTowerCode::Slow);
  InitButton(BTN_Cannon, TowerMenuButtonBit::Cannon, HardedBaseTowerCode::Cannon);
  InitButton(BTN_Poison, TowerMenuButtonBit::Poison, HardedBaseTowerCode::Poison);
  InitButton(BTN_Chain, TowerMenuButtonBit::Chain, HardedBaseTowerCode::Chain);
  InitButton(BTN_Upgrade, TowerMenuButtonBit::Upgrade, 0);
  InitButton(BTN_Boost, TowerMenuButtonBit::Boost, 0);
  InitButton(BTN_Sell, TowerMenuButtonBit::Sell, 0);
  InitButton(BTN_MoveHere, TowerMenuButtonBit::MoveHere, 0);
}

// HUD_TowerView addresses buttons by their place in this array and treats 5 to 8 as upgrade,
// boost, sell and move, so a new order here must be matched there.
std::array<HUD_TowerButton*, 9> HUD_Tower::Buttons() {
  return {&BTN_Peashooter, &BTN_Slow,  &BTN_Cannon, &BTN_Poison,  &BTN_Chain,
          &BTN_Upgrade,    &BTN_Boost, &BTN_Sell,   &BTN_MoveHere};
}

// Only the build buttons are searched, so an action's bit gives null and OnClick_Build then does
// nothing.
HUD_TowerButton* HUD_Tower::BuildButton(int32_t buttonBit) {
  for (HUD_TowerButton* b : {&BTN_Peashooter, &BTN_Slow, &BTN_Cannon, &BTN_Poison, &BTN_Chain}) {
    if (b->theButtonBit == buttonBit) {
      return b;
    }
  }
  return nullptr;
}

LEManager* HUD_Tower::Runner() const {
  return level_.Runner(*this);
}

LEManagerHUD* HUD_Tower::HUD() const {
  return level_.Hud(*this);
}

LETowerRules* HUD_Tower::Rules() const {
  LEManager* runner = Runner();
  return runner ? &runner->TowerRules() : nullptr;
}

// ---------------------------------------------------------------- set-up and rules

void HUD_Tower::Init(engine::SceneCamera* cam) {
  LEManager* runner = Runner();
  LEEngineHost& host = HostOf(runner);
  mainCamera = cam;
  // The level's camera is tried only when the caller passed none, and the engine's main camera
  // only when the level has none either.
  if (!mainCamera && runner && runner->LevelData() && runner->LevelData()->TheMainCamera) {
    mainCamera = runner->LevelData()->TheMainCamera->GetComponent<engine::SceneCamera>();
  }
  if (!mainCamera) {
    mainCamera = engine::SceneCamera::main();
  }
  // With a camera 1920 pixels high and limits of 0.1 and 0.9, the menu may use y from 192 to 1728.
  // Without a camera the old limits stay and FollowSpot does nothing.
  if (mainCamera) {
    const float h = static_cast<float>(mainCamera->camera.pixelHeight());
    screenWidth = static_cast<float>(mainCamera->camera.pixelWidth());
    screenYMin = ScreenLimitYMin * h;
    screenYMax = ScreenLimitYMax * h;
  }
  const GameSettings* settings = host.GetSettings();
  // The factor is held at 1 or more, so the divisions below can't divide by zero or enlarge the
  // menu. At factor 2 a 420 by 300 menu gets half sizes of 105 and 75.
  const float resFactor =
      static_cast<float>(std::max(1, settings ? settings->BatteryNQualityResFactor() : 1));
  rectHalfWidth = MenuSize.x * 0.5f / resFactor;
  rectHalfHeight = MenuSize.y * 0.5f / resFactor;
  const GDManager* gd = host.GetGDManager();

  rangeIndicator = runner ? runner->TowerRangeIndicator() : nullptr;
  rangeIndicatorGhost = runner ? runner->TowerRangeGhostIndicator() : nullptr;

  // Costs are read once here and not from later offers. A build button without a record costs 0
  // and shows no ghost ring when selected.
  for (HUD_TowerButton* b : {&BTN_Peashooter, &BTN_Slow, &BTN_Cannon, &BTN_Poison, &BTN_Chain}) {
    b->weaponData = gd ? gd->GetTowerById(b->WeaponCode) : nullptr;
    b->cost = b->weaponData ? b->weaponData->Cost : 0.0f;
    b->charged = true;
  }
}

// ---------------------------------------------------------------- menu

void HUD_Tower::ShowTowerMenu(TowerPlacement* tp) {
  // The old selection is dropped before the new spot's menu opens, so a tap waiting for
  // confirmation on one spot can't be confirmed on another.
  selectedTowerPlacement = tp;
  for (HUD_TowerButton* b : Buttons()) {
    b->isSelected = false;
  }
  selectedHUDButton = nullptr;
  backgroundSelected = false;
  confirmMarkerShown = false;
  if (!tp) {
    HideTowerMenu();
    return;
  }
  // Any status other than empty or ready counts as busy, which hides all the buttons while the
  // menu itself stays open.
  switch (tp->GetStatus()) {
    case TowerPlacementStatus::Empty:
      OpenMenuFor(TowerMenuKind::Build);
      break;
    case TowerPlacementStatus::Ready:
      OpenMenuFor(TowerMenuKind::Upgrade);
      break;
    default:
      OpenMenuFor(TowerMenuKind::Busy);
      break;
  }
  isVisible = true;
  // The range ring grows from nothing to the spot's (or its tower's) range.
  rangeRingShown = true;
  rangeRingScale = 0;
  rangeRingTarget = CurrentRangeTarget();
  checkingRangeChanges = false;
  ringRefreshTimer = 0;
  ghostRingShown = false;
  FollowSpot();
  PlaceRing(rangeIndicator, rangeRingScale, true);
  PlaceRing(rangeIndicatorGhost, 0, false);
  LEManager* runner = Runner();
  // OpenMenuFor decides which buttons are shown but doesn't enable them, so this call is needed
  // for the menu to open with the right ones enabled.
  RefreshButtons(runner ? runner->SpiritMana() : 0.0f);
}

void HUD_Tower::HideTowerMenu() {
  if (!isVisible) {
    return;
  }
  isVisible = false;
  menuKind = TowerMenuKind::Hidden;
  selectedTowerPlacement = nullptr;
  for (HUD_TowerButton* b : Buttons()) {
    b->isSelected = false;
    b->shown = false;
  }
  selectedHUDButton = nullptr;
  confirmMarkerShown = false;
  rangeRingShown = ghostRingShown = false;
  checkingRangeChanges = false;
  PlaceRing(rangeIndicator, 0, false);
  PlaceRing(rangeIndicatorGhost, 0, false);
}

// Rebuilds what is shown from the rules' offers. It also runs while the menu is open, so a
// selected button keeps its selection if the new kind still offers it and loses it otherwise.
void HUD_Tower::OpenMenuFor(TowerMenuKind kind) {
  menuKind = kind;
  const LETowerRules* rules = Rules();
  for (HUD_TowerButton* b : Buttons()) {
    // A busy spot offers nothing until its work ends.
    if (kind == TowerMenuKind::Busy || !rules) {
      b->shown = false;
      b->reason = TowerActionCheck::NotReady;
      continue;
    }
    const TowerOffer offer = rules->Offer(selectedTowerPlacement, b->theButtonBit);
    b->shown = offer.check == TowerActionCheck::Ok;
    b->reason = offer.check;
    b->charged = offer.charged;
    // Build buttons keep the data they were set up with; the others show the tower
    // the offer is about.
    if (b->WeaponCode == 0) {
      b->weaponData = offer.record;
      b->cost = offer.cost;
    }
  }
  for (HUD_TowerButton* b : Buttons()) {
    // RefreshButtons skips hidden buttons, so a stale enabled flag has to be cleared here.
    if (!b->shown) {
      b->interactable = false;
    }
    if (b->isSelected && !b->shown) {
      b->isSelected = false;
      if (selectedHUDButton == b) {
        selectedHUDButton = nullptr;
      }
    }
  }
}

void HUD_Tower::Update() {
  LEManager* runner = Runner();
  // The frame time drives only the wait between range checks; the rings themselves ease by a fixed
  // share per call.
  ManualUpdate(runner ? runner->SpiritMana() : 0.0f, engine::Time::unscaledDeltaTime());
}

void HUD_Tower::ManualUpdate(float spiritMana, float dt) {
  if (!isVisible || !selectedTowerPlacement) {
    return;
  }
  // The menu follows the spot: a busy menu turns into the build or upgrade menu when
  // the work ends, and a menu whose spot changed under it is rebuilt.
  TowerMenuKind wanted = TowerMenuKind::Busy;
  if (selectedTowerPlacement->IsEmpty()) {
    wanted = TowerMenuKind::Build;
  }
  // Ready is tested last and would win if both tests held; when neither holds the kind stays busy.
  if (selectedTowerPlacement->IsReady()) {
    wanted = TowerMenuKind::Upgrade;
  }
  // Offers are fetched again only when the kind changes. Otherwise the last ones stand, and only
  // the mana check below is repeated.
  if (wanted != menuKind) {
    OpenMenuFor(wanted);
  }

  RefreshButtons(spiritMana);
  FollowSpot();

  // Range rings: halfway to the target each frame, snapping within 0.01.
  auto approach = [](float& scale, float target) {
    // From 0 to a target of 1 the gap halves to 0.5, 0.25 and so on; the seventh step leaves about
    // 0.0078, which is under the limit, so the scale snaps. Without the snap the exact comparison
    // below could stay false for many more frames.
    scale += (target - scale) * 0.5f;
    if (std::fabs(target - scale) < 0.01f) {
      scale = target;
    }
    return scale == target;
  };
  if (rangeRingShown) {
    // The flag splits the ring's life in two: while false the ring eases to its target, and once
    // it arrives the range is polled every RingRefreshTime. A changed range, such as after a
    // boost, sets the flag back to false and the easing resumes.
    if (!checkingRangeChanges) {
      checkingRangeChanges = approach(rangeRingScale, rangeRingTarget);
      ringRefreshTimer = 0;
    } else {
      ringRefreshTimer += dt;
      if (ringRefreshTimer >= RingRefreshTime) {
        ringRefreshTimer = 0;
        const float target = CurrentRangeTarget();
        if (target != rangeRingTarget) {
          rangeRingTarget = target;
          checkingRangeChanges = false;
        }
      }
    }
    PlaceRing(rangeIndicator, rangeRingScale, true);
  }
  if (ghostRingShown) {
    // The ghost ring's target isn't polled; it changes only when ShowGhostRing is called.
    approach(ghostRingScale, ghostRingTarget);
    PlaceRing(rangeIndicatorGhost, ghostRingScale, true);
  }
}

void HUD_Tower::RefreshButtons(float spiritMana) {
  for (HUD_TowerButton* b : Buttons()) {
    if (!b->shown) {
      continue;
    }
    // An uncharged action is enabled whatever the mana. For a charged one exact mana is enough: a
    // cost of 50 is enabled at 50 and refused at 49.
    if (!b->charged) {
      b->interactable = true;
      b->reason = TowerActionCheck::Ok;
    } else {
      b->interactable = spiritMana >= b->cost;
      b->reason = b->interactable ? TowerActionCheck::Ok : TowerActionCheck::NotEnoughMana;
    }
  }
}

void HUD_Tower::FollowSpot() {
  if (!mainCamera || !selectedTowerPlacement) {
    return;
  }
  const engine::Vector3 p = mainCamera->WorldToScreenPoint(selectedTowerPlacement->GetSpotPosition());
  menuPosition = engine::Vector2(p.x, p.y);
  if (!KeepUIOnscreen) {
    return;
  }
  // Clamp without std::clamp: a screen narrower than the menu must not assert.
  menuPosition.x = std::min(std::max(menuPosition.x, rectHalfWidth), screenWidth - rectHalfWidth);
  // With limits of 192 and 1728 and a half height of 150, the centre stays between 342 and 1578.
  // If the range is too small for the menu, the outer min makes the upper bound win.
  menuPosition.y =
      std::min(std::max(menuPosition.y, screenYMin + rectHalfHeight), screenYMax - rectHalfHeight);
}

float HUD_Tower::CurrentRangeTarget() const {
  const TowerPlacement* tp = selectedTowerPlacement;
  if (!tp || tp->IsEmpty() || !tp->GetTower()) {
    return EmptySpotRingRadius;
  }
  const float r = tp->GetTower()->GetCurrentRange();
  // A range of 0 is kept and shrinks the ring to nothing; only a negative one falls back to the
  // empty spot's radius.
  return r >= 0 ? r : EmptySpotRingRadius;
}

void HUD_Tower::ShowGhostRing(float radius) {
  const WeaponSystem* ws = HostOf(Runner()).GetWeaponSystem();
  // The preview takes the spot's power-up into account, so the same tower can show a different
  // ring on another spot. Without a weapon system the plain radius is used.
  const bool powered = selectedTowerPlacement && selectedTowerPlacement->HasPowerUp();
  ghostRingTarget = ws ? ws->CalculateRange(powered, radius) : radius;
  ghostRingScale = 0;
  ghostRingShown = true;
  PlaceRing(rangeIndicatorGhost, 0, true);
}

void HUD_Tower::PlaceRing(engine::GameObject* ring, float scale, bool shown) const {
  if (!ring) {
    return;
  }
  // The ring is moved before it is activated, so it doesn't appear at the previous spot. Hiding
  // leaves the transform alone.
  if (shown && selectedTowerPlacement) {
    engine::Transform& t = ring->transform();
    t.SetPosition(selectedTowerPlacement->GetSpotPosition());
    t.SetUp(selectedTowerPlacement->GetSpotUp());
    t.SetLocalScale(engine::Vector3(scale));
  }
  if (ring->activeSelf() != shown) {
    ring->SetActive(shown);
  }
}

// ---------------------------------------------------------------- buttons

void HUD_Tower::SelectOrConfirm(HUD_TowerButton& button, bool& confirmed) {
  confirmed = false;
  // A refused tap returns with confirmed false and leaves any earlier selection in place.
  if (!isVisible || !button.shown || !button.interactable) {
    return;
  }
  LEManagerHUD* hud = HUD();
  // Buttons are compared by address, so tapping a different one moves the selection and never
  // confirms.
  if (selectedHUDButton != &button) {
    if (selectedHUDButton) {
      selectedHUDButton->isSelected = false;
    }
    backgroundSelected = true;
    button.isSelected = true;
    selectedHUDButton = &button;
    confirmMarkerShown = true;
    if (hud) {
      hud->PlayTowerButtonPreview();
    }
    return;
  }
  // The button stays selected after confirming. That is what lets Boost, which keeps the menu
  // open, confirm again on each further tap.
  confirmMarkerShown = false;
  if (hud) {
    hud->PlayTowerButtonConfirm();
  }
  confirmed = true;
}

template <class Command>
void HUD_Tower::HideAndRun(HUD_Buttons::Command tap, int32_t towerId, Command command) {
  // The spot must be copied first, because HideTowerMenu clears selectedTowerPlacement.
  TowerPlacement* tp = selectedTowerPlacement;
  HideTowerMenu();
  if (LETowerRules* rules = Rules()) {
    // Through the command driver when one runs, so a recording keeps the tap.
    HUD_Buttons::TapCommand(tap, tp, towerId, [&] { command(*rules, tp); });
  }
}

void HUD_Tower::OnClick_Build(int32_t buttonBit) {
  HUD_TowerButton* b = BuildButton(buttonBit);
  if (!b) {
    return;
  }
  bool confirmed = false;
  SelectOrConfirm(*b, confirmed);
  if (!confirmed) {
    // An unconfirmed tap may also be a refused one, so isSelected decides on the preview: a
    // refused tap on an unselected button shows no ring.
    if (b->isSelected && b->weaponData) {
      ShowGhostRing(b->weaponData->Range);
    }
    return;
  }
  const int32_t towerId = b->WeaponCode;
  HideAndRun(HUD_Buttons::Command::Build, towerId,
             [towerId](LETowerRules& rules, TowerPlacement* tp) { rules.BuildTower(tp, towerId); });
}

void HUD_Tower::OnClick_Upgrade() {
  bool confirmed = false;
  SelectOrConfirm(BTN_Upgrade, confirmed);
  if (!confirmed) {
    // The record here comes from the rules' upgrade offer, so the ghost ring previews that
    // record's range beside the current one.
    if (BTN_Upgrade.isSelected && BTN_Upgrade.weaponData) {
      ShowGhostRing(BTN_Upgrade.weaponData->Range);
    }
    return;
  }
  HideAndRun(HUD_Buttons::Command::Upgrade, 0, [](LETowerRules& rules, TowerPlacement* tp) { rules.UpgradeTower(tp); });
}

void HUD_Tower::OnClick_Boost() {
  bool confirmed = false;
  SelectOrConfirm(BTN_Boost, confirmed);
  if (!confirmed) {
    return;
  }
  // The menu stays open with the button selected: each further tap boosts again.
  if (LETowerRules* rules = Rules()) {
    TowerPlacement* tp = selectedTowerPlacement;
    HUD_Buttons::TapCommand(HUD_Buttons::Command::Boost, tp, 0, [rules, tp] { rules->BoostTower(tp); });
  }
  LEManager* runner = Runner();
  // Mana is read again after the command, so the buttons needn't wait for the next Update to
  // follow a changed amount.
  RefreshButtons(runner ? runner->SpiritMana() : 0.0f);
}

void HUD_Tower::OnClick_Sell() {
  bool confirmed = false;
  SelectOrConfirm(BTN_Sell, confirmed);
  if (!confirmed) {
    return;
  }
  HideAndRun(HUD_Buttons::Command::Sell, 0, [](LETowerRules& rules, TowerPlacement* tp) { rules.SellTower(tp); });
}

void HUD_Tower::OnClick_MoveHere() {
  bool confirmed = false;
  SelectOrConfirm(BTN_MoveHere, confirmed);
  if (!confirmed) {
    // The avatar's range goes through ShowGhostRing like a tower's, so the spot's power-up applies
    // to it too.
    if (BTN_MoveHere.isSelected) {
      ShowGhostRing(AvatarBaseRange);
    }
    return;
  }
  HideAndRun(HUD_Buttons::Command::Move, 0, [](LETowerRules& rules, TowerPlacement* tp) { rules.MoveAvatarHere(tp); });
}

}  // namespace ug
