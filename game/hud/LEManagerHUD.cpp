/*
 * Passes the level's calls on to the HUD screens and the player's choices on to the engine host.
 * Awake gathers or makes the screens and attaches to the runner; Init sets the fader and the
 * tamper marker for a level. Runner and host are looked up afresh in the calls that need them,
 * with the detached host used when there is no runner. The exits settle energy first, then note
 * how the player left, and call the host last. The kept flags are set whether or not a screen
 * object exists to show them.
 */
#include "game/hud/LEManagerHUD.h"

#include <set>
#include <type_traits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/audio/AudioKeys.h"
#include "game/audio/GameAudio.h"
#include "game/combat/TowerBase.h"
#include "game/combat/TowerPlacement.h"
#include "game/data/GDManager.h"
#include "game/data/GDTower.h"
#include "game/hud/HUD_Dialog.h"
#include "game/hud/HUD_DialogInfo.h"
#include "game/hud/HUD_EndScreen.h"
#include "game/hud/HUD_EnergyTopup.h"
#include "game/hud/HUD_Game.h"
#include "game/hud/HUD_Menu.h"
#include "game/hud/HUD_Tower.h"
#include "game/hud/HUD_WaveProgressGroup2.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/creatures/LEManagerPool.h"
#include "game/player/LevelStatusInfo.h"
#include "game/player/PDManager.h"
#include "game/services/GameEngineAnalytic.h"

