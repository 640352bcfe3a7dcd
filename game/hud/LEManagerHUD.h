#pragma once
// The HUD of a level: owns the game bar and carries the actions that change the
// level on the player's behalf (build, upgrade, boost, sell, move the avatar,
// pause, restart, quit, replay). It keeps the state of the screens it opens
// (fader, pause menu, end screen, sounds played) for tests and scripted players.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/hud/HUD_Tower.h"

namespace engine {
class AudioSource;
}

namespace ug {

class HUD_EndScreen;
class HUD_EnergyTopup;
class HUD_Game;
class HUD_Menu;
class HUD_Tower;
class LEManager;
class LESpotHooks;
class TowerPlacement;
struct GDTowerItem;

class LEManagerHUD : public engine::Component {
 public:
  static constexpr const char* ClassName = "LEManagerHUD";

  void Awake() override;

  // Level set-up: the fader fully opaque, the tamper marker checked.
  void Init();
  void SetFade(float v);
  float GetFade() const { return fadeAlpha; }

  void PlaySFX(const std::string& clip);
  void PlaySFXConfirm() { PlaySFX("acButtonConfirm"); }
  void PlaySFXDeny() { PlaySFX("acButtonDenied"); }
  void PlayTowerMenuUp() { PlaySFX("acTowerMenuUp"); }
  void PlayTowerButtonPreview() { PlaySFX("acTowerButtonPreview"); }
  void PlayTowerButtonConfirm() { PlaySFX("acTowerButtonConfirm"); }
  void PlayNextWave() { PlaySFX("acNextWave"); }

  // Touch input: the tower menu over a spot, or closed.
  void ShowTowerUI(LESpotHooks* tp);
  void HideTowerUI();

  // ---- tower commands as the tower menu confirms them ----
  // The amounts are those the menu shows; the rules are the menu's (see below). Each
  // returns false (nothing changed) without a spot, or when the spot cannot run it.
  // Build: a tower of wd.PrefabKey from the pool, built on the spot; mana -= wd.Cost.
  bool BuildTower(TowerPlacement* tp, const GDTowerItem& wd);
  // Upgrade to wd (the next level's record); mana -= wd.Cost.
  bool UpgradeTower(TowerPlacement* tp, const GDTowerItem& wd);
  // One boost for the standing tower; mana -= cost.
  bool BoostTower(TowerPlacement* tp, const GDTowerItem& wd, float cost);
  // Selling starts; mana += sellCost at once.
  bool SellTower(TowerPlacement* tp, const GDTowerItem& wd, float sellCost);
  // Releases the avatar's current spot (when another), occupies this one and sends
  // her there.
  void MoveAvatarHere(LESpotHooks* tp);
  void SetTowerMask(int32_t incMask, int32_t excMask);

  // ---- the player's tower actions with the menu's rules ----
  // What a player could do by tapping the spot and confirming a button: refused
  // (false, nothing charged) when the menu would not offer the button, would show
  // it greyed out for want of mana, or the spot cannot be tapped (the avatar stands
  // on it). towerId is a level-1 tower id (HardedBaseTowerCode).
  bool BuildTower(TowerPlacement* tp, int32_t towerId);
  bool UpgradeTower(TowerPlacement* tp);
  bool BoostTower(TowerPlacement* tp);
  bool SellTower(TowerPlacement* tp);
  // Move-here from the menu of an empty spot (marks the avatar as moved first).
  bool MoveAvatarHere(TowerPlacement* tp);

  TowerActionCheck CheckBuild(const TowerPlacement* tp, int32_t towerId) const;
  TowerActionCheck CheckUpgrade(const TowerPlacement* tp) const;
  TowerActionCheck CheckBoost(const TowerPlacement* tp) const;
  TowerActionCheck CheckSell(const TowerPlacement* tp) const;
  TowerActionCheck CheckMoveHere(const TowerPlacement* tp) const;
  bool CanBuildTower(const TowerPlacement* tp, int32_t towerId) const {
    return CheckBuild(tp, towerId) == TowerActionCheck::Ok;
  }
  bool CanUpgradeTower(const TowerPlacement* tp) const { return CheckUpgrade(tp) == TowerActionCheck::Ok; }
  bool CanBoostTower(const TowerPlacement* tp) const { return CheckBoost(tp) == TowerActionCheck::Ok; }
  bool CanSellTower(const TowerPlacement* tp) const { return CheckSell(tp) == TowerActionCheck::Ok; }
  bool CanMoveAvatarHere(const TowerPlacement* tp) const { return CheckMoveHere(tp) == TowerActionCheck::Ok; }

