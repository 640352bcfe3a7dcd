#pragma once
// The tower menu that opens over a tapped placement spot. It keeps the menu's state
// (the selected spot, which buttons are shown and enabled and why, the selected
// button awaiting its confirming tap, the range rings) and shows what the level's
// tower rules (LETowerRules) offer; a confirming tap runs the rules' command.
#include <array>
#include <cstdint>

#include "engine/core/Maths.h"
#include "engine/scene/Component.h"
#include "game/hud/HUD_Buttons.h"
#include "game/hud/HUD_LevelLink.h"
#include "game/level/LETowerRules.h"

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

// One button of the menu, as the screen would draw it.
struct HUD_TowerButton {
  int32_t theButtonBit = 0;
  int32_t WeaponCode = 0;  // tower id of a build button, 0 for the others
  const GDTowerItem* weaponData = nullptr;
  float cost = 0;
  bool charged = false;  // the mana pays `cost` (enabled only when it can)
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
  // come from the camera (the level's main camera when null).
  void Init(engine::SceneCamera* cam = nullptr);
  void ShowTowerMenu(TowerPlacement* tp);
  void HideTowerMenu();

  // Button taps: the first selects, a second on the same button confirms.
  void OnClick_Build(int32_t buttonBit);
  void OnClick_Upgrade();
  void OnClick_Boost();
  void OnClick_Sell();
  void OnClick_MoveHere();

  void Update() override;
  // One frame of the menu against the runner's mana (Update calls it).
  void ManualUpdate(float spiritMana, float dt);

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
  LETowerRules* Rules() const;
  void OpenMenuFor(TowerMenuKind kind);
  // Shown buttons the mana pays for are enabled exactly when it can pay their cost.
  void RefreshButtons(float spiritMana);
  void SelectOrConfirm(HUD_TowerButton& button, bool& confirmed);
  // After the confirming tap: the menu hides, then the command runs on its spot.
  template <class Command>
  void HideAndRun(HUD_Buttons::Command tap, int32_t towerId, Command command);
  void ShowGhostRing(float radius);
  float CurrentRangeTarget() const;
  void PlaceRing(engine::GameObject* ring, float scale, bool shown) const;
  void FollowSpot();
  mutable HUD_LevelLink level_;  // Runner and HUD are asked every frame
};

}  // namespace ug
