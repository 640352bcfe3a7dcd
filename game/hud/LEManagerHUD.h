#pragma once
// The HUD of a level: owns the game bar, the tower menu and the pause and end
// screens, and carries the screens' actions (pause, restart, quit, replay, next
// level); the tower actions are the level's (LETowerRules). It keeps the state of the screens it opens
// (fader, pause menu, end screen, sounds played) for tests and scripted players.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "game/hud/HUD_Tower.h"
#include "game/level/LEHUDHooks.h"

namespace engine {
class AudioSource;
}

namespace ug {

class HUD_EndScreen;
class HUD_EnergyTopup;
class HUD_Game;
class HUD_Menu;
class HUD_Tower;
class HUD_WaveProgressGroup2;
class LEManager;
class LESpotHooks;
class TowerPlacement;
struct GDTowerItem;

class LEManagerHUD : public engine::Component, public LEHUDHooks {
 public:
  static constexpr const char* ClassName = "LEManagerHUD";

  // The runner's HUD when it is this class, else null (a level without one, or with
  // another implementation of the hooks).
  static LEManagerHUD* Of(const LEManager& runner);
  static LEManagerHUD* Of(const LEManager* runner) { return runner ? Of(*runner) : nullptr; }

  void Awake() override;
  // The runner of the level this HUD belongs to (LEManager::AttachHUD tells it).
  void LinkRunner(LEManager* runner) override { runner_ = runner; }
  LEManager* Runner() const;

  // Level set-up: the fader fully opaque, the tamper marker checked.
  void Init() override;
  void SetFade(float v) override;
  float GetFade() const { return fadeAlpha; }

  // ---- the runner's hooks (LEHUDHooks) ----
  LEGameBarHooks* GameBar() override;
  LETopBarHooks* TopBar() override;
  // The wave progress display under this HUD (it registers at its Awake), or null.
  LEWaveProgressHooks* WaveProgress() override;
  void SetWaveProgress(HUD_WaveProgressGroup2* display) { waveProgress_ = display; }
  // The dialogue box and the info popup, made under this HUD on the first ask.
  LEDialogBoxHooks* DialogBox() override;
  LEInfoPopupHooks* InfoPopup() override;
  void SetShown(bool shown) override;
  void PlayNextWave() override { PlaySFX("acNextWave"); }
  void TapOnLevel(LESpotHooks* spot) override;

  void PlaySFX(const std::string& clip);
  void PlaySFXConfirm() { PlaySFX("acButtonConfirm"); }
  void PlaySFXDeny() { PlaySFX("acButtonDenied"); }
  void PlayTowerMenuUp() { PlaySFX("acTowerMenuUp"); }
  void PlayTowerButtonPreview() { PlaySFX("acTowerButtonPreview"); }
  void PlayTowerButtonConfirm() { PlaySFX("acTowerButtonConfirm"); }

  // Touch input: the tower menu over a spot, or closed.
  void ShowTowerUI(LESpotHooks* tp);
  void HideTowerUI();

  void MenuPause() override;
  void MenuResume() override;
  void MenuRestart();
  void MenuQuitToLevel();
  void MenuSpeedUp();
  void MenuSpeedNormal();
  void ShowEndScreen(bool isWin) override;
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
  // The sounds asked for, oldest first: the last SfxRecordRoom at most, as names kept
  // for the process (the code's own keys are kept at Awake), so recording one in play
  // allocates nothing.
  static constexpr size_t SfxRecordRoom = 64;
  std::vector<std::string_view> sfxPlayed;
  float lastSfxPitch = 1;
  LESpotHooks* towerMenuSpot = nullptr;
  bool towerMenuShown = false;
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
  LEManager* runner_ = nullptr;
  HUD_WaveProgressGroup2* waveProgress_ = nullptr;
  void LoadMainMenuFromLevel();
  // Consumes the energy, or (too little) plays the deny sound, opens the top-up and
  // returns false.
  bool PayEnergyOrTopUp(float price);
};

}  // namespace ug