  // Costs and refunds (-1 when there is nothing to price).
  float GetBuildCost(int32_t towerId) const;             // the level-1 record's Cost
  float GetUpgradeCost(const TowerPlacement* tp) const;  // the next level's Cost
  float GetBoostCost(const TowerPlacement* tp) const;    // Cost x BoostCostMultiplier, halves to even
  float GetSellRefund(const TowerPlacement* tp) const;   // the current record's Sell
  // The level's SpiritMana (0 without a runner).
  float GetMana() const;

  void MenuPause();
  void MenuResume();
  void MenuRestart();
  void MenuQuitToLevel();
  void MenuSpeedUp();
  void MenuSpeedNormal();
  void ShowEndScreen(bool isWin);
  void EndBackToMenu();
  void EndLevelCompleted();
  void EndReplay();
  // The next level of the pack, paid with its energy once energy is in use; false
  // (the top-up opens) when the energy is short, or when there is no next level.
  bool EndNextLevel();
  bool HasNextLevel() const;
  // A replay after a win: as EndReplay, but refused (the top-up opens) when the
  // energy is short of the retry price.
  bool EndReplayChecked();
  void EndShowReward();
  // The energy top-up panel, over whatever screen asked for it.
  void OpenEnergyTopup();

  // ---- the buttons of the HUD's screens, by name ----
  // "pause", "menu.resume", "end.retry", "reward.next", ... (HUD_Buttons.cpp lists them).
  // Whether the button is on screen and can be pressed now, and pressing it.
  bool ButtonShown(const std::string& name) const;
  bool PressButton(const std::string& name);

  // Played for a HUD sound the package has no clip of.
  static constexpr const char* FallbackClip = "SFX_Click";

  HUD_Game* hudGame = nullptr;
  engine::AudioSource* asHUD = nullptr;  // made at Awake when the object has none
  HUD_Tower* hudTower = nullptr;         // made at Awake when the scene has none
  HUD_Menu* hudMenu = nullptr;           // the pause menu, likewise
  HUD_EndScreen* hudEnd = nullptr;       // the end screen with its reward pane, likewise
  HUD_EnergyTopup* hudEnergyTopup = nullptr;  // the top-up panel, likewise

  // ---- kept state ----
  float faderAlpha = 1;  // the fader colour's own alpha, remembered at Init
  float fadeAlpha = 0;
  bool faderActive = false;
  bool tamperMarkerShown = false;
  std::vector<std::string> sfxPlayed;
  float lastSfxPitch = 1;
  LESpotHooks* towerMenuSpot = nullptr;
  bool towerMenuShown = false;
  int32_t towerIncludeMask = 0, towerExcludeMask = 0;
  bool pauseMenuShown = false;
  bool energyTopupShown = false;    // the energy top-up panel (a restart the player cannot afford)
  int32_t pauseEnergyRequired = 0;  // restart price read when the pause menu opened
  bool towerCanvasVisible = true;
  bool menuCanvasVisible = false;
  bool endScreenShown = false;
  bool endScreenIsWin = false;
  bool rewardShown = false;
  // How the player left the level ("menu", "next", "retry", "restart", "quit"), once left.
  std::string exitTaken;

 private:
  LEManager* Runner() const;
  const GDTowerItem* TowerRecord(int32_t towerId) const;
  bool HasFreeTower(const std::string& prefabKey) const;
  static bool AvatarBlocksTaps(const TowerPlacement* tp);
  static TowerActionCheck CheckTap(const TowerPlacement* tp);
  void LoadMainMenuFromLevel();
  // Consumes the energy, or (too little) plays the deny sound, opens the top-up and
  // returns false.
  bool PayEnergyOrTopUp(float price);
};

}  // namespace ug