namespace ug {

namespace {

// Gates the energy charges and refunds below. Null player data gives false, so callers may use pd
// unchecked once this has returned true.
bool EnergyMenuVisible(PDManager* pd) {
  return pd && pd->GetData().IsMenuVisible(MenuVisibilityType::Energy);
}

// Both ids come out as 0 without a status or level item, so the analytics calls still have values
// to send.
void LevelIds(const LevelStatusInfo* lsi, int& pack, int& level) {
  pack = lsi && lsi->gdLevelItem ? lsi->gdLevelItem->ParentId : 0;
  level = lsi && lsi->gdLevelItem ? lsi->gdLevelItem->Id : 0;
}

LEEngineHost& HostOf(const LEManager* runner) {
  return runner ? runner->Host() : LEEngineHost::Detached();
}

}  // namespace

LEManagerHUD* LEManagerHUD::Of(const LEManager& runner) {
  return dynamic_cast<LEManagerHUD*>(runner.HUD());
}

LEManager* LEManagerHUD::Runner() const {
  if (runner_) {
    return runner_;
  }
  // Searched again on every call until LinkRunner has stored a runner, as the result is not kept.
  return gameObject().GetComponentInParent<LEManager>(true);
}

namespace {

// The names of the sounds the HUD has recorded, for the life of the process.
std::string_view KeptSoundName(const std::string& name) {
  // Set nodes do not move when others are inserted and nothing is erased here, so the views held
  // in sfxPlayed stay valid.
  static std::set<std::string, std::less<>> names;
  auto it = names.find(name);
  if (it == names.end()) {
    it = names.insert(name).first;
  }
  return *it;
}

}  // namespace

void LEManagerHUD::Awake() {
  // PlaySFX trims the record before it can outgrow this room, so its push_back does not
  // reallocate.
  sfxPlayed.reserve(SfxRecordRoom);
  for (const std::string& key : AudioKeys::All()) {
    KeptSoundName(key);
  }
  if (!asHUD) {
    asHUD = GetComponent<engine::AudioSource>();
  }
  if (!asHUD) {
    asHUD = gameObject().AddComponent<engine::AudioSource>();
    asHUD->ignoreListenerPause = true;  // the pause menu's buttons sound while paused
  }
  // Unlike the screens below, the game bar is not made when absent: hudGame can stay null and its
  // users must check.
  if (!hudGame) {
    hudGame = GetComponentInChildren<HUD_Game>(true);
  }
  // The screens the scene has, else made on this object.
  auto ensure = [this](auto*& part) {
    using Part = std::remove_pointer_t<std::remove_reference_t<decltype(part)>>;
    if (!part) {
      part = GetComponentInChildren<Part>(true);
    }
    if (!part) {
      part = gameObject().AddComponent<Part>();
    }
  };
  ensure(hudTower);
  ensure(hudMenu);
  ensure(hudEnd);
  ensure(hudEnergyTopup);
  // The screens are in place by now. A runner that already has a HUD keeps it.
  if (LEManager* m = Runner(); m && !m->HUD()) {
    m->AttachHUD(this);
  }
}

void LEManagerHUD::Init() {
  faderAlpha = 1;
  SetFade(1);
  LEEngineHost& host = HostOf(Runner());
  const GDManager* gd = host.GetGDManager();
  const PDManager* pd = host.GetPDManager();
  // Either flag is enough to show the marker; a missing manager counts as not flagged.
  tamperMarkerShown = (gd && gd->HasBeenHeeecked()) || (pd && pd->hasBeenHeecked);
  if (hudTower) {
    hudTower->Init();
  }
}

LEGameBarHooks* LEManagerHUD::GameBar() {
  return hudGame;
}

LETopBarHooks* LEManagerHUD::TopBar() {
  return gameObject().GetComponentInChildren<LETopBarHooks>(true);
}

LEWaveProgressHooks* LEManagerHUD::WaveProgress() {
  // Covers a display that has not registered through SetWaveProgress. A failed search is not
  // remembered, so the next call looks again.
  if (!waveProgress_) {
    waveProgress_ = GetComponentInChildren<HUD_WaveProgressGroup2>(true);
  }
  return waveProgress_;
}

LEDialogBoxHooks* LEManagerHUD::DialogBox() {
  LEManager* runner = Runner();
  return runner ? HUD_Dialog::Ensure(*runner) : nullptr;
}

LEInfoPopupHooks* LEManagerHUD::InfoPopup() {
  LEManager* runner = Runner();
  return runner ? HUD_DialogInfo::Ensure(*runner) : nullptr;
}

void LEManagerHUD::SetShown(bool shown) {
  gameObject().SetActive(shown);
}

void LEManagerHUD::TapOnLevel(LESpotHooks* spot) {
  // ShowEndScreen clears this flag, so taps after the end of the level neither open nor close the
  // tower menu.
  if (!towerCanvasVisible) {
    return;
  }
  if (spot) {
    ShowTowerUI(spot);
  } else {
    HideTowerUI();
  }
}

void LEManagerHUD::SetFade(float v) {
  fadeAlpha = v;
  // Nearly transparent counts as off: 0.0005 is kept in fadeAlpha but leaves the fader inactive.
  faderActive = v > 0.001f;
}

void LEManagerHUD::PlaySFX(const std::string& clip) {
  lastSfxPitch = engine::Random::Range(0.9f, 1.1f);
  // Dropping half at once spares shifting the record on every sound: at 64 entries the oldest 32
  // go and the new one becomes the 33rd.
  if (sfxPlayed.size() >= SfxRecordRoom) {
    sfxPlayed.erase(sfxPlayed.begin(), sfxPlayed.begin() + SfxRecordRoom / 2);
  }
  // Recorded before the source is checked and under the name asked for, so the record also holds
  // sounds that were silent or replaced by the click.
  sfxPlayed.push_back(KeptSoundName(clip));
  if (!asHUD) {
    return;
  }
  // The package's sound of that name, else its plain click.
  GameAudio& clips = HostOf(Runner()).ClipLibrary();
  std::shared_ptr<const engine::AudioClip> sound = clips.Clip(clip);
  if (!sound) {
    sound = clips.Clip(FallbackClip);
  }
  if (sound) {
    asHUD->SetPitch(lastSfxPitch);
    asHUD->PlayOneShot(sound);
  }
}

void LEManagerHUD::ShowTowerUI(LESpotHooks* tp) {
  towerMenuSpot = tp;
  towerMenuShown = true;
  if (hudTower) {
    hudTower->ShowTowerMenu(TowerPlacement::From(tp));
  }
  PlayTowerMenuUp();
}

void LEManagerHUD::HideTowerUI() {
  towerMenuSpot = nullptr;
  towerMenuShown = false;
  if (hudTower) {
    hudTower->HideTowerMenu();
  }
}

void LEManagerHUD::MenuPause() {
  pauseMenuShown = true;
  menuCanvasVisible = true;
  // The pause menu prices a restart each time it opens.
  if (hudMenu) {
    hudMenu->Init();
    // MenuRestart charges this stored price instead of asking for one again.
    pauseEnergyRequired = static_cast<int32_t>(hudMenu->energyRequired);
  } else if (LEManager* runner = Runner(); runner && runner->LevelStatus()) {
    pauseEnergyRequired = runner->LevelStatus()->RestartEnergyRequirement();
  }
}

// Also puts away a top-up panel opened over the pause menu, and resets both transition states so
// that neither resumes half-way.
void LEManagerHUD::MenuResume() {
  pauseMenuShown = false;
  menuCanvasVisible = false;
  energyTopupShown = false;
  if (hudEnergyTopup) {
    hudEnergyTopup->panelActive = false;
    hudEnergyTopup->state = HUD_EnergyTopup::TransitionState::None;
  }
  if (hudMenu) {
    hudMenu->state = HUD_Menu::TransitionState::None;
  }
}

void LEManagerHUD::MenuRestart() {
  LEEngineHost& host = HostOf(Runner());
  LEManager* runner = Runner();
  LevelStatusInfo* lsi = runner ? runner->LevelStatus() : nullptr;
  PDManager* pd = host.GetPDManager();
  // Within the free threshold a restart costs nothing; past it, the price read by MenuPause is
  // consumed.
  if (EnergyMenuVisible(pd) && lsi && !lsi->IsWithinEnergyFreeThreshold()) {
    pd->GetData().Energy.Consume(static_cast<float>(pauseEnergyRequired));
  }
  int pack = 0, level = 0;
  LevelIds(lsi, pack, level);
  GameEngineAnalytic::Restart(pack, level);
  host.SetGameSpeed_Normal();
  // Noted before the restart is requested, so this object is not touched after the host call.
  exitTaken = "restart";
  host.RestartLevel();
}

void LEManagerHUD::MenuQuitToLevel() {
  LEEngineHost& host = HostOf(Runner());
  LEManager* runner = Runner();
  if (LevelStatusInfo* lsi = runner ? runner->LevelStatus() : nullptr) {
    PDManager* pd = host.GetPDManager();
    // The reverse of the restart rule: quitting early gives the level's energy back. A level that
    // requires 5 returns 5, and one without a level item returns the default.
    if (EnergyMenuVisible(pd) && lsi->IsWithinEnergyFreeThreshold()) {
      const int32_t energy =
          lsi->gdLevelItem ? lsi->gdLevelItem->EnergyRequired : LevelStatusInfo::DefaultEnergyRequired;
      pd->GetData().Energy.Topup(static_cast<float>(energy));
    }
    int pack = 0, level = 0;
    LevelIds(lsi, pack, level);
    GameEngineAnalytic::Quit(pack, level);
  }
  exitTaken = "quit";
  LoadMainMenuFromLevel();
}

void LEManagerHUD::MenuSpeedUp() {
  HostOf(Runner()).SetGameSpeed_Fast();
}

void LEManagerHUD::MenuSpeedNormal() {
  HostOf(Runner()).SetGameSpeed_Normal();
}

// Closes the playing screens before the end screen is set up, and drops fast speed so the end
// screen does not run under it.
void LEManagerHUD::ShowEndScreen(bool isWin) {
  HostOf(Runner()).SetGameSpeed_Normal();
  if (hudGame) {
    hudGame->SetVisible(false);
  }
  towerCanvasVisible = false;
  menuCanvasVisible = false;
  towerMenuShown = false;
  if (hudTower) {
    hudTower->HideTowerMenu();
  }
  endScreenShown = true;
  endScreenIsWin = isWin;
  if (hudEnd) {
    hudEnd->InitScene(isWin);
  }
}

void LEManagerHUD::LoadMainMenuFromLevel() {
  engine::LogInfo("Level: back to the main menu");
  HostOf(Runner()).LoadMainMenu();
}

void LEManagerHUD::EndBackToMenu() {
  exitTaken = "menu";
  LoadMainMenuFromLevel();
}

void LEManagerHUD::EndLevelCompleted() {
  exitTaken = "menu";
  LoadMainMenuFromLevel();
}

void LEManagerHUD::EndReplay() {
  LEEngineHost& host = HostOf(Runner());
  LEManager* runner = Runner();
  LevelStatusInfo* lsi = runner ? runner->LevelStatus() : nullptr;
  PDManager* pd = host.GetPDManager();
  // The retry price is requested only when energy is in use, because a request counts towards the
  // discount.
  if (EnergyMenuVisible(pd) && lsi) {
    pd->GetData().Energy.Consume(static_cast<float>(lsi->RetryEnergyRequirement()));
  }
  int pack = 0, level = 0;
  LevelIds(lsi, pack, level);
  GameEngineAnalytic::Retry(pack, level);
  host.SetGameSpeed_Normal();
  exitTaken = "retry";
  host.RestartLevel();
}

bool LEManagerHUD::EndReplayChecked() {
  LEManager* runner = Runner();
  LevelStatusInfo* lsi = runner ? runner->LevelStatus() : nullptr;
  // One price request: it counts towards the retry discount.
  if (lsi && EnergyMenuVisible(HostOf(runner).GetPDManager()) &&
      !PayEnergyOrTopUp(static_cast<float>(lsi->RetryEnergyRequirement()))) {
    return false;
  }
  // Reached only when the price is paid or nothing is due; a refusal has already played the deny
  // sound and returned.
  PlaySFXConfirm();
  int pack = 0, level = 0;
  LevelIds(lsi, pack, level);
  GameEngineAnalytic::Retry(pack, level);
  HostOf(runner).SetGameSpeed_Normal();
  exitTaken = "retry";
  HostOf(runner).RestartLevel();
  return true;
}

bool LEManagerHUD::PayEnergyOrTopUp(float price) {
  PDManager* pd = HostOf(Runner()).GetPDManager();
  // Without player data there is nothing to charge, so the price counts as paid.
  if (!pd) {
    return true;
  }
  // Checked before consuming, so a refusal leaves the energy untouched. An exact match is enough:
  // 5 energy pays a price of 5.
  if (!pd->GetData().Energy.HasEqualOrMore(price)) {
    PlaySFXDeny();
    OpenEnergyTopup();
    return false;
  }
  pd->GetData().Energy.Consume(price);
  return true;
}

bool LEManagerHUD::HasNextLevel() const {
  const LEManager* runner = Runner();
  const LevelStatusInfo* lsi = runner ? runner->LevelStatus() : nullptr;
  const GDManager* gd = HostOf(runner).GetGDManager();
  return lsi && lsi->gdLevelItem && gd && gd->GetNextLevel(*lsi->gdLevelItem);
}

bool LEManagerHUD::EndNextLevel() {
  LEManager* runner = Runner();
  LEEngineHost& host = HostOf(runner);
  LevelStatusInfo* lsi = runner ? runner->LevelStatus() : nullptr;
  GDManager* gd = host.GetGDManager();
  PDManager* pd = host.GetPDManager();
  const GDLevelItem* next = lsi && lsi->gdLevelItem && gd ? gd->GetNextLevel(*lsi->gdLevelItem) : nullptr;
  const GDLevelPack* nextPack = next ? gd->GetLevelPack(next->ParentId) : nullptr;
  // Checked ahead of the payment, so no energy is spent when there is nowhere to go.
  // SetActiveLevel needs the pack as well as the level.
  if (!next || !nextPack) {
    return false;
  }
  // Starting a level costs its energy, as from the level list.
  if (EnergyMenuVisible(pd) && !PayEnergyOrTopUp(static_cast<float>(next->EnergyRequired))) {
    return false;
  }
  PlaySFXConfirm();
  // Must precede LoadNextLevel, so that the player data already names the new level when the host
  // loads it.
  if (pd) {
    pd->GetData().SetActiveLevel(*nextPack, *next);
  }
  exitTaken = "next";
  host.LoadNextLevel();
  return true;
}

void LEManagerHUD::EndShowReward() {
  rewardShown = true;
  if (hudEnd) {
    hudEnd->ShowReward();
  }
}

void LEManagerHUD::OpenEnergyTopup() {
  energyTopupShown = true;
  if (hudEnergyTopup) {
    hudEnergyTopup->Init();
  }
}

}  // namespace ug
