#pragma once
// What the runner and the level's events ask of the level's HUD. The HUD
// (LEManagerHUD and its screens) implements these and registers with the runner
// (LEManager::AttachHUD); the level never depends on the HUD's classes. A level
// without a HUD plays the same: nothing is shown, dialogues are skipped.
#include <cstdint>

namespace ug {

struct GDCreatureItem;
class LEManager;
class LESpotHooks;
class LETopBarHooks;
class LE_Dialog_Info;
class LE_Dialog_TalkingHead;
class LE_WaveAnnouncer;

// The game bar: trunk health, mana, score, the wave count and the next-wave panel
// (HUD_Game implements it). The bar reads the runner's values itself when told.
class LEGameBarHooks {
 public:
  virtual ~LEGameBarHooks() = default;
  // Level set-up: the values the bar starts from.
  virtual void Init(float trunk, float score, float mana, int waveTotalCount) = 0;
  virtual void UpdateMana() = 0;
  // The size the mana figure pulses to after a creature's mana (1.5 small, 2.5 large).
  virtual void SetManaFontSize(float v) = 0;
  virtual void UpdateScore() = 0;
  virtual void UpdateTrunkHP() = 0;
  virtual void SetWaveStats(int waveStarted, int waveTotal) = 0;
  // The next-wave panel for the runner's state (paused: the panel is put away).
  virtual void SetNextButtonPanel(bool gameIsPaused, bool dialogIsUp, bool waveAnnounceIsOn,
                                  bool gameIsSpedUp) = 0;
};

// One released creature's icon on the wave progress display (the creature moves it).
class LEWaveIconHooks {
 public:
  virtual ~LEWaveIconHooks() = default;
  // The creature's progress along its path, 0 to 1.
  virtual void SetTFX(float x) = 0;
  // The creature was defeated.
  virtual void SetIsLosing() = 0;
  // The creature reached the trunk.
  virtual void SetIsWinning() = 0;
};

// The wave progress display (HUD_WaveProgressGroup2 implements it).
class LEWaveProgressHooks {
 public:
  virtual ~LEWaveProgressHooks() = default;
  // Level set-up, with the number of creatures the level's pool holds.
  virtual void Init(int preloadCount) = 0;
  // An announcer starts (the display lists its waves' creature kinds) or ends.
  virtual void RegisterWaveAnnouncer(LE_WaveAnnouncer* lewa) = 0;
  virtual void ClearWaveAnnouncer(LE_WaveAnnouncer* lewa) = 0;
  // The released creature's icon on its path's row, or null (none free).
  // The icon shows the record's sprite (none for a null record).
  virtual LEWaveIconHooks* RegisterCreatureSpawned(int32_t pathId, const GDCreatureItem* creature) = 0;
};

// Told when a dialogue box has left the screen.
class LEDialogListener {
 public:
  virtual ~LEDialogListener() = default;
  virtual void FinishedTalking() = 0;
};

// The dialogue box that plays talking heads and voice-over bars (HUD_Dialog).
class LEDialogBoxHooks {
 public:
  virtual ~LEDialogBoxHooks() = default;
  virtual void InitDialog(LE_Dialog_TalkingHead* dTHead) = 0;
  // Room for the dialogue, asked by the event at load (playing it then allocates nothing).
  virtual void MakeRoomFor(const LE_Dialog_TalkingHead& dTHead) = 0;
  virtual void AddFinishedTalkingListener(LEDialogListener* listener) = 0;
  virtual void RemoveFinishedTalkingListener(LEDialogListener* listener) = 0;
};

// The information popup (HUD_DialogInfo); it tells the event when it has closed.
class LEInfoPopupHooks {
 public:
  virtual ~LEInfoPopupHooks() = default;
  virtual void InitDialog(LE_Dialog_Info* dInfo) = 0;
  // Room for the event's texts, asked by the event at load.
  virtual void MakeRoomFor(const LE_Dialog_Info& dInfo) = 0;
};

// The HUD of a level as the runner sees it (LEManagerHUD implements it).
class LEHUDHooks {
 public:
  virtual ~LEHUDHooks() = default;
  // The runner this HUD belongs to (AttachHUD tells it).
  virtual void LinkRunner(LEManager* runner) = 0;
  // Level set-up: the fader fully opaque, the screens reset.
  virtual void Init() = 0;

  // The HUD's parts; each may be null (a HUD without that screen).
  virtual LEGameBarHooks* GameBar() = 0;
  virtual LETopBarHooks* TopBar() = 0;
  virtual LEWaveProgressHooks* WaveProgress() = 0;
  // The dialogue box and the info popup, made on the first ask.
  virtual LEDialogBoxHooks* DialogBox() = 0;
  virtual LEInfoPopupHooks* InfoPopup() = 0;

  // The full-screen fader: 0 clear, 1 black.
  virtual void SetFade(float opaque01) = 0;
  // The whole HUD off while a cutscene plays, and back.
  virtual void SetShown(bool shown) = 0;
  // The pause menu, opened and closed with the runner's pause.
  virtual void MenuPause() = 0;
  virtual void MenuResume() = 0;
  // The next-wave button's sound.
  virtual void PlayNextWave() = 0;
  // The level has ended: the end screen, won or lost.
  virtual void ShowEndScreen(bool isWin) = 0;
  // A tap on the level: on a spot (non-null) its tower menu opens, elsewhere the
  // menu closes; nothing once the level has ended and the menu is gone.
  virtual void TapOnLevel(LESpotHooks* spot) = 0;
};

}  // namespace ug
