#pragma once
// The HUD of a level: owns the game bar and carries the actions that change the
// level on the player's behalf (build, upgrade, boost, sell, move the avatar,
// pause, restart, quit, replay). It keeps the state of the screens it opens
// (fader, pause menu, end screen, sounds played) for tests and scripted players.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace ug {

class HUD_Game;
class LEManager;
class LESpotHooks;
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

  void ShowTowerUI(LESpotHooks* tp);
  void HideTowerUI();
  bool BuildTower(LESpotHooks* tp, const GDTowerItem& wd);
  void UpgradeTower(LESpotHooks* tp, const GDTowerItem& wd);
  void BoostTower(LESpotHooks* tp, const GDTowerItem& wd, float cost);
  void SellTower(LESpotHooks* tp, const GDTowerItem& wd, float sellCost);
  void MoveAvatarHere(LESpotHooks* tp);
  void SetTowerMask(int32_t incMask, int32_t excMask);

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
  void EndNextLevel();
  void EndShowReward();

  HUD_Game* hudGame = nullptr;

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
  int32_t pauseEnergyRequired = 0;  // restart price read when the pause menu opened
  bool towerCanvasVisible = true;
  bool menuCanvasVisible = false;
  bool endScreenShown = false;
  bool endScreenIsWin = false;
  bool rewardShown = false;

 private:
  LEManager* Runner() const;
};

}  // namespace ug
