#pragma once
// The tower menu that opens over a tapped placement spot. It keeps the menu's state
// (the selected spot, which buttons are shown and enabled and why, the selected
// button awaiting its confirming tap, the range rings) and the rules behind it: the
// build mask from the player's towers and the level's include and exclude masks, the
// upgrade and boost cache per tower id, the costs. The HUD's checked tower actions
// (LEManagerHUD) ask the same rules, so a scripted player meets what a player sees.
#include <array>
#include <cstdint>
#include <map>

#include "engine/core/Maths.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class SceneCamera;
}  // namespace engine

namespace ug {

class LEManager;
class LEManagerHUD;
class TowerPlacement;
struct GDTowerItem;

enum class TowerMenuKind : int32_t { Hidden = 0, Build = 1, Upgrade = 2, Busy = 3 };

// Why a tower action is offered or not (Ok: offered and affordable).
enum class TowerActionCheck : int32_t {
  Ok = 0,
  NoSpot,         // no placement given
  NotEmpty,       // building needs an empty spot
  NotReady,       // the spot is busy (building, upgrading, selling) or empty
  Masked,         // the button's bit is not in the effective mask
  MoveHereOnly,   // the spot is a move-here target: only move-here is offered
  UnknownTower,   // no such tower record in the game data
  NotUpgradable,  // the player has no next level of this tower (or it is the last)
  NoBoost,        // boosting is not enabled for this tower
  NotEnoughMana,
  NoAvatar,
  AvatarHere,   // the avatar stands on (or walks to) this spot already
  NoFreeTower,  // the level's tower pool has none of this kind left
};
const char* ToString(TowerActionCheck check);

struct TowerUpgradeBoostInfo {
  int32_t Id = 0;
  bool HasNextUpgrade = false;
  bool CanBoost = false;
};

// One button of the menu, as the screen would draw it.
struct HUD_TowerButton {
  int32_t theButtonBit = 0;
  int32_t WeaponCode = 0;  // tower id of a build button, 0 for the others
  const GDTowerItem* weaponData = nullptr;
  float cost = 0;
  bool isSelected = false;
  bool shown = false;
  bool interactable = false;
  // Why it is hidden or greyed out (Ok when shown and enabled).
  TowerActionCheck reason = TowerActionCheck::Masked;
};

class HUD_Tower : public engine::Component {
 public:
  static constexpr const char* ClassName = "HUD_Tower";
  static constexpr float RingRefreshTime = 0.5f;
  static constexpr float EmptySpotRingRadius = 0.5f;

  HUD_Tower();

  // Level set-up: build buttons take their tower data and cost, the screen limits
  // come from the camera (the level's main camera when null), then the mask and the
  // upgrade/boost cache from the player's towers, the avatar and the lanterns.
  void Init(engine::SceneCamera* cam = nullptr);
  void ShowTowerMenu(TowerPlacement* tp);
  void HideTowerMenu();
  void SetTowerdMask(int32_t incMask, int32_t excMask);
  void MakeTowerAvailable(int32_t towerId);
  void EnableManaBoostForAllTower(bool b);

  // Button taps: the first selects, a second on the same button confirms.
  void OnClick_Build(int32_t buttonBit);
  void OnClick_Upgrade();
  void OnClick_Boost();
  void OnClick_Sell();
  void OnClick_MoveHere();

  void Update() override;
  // One frame of the menu against the runner's mana (Update calls it).
  void ManualUpdate(float spiritMana, float dt);

  // ---- the rules ----
  // (TowerButtonMask | include) without the exclude bits.
  int32_t EffectiveMask() const;
  // The build-menu mask for a spot: the effective mask, or only its MoveHere bit on
  // a spot marked as the move-here target.
  int32_t BuildMenuMask(const TowerPlacement* tp) const;
  const TowerUpgradeBoostInfo* CacheEntry(int32_t towerId) const;
  // The record an upgrade of this tower leads to, or null when none is offered.
  const GDTowerItem* UpgradeData(int32_t towerId) const;
  // Boost offered for this tower: the Boost bit in force and the cache allows it.
  bool BoostOffered(int32_t towerId) const;
  // Boost price: Cost x BoostCostMultiplier rounded to the nearest whole number,
  // halves to even.
  static float BoostCost(const GDTowerItem& wd);

  // ---- scene-set ----
  bool KeepUIOnscreen = true;
  float ScreenLimitYMin = 0.1f, ScreenLimitYMax = 0.9f;  // fractions of the screen height
  engine::Vector2 MenuSize{420.0f, 300.0f};              // the menu rectangle, in pixels at full resolution

  // ---- state ----
  // Where the menu sits on screen (pixels): over the spot, kept on screen.
  engine::Vector2 menuPosition{0.0f, 0.0f};
  engine::SceneCamera* mainCamera = nullptr;
  float screenWidth = 0, screenYMin = 0, screenYMax = 0, rectHalfWidth = 0, rectHalfHeight = 0;
  HUD_TowerButton BTN_Peashooter, BTN_Slow, BTN_Cannon, BTN_Poison, BTN_Chain;
  HUD_TowerButton BTN_Upgrade, BTN_Boost, BTN_Sell, BTN_MoveHere;
  int32_t TowerButtonMask = -1;
  int32_t TowerButtonIncludeMask = 0;
  int32_t TowerButtonExcludeMask = 0;
  std::map<int32_t, TowerUpgradeBoostInfo> TowerUpgradeBoostCache;
  TowerPlacement* selectedTowerPlacement = nullptr;
  HUD_TowerButton* selectedHUDButton = nullptr;
  TowerMenuKind menuKind = TowerMenuKind::Hidden;
  bool isVisible = false;
  bool confirmMarkerShown = false;
  bool backgroundSelected = false;  // BGColorSelected while a button is selected
  // Range rings: the spot's (or tower's) range and the preview of a selected option.
  bool rangeRingShown = false, ghostRingShown = false;
  float rangeRingScale = 0, rangeRingTarget = 0, ghostRingScale = 0, ghostRingTarget = 0;
  float ringRefreshTimer = 0;
  bool checkingRangeChanges = false;
  engine::GameObject* rangeIndicator = nullptr;
  engine::GameObject* rangeIndicatorGhost = nullptr;

  // The nine buttons in a fixed order (five build buttons first).
  std::array<HUD_TowerButton*, 9> Buttons();
  HUD_TowerButton* BuildButton(int32_t buttonBit);

 private:
  LEManager* Runner() const;
  LEManagerHUD* HUD() const;
  void OpenMenuFor(TowerMenuKind kind);
  // Shown buttons with tower data are enabled exactly when the mana pays their cost.
  void RefreshButtons(float spiritMana);
  void SelectOrConfirm(HUD_TowerButton& button, bool& confirmed);
  void ShowGhostRing(float radius);
  float CurrentRangeTarget() const;
  void PlaceRing(engine::GameObject* ring, float scale, bool shown) const;
  void FollowSpot();
};

}  // namespace ug
