#include "game/hud/HUD_Tower.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SceneCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/FrameClock.h"
#include "game/combat/TowerBase.h"
#include "game/combat/TowerPlacement.h"
#include "game/combat/WeaponSystem.h"
#include "game/core/GameSettings.h"
#include "game/data/GDManager.h"
#include "game/data/GDTower.h"
#include "game/data/GDTypes.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"
#include "game/player/PDManager.h"

namespace ug {

namespace {

// The avatar range's base factor, used for the move-here preview ring.
constexpr float AvatarBaseRange = 1.2f;

void InitButton(HUD_TowerButton& b, int32_t bit, int32_t weaponCode) {
  b.theButtonBit = bit;
  b.WeaponCode = weaponCode;
}

LEEngineHost& HostOf(const LEManager* runner) {
  return runner ? runner->Host() : LEEngineHost::Current();
}

}  // namespace

const char* ToString(TowerActionCheck check) {
  switch (check) {
    case TowerActionCheck::Ok:
      return "Ok";
    case TowerActionCheck::NoSpot:
      return "NoSpot";
    case TowerActionCheck::NotEmpty:
      return "NotEmpty";
    case TowerActionCheck::NotReady:
      return "NotReady";
    case TowerActionCheck::Masked:
      return "Masked";
    case TowerActionCheck::MoveHereOnly:
      return "MoveHereOnly";
    case TowerActionCheck::UnknownTower:
      return "UnknownTower";
    case TowerActionCheck::NotUpgradable:
      return "NotUpgradable";
    case TowerActionCheck::NoBoost:
      return "NoBoost";
    case TowerActionCheck::NotEnoughMana:
      return "NotEnoughMana";
    case TowerActionCheck::NoAvatar:
      return "NoAvatar";
    case TowerActionCheck::AvatarHere:
      return "AvatarHere";
    case TowerActionCheck::NoFreeTower:
      return "NoFreeTower";
  }
  return "?";
}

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

std::array<HUD_TowerButton*, 9> HUD_Tower::Buttons() {
  return {&BTN_Peashooter, &BTN_Slow,  &BTN_Cannon, &BTN_Poison,  &BTN_Chain,
          &BTN_Upgrade,    &BTN_Boost, &BTN_Sell,   &BTN_MoveHere};
}

HUD_TowerButton* HUD_Tower::BuildButton(int32_t buttonBit) {
  for (HUD_TowerButton* b : {&BTN_Peashooter, &BTN_Slow, &BTN_Cannon, &BTN_Poison, &BTN_Chain}) {
    if (b->theButtonBit == buttonBit) {
      return b;
    }
  }
  return nullptr;
}

LEManager* HUD_Tower::Runner() const {
  if (LEManager* m = gameObject().GetComponentInParent<LEManager>(true)) {
    return m;
  }
  return LEManager::Instance();
}

LEManagerHUD* HUD_Tower::HUD() const {
  if (LEManagerHUD* h = gameObject().GetComponentInParent<LEManagerHUD>(true)) {
    return h;
  }
  return LEManager::HUD();
}

// ---------------------------------------------------------------- set-up and rules

void HUD_Tower::Init(engine::SceneCamera* cam) {
  LEManager* runner = Runner();
  LEEngineHost& host = HostOf(runner);
  mainCamera = cam;
  if (!mainCamera && runner && runner->LevelSpecificData && runner->LevelSpecificData->TheMainCamera) {
    mainCamera = runner->LevelSpecificData->TheMainCamera->GetComponent<engine::SceneCamera>();
  }
  if (!mainCamera) {
    mainCamera = engine::SceneCamera::main();
  }
  if (mainCamera) {
    const float h = static_cast<float>(mainCamera->camera.pixelHeight());
    screenWidth = static_cast<float>(mainCamera->camera.pixelWidth());
    screenYMin = ScreenLimitYMin * h;
    screenYMax = ScreenLimitYMax * h;
  }
  const GameSettings* settings = host.GetSettings();
  const float resFactor =
      static_cast<float>(std::max(1, settings ? settings->BatteryNQualityResFactor() : 1));
  rectHalfWidth = MenuSize.x * 0.5f / resFactor;
  rectHalfHeight = MenuSize.y * 0.5f / resFactor;
  const GDManager* gd = host.GetGDManager();
  PDManager* pd = host.GetPDManager();
  const WeaponSystem* ws = host.GetWeaponSystem();
  const bool hasAvatar = runner && runner->HasAvatar();
  const bool manaBoost = hasAvatar && ws && ws->LanternSpecial_HasManaBoost();

  rangeIndicator = LEManager::TowerRange();
  rangeIndicatorGhost = LEManager::TowerRangeGhost();

  TowerButtonMask = 0;
  for (HUD_TowerButton* b : {&BTN_Peashooter, &BTN_Slow, &BTN_Cannon, &BTN_Poison, &BTN_Chain}) {
    b->weaponData = gd ? gd->GetTowerById(b->WeaponCode) : nullptr;
    b->cost = b->weaponData ? b->weaponData->Cost : 0.0f;
    const PDTowerItem* owned = pd ? pd->GetData().Tower.GetTower(b->WeaponCode, false) : nullptr;
    if (owned && !owned->IsHidden) {
      TowerButtonMask |= b->theButtonBit;
    }
  }
  if (hasAvatar) {
    TowerButtonMask |= TowerMenuButtonBit::MoveHere;
  }
  if (manaBoost) {
    TowerButtonMask |= TowerMenuButtonBit::Boost;
  }

  TowerUpgradeBoostCache.clear();
  if (pd) {
    PDTowerPack& towers = pd->GetData().Tower;
    for (const PDTowerItem& t : towers.DataList) {
      TowerUpgradeBoostInfo info;
      info.Id = t.Id;
      info.CanBoost = manaBoost;
      info.HasNextUpgrade = towers.GetTower(t.Id + 1, false) != nullptr;
      TowerUpgradeBoostCache[t.Id] = info;
    }
  }
}

void HUD_Tower::SetTowerdMask(int32_t incMask, int32_t excMask) {
  TowerButtonIncludeMask = incMask;
  TowerButtonExcludeMask = excMask;
}

void HUD_Tower::MakeTowerAvailable(int32_t towerId) {
  if (TowerUpgradeBoostCache.count(towerId)) {
    return;
  }
  LEEngineHost& host = HostOf(Runner());
  PDManager* pd = host.GetPDManager();
  TowerUpgradeBoostInfo info;
  info.Id = towerId;
  info.CanBoost = pd && pd->GetData().CanBoostTower;
  TowerUpgradeBoostCache[towerId] = info;
  const GDManager* gd = host.GetGDManager();
  const GDTowerItem* wd = gd ? gd->GetTowerById(towerId) : nullptr;
  const int32_t level = wd ? wd->Level : towerId % 100;
  if (level != 1) {
    auto prev = TowerUpgradeBoostCache.find(towerId - 1);
    if (prev != TowerUpgradeBoostCache.end()) {
      prev->second.HasNextUpgrade = true;
    }
  } else {
    TowerButtonMask |= TowerMenuButtonBit::ForBaseTower(towerId);
  }
}

void HUD_Tower::EnableManaBoostForAllTower(bool b) {
  for (auto& [id, info] : TowerUpgradeBoostCache) {
    info.CanBoost = b;
  }
}

int32_t HUD_Tower::EffectiveMask() const {
  return (TowerButtonMask | TowerButtonIncludeMask) & ~TowerButtonExcludeMask;
}

int32_t HUD_Tower::BuildMenuMask(const TowerPlacement* tp) const {
  const int32_t mask = EffectiveMask();
  return tp && tp->HasMoveHere() ? (mask & TowerMenuButtonBit::MoveHere) : mask;
}

const TowerUpgradeBoostInfo* HUD_Tower::CacheEntry(int32_t towerId) const {
  auto it = TowerUpgradeBoostCache.find(towerId);
  return it == TowerUpgradeBoostCache.end() ? nullptr : &it->second;
}

const GDTowerItem* HUD_Tower::UpgradeData(int32_t towerId) const {
  const TowerUpgradeBoostInfo* info = CacheEntry(towerId);
  if (!info || !info->HasNextUpgrade) {
    return nullptr;
  }
  // A player record for a level the game data does not have offers nothing.
  const GDManager* gd = HostOf(Runner()).GetGDManager();
  return gd ? gd->GetTowerById(towerId + 1) : nullptr;
}

bool HUD_Tower::BoostOffered(int32_t towerId) const {
  const TowerUpgradeBoostInfo* info = CacheEntry(towerId);
  return (EffectiveMask() & TowerMenuButtonBit::Boost) != 0 && info && info->CanBoost;
}

float HUD_Tower::BoostCost(const GDTowerItem& wd) {
  // nearbyint rounds halves to even under the default rounding mode.
  return std::nearbyint(wd.Cost * wd.BoostCostMultiplier);
}

// ---------------------------------------------------------------- menu

void HUD_Tower::ShowTowerMenu(TowerPlacement* tp) {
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
  RefreshButtons(runner ? runner->SpiritMana : 0.0f);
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

void HUD_Tower::OpenMenuFor(TowerMenuKind kind) {
  menuKind = kind;
  TowerPlacement* tp = selectedTowerPlacement;
  for (HUD_TowerButton* b : Buttons()) {
    b->shown = false;
    b->reason = TowerActionCheck::Masked;
  }
  if (kind == TowerMenuKind::Build) {
    const int32_t mask = BuildMenuMask(tp);
    const bool moveHereOnly = tp && tp->HasMoveHere();
    for (HUD_TowerButton* b :
         {&BTN_Peashooter, &BTN_Slow, &BTN_Cannon, &BTN_Poison, &BTN_Chain, &BTN_MoveHere}) {
      b->shown = (mask & b->theButtonBit) != 0;
      if (!b->shown && moveHereOnly && (EffectiveMask() & b->theButtonBit)) {
        b->reason = TowerActionCheck::MoveHereOnly;
      }
      // A build button whose tower the game data lacks cannot be offered.
      if (b->shown && b->WeaponCode != 0 && !b->weaponData) {
        b->shown = false;
        b->reason = TowerActionCheck::UnknownTower;
      }
    }
    for (HUD_TowerButton* b : {&BTN_Upgrade, &BTN_Boost, &BTN_Sell}) {
      b->reason = TowerActionCheck::NotReady;
    }
  } else if (kind == TowerMenuKind::Upgrade) {
    const GDTowerItem* wd = tp ? tp->GetTowerData() : nullptr;
    const int32_t id = wd ? wd->Id : 0;
    BTN_Upgrade.weaponData = UpgradeData(id);
    BTN_Upgrade.cost = BTN_Upgrade.weaponData ? BTN_Upgrade.weaponData->Cost : 0.0f;
    BTN_Upgrade.shown = BTN_Upgrade.weaponData != nullptr;
    BTN_Upgrade.reason = BTN_Upgrade.shown ? TowerActionCheck::Ok : TowerActionCheck::NotUpgradable;
    BTN_Boost.weaponData = wd;
    BTN_Boost.cost = wd ? BoostCost(*wd) : 0.0f;
    BTN_Boost.shown = wd && BoostOffered(id);
    BTN_Boost.reason = BTN_Boost.shown ? TowerActionCheck::Ok : TowerActionCheck::NoBoost;
    BTN_Sell.weaponData = wd;
    BTN_Sell.cost = wd ? wd->Sell : 0.0f;
    BTN_Sell.shown = wd != nullptr;
    BTN_Sell.reason = TowerActionCheck::Ok;
    for (HUD_TowerButton* b :
         {&BTN_Peashooter, &BTN_Slow, &BTN_Cannon, &BTN_Poison, &BTN_Chain, &BTN_MoveHere}) {
      b->reason = TowerActionCheck::NotEmpty;
    }
  } else {
    for (HUD_TowerButton* b : Buttons()) {
      b->reason = TowerActionCheck::NotReady;
    }
  }
  for (HUD_TowerButton* b : Buttons()) {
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
  ManualUpdate(runner ? runner->SpiritMana : 0.0f, engine::Time::unscaledDeltaTime());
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
  if (selectedTowerPlacement->IsReady()) {
    wanted = TowerMenuKind::Upgrade;
  }
  if (wanted != menuKind) {
    OpenMenuFor(wanted);
  }

  RefreshButtons(spiritMana);
  FollowSpot();

  // Range rings: halfway to the target each frame, snapping within 0.01.
  auto approach = [](float& scale, float target) {
    scale += (target - scale) * 0.5f;
    if (std::fabs(target - scale) < 0.01f) {
      scale = target;
    }
    return scale == target;
  };
  if (rangeRingShown) {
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
    approach(ghostRingScale, ghostRingTarget);
    PlaceRing(rangeIndicatorGhost, ghostRingScale, true);
  }
}

void HUD_Tower::RefreshButtons(float spiritMana) {
  for (HUD_TowerButton* b : Buttons()) {
    if (!b->shown) {
      continue;
    }
    if (b == &BTN_Sell || !b->weaponData) {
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
  menuPosition.y =
      std::min(std::max(menuPosition.y, screenYMin + rectHalfHeight), screenYMax - rectHalfHeight);
}

float HUD_Tower::CurrentRangeTarget() const {
  const TowerPlacement* tp = selectedTowerPlacement;
  if (!tp || tp->IsEmpty() || !tp->GetTower()) {
    return EmptySpotRingRadius;
  }
  const float r = tp->GetTower()->GetCurrentRange();
  return r >= 0 ? r : EmptySpotRingRadius;
}

void HUD_Tower::ShowGhostRing(float radius) {
  const WeaponSystem* ws = HostOf(Runner()).GetWeaponSystem();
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
  if (!isVisible || !button.shown || !button.interactable) {
    return;
  }
  LEManagerHUD* hud = HUD();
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
  confirmMarkerShown = false;
  if (hud) {
    hud->PlayTowerButtonConfirm();
  }
  confirmed = true;
}

void HUD_Tower::OnClick_Build(int32_t buttonBit) {
  HUD_TowerButton* b = BuildButton(buttonBit);
  if (!b) {
    return;
  }
  bool confirmed = false;
  SelectOrConfirm(*b, confirmed);
  if (!confirmed) {
    if (b->isSelected && b->weaponData) {
      ShowGhostRing(b->weaponData->Range);
    }
    return;
  }
  TowerPlacement* tp = selectedTowerPlacement;
  const GDTowerItem* wd = b->weaponData;
  HideTowerMenu();
  if (LEManagerHUD* hud = HUD(); hud && wd) {
    hud->BuildTower(tp, *wd);
  }
}

void HUD_Tower::OnClick_Upgrade() {
  bool confirmed = false;
  SelectOrConfirm(BTN_Upgrade, confirmed);
  if (!confirmed) {
    if (BTN_Upgrade.isSelected && BTN_Upgrade.weaponData) {
      ShowGhostRing(BTN_Upgrade.weaponData->Range);
    }
    return;
  }
  TowerPlacement* tp = selectedTowerPlacement;
  const GDTowerItem* wd = BTN_Upgrade.weaponData;
  HideTowerMenu();
  if (LEManagerHUD* hud = HUD(); hud && wd) {
    hud->UpgradeTower(tp, *wd);
  }
}

void HUD_Tower::OnClick_Boost() {
  bool confirmed = false;
  SelectOrConfirm(BTN_Boost, confirmed);
  if (!confirmed || !BTN_Boost.weaponData) {
    return;
  }
  // The menu stays open with the button selected: each further tap boosts again.
  if (LEManagerHUD* hud = HUD()) {
    hud->BoostTower(selectedTowerPlacement, *BTN_Boost.weaponData, BTN_Boost.cost);
  }
  LEManager* runner = Runner();
  RefreshButtons(runner ? runner->SpiritMana : 0.0f);
}

void HUD_Tower::OnClick_Sell() {
  bool confirmed = false;
  SelectOrConfirm(BTN_Sell, confirmed);
  if (!confirmed) {
    return;
  }
  TowerPlacement* tp = selectedTowerPlacement;
  const GDTowerItem* wd = BTN_Sell.weaponData;
  const float refund = BTN_Sell.cost;
  HideTowerMenu();
  if (LEManagerHUD* hud = HUD(); hud && wd) {
    hud->SellTower(tp, *wd, refund);
  }
}

void HUD_Tower::OnClick_MoveHere() {
  bool confirmed = false;
  SelectOrConfirm(BTN_MoveHere, confirmed);
  if (!confirmed) {
    if (BTN_MoveHere.isSelected) {
      ShowGhostRing(AvatarBaseRange);
    }
    return;
  }
  TowerPlacement* tp = selectedTowerPlacement;
  HideTowerMenu();
  if (LEManager* runner = Runner()) {
    runner->MarkAvatarAsMoved();
  }
  if (LEManagerHUD* hud = HUD()) {
    hud->MoveAvatarHere(static_cast<LESpotHooks*>(tp));
  }
}

}  // namespace ug
