#include "game/hud/LEManagerHUD.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/data/GDManager.h"
#include "game/data/GDTower.h"
#include "game/hud/HUD_Game.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/player/LevelStatusInfo.h"
#include "game/player/PDManager.h"
#include "game/services/GameEngineAnalytic.h"

namespace ug {

namespace {

bool EnergyMenuVisible(PDManager* pd) { return pd && pd->GetData().IsMenuVisible(MenuVisibilityType::Energy); }

void LevelIds(const LevelStatusInfo* lsi, int& pack, int& level) {
  pack = lsi && lsi->gdLevelItem ? lsi->gdLevelItem->ParentId : 0;
  level = lsi && lsi->gdLevelItem ? lsi->gdLevelItem->Id : 0;
}

LEEngineHost& HostOf(const LEManager* runner) { return runner ? runner->Host() : LEEngineHost::Current(); }

}  // namespace

LEManager* LEManagerHUD::Runner() const {
  if (LEManager* m = gameObject().GetComponentInParent<LEManager>(true)) return m;
  return LEManager::Instance();
}

void LEManagerHUD::Awake() {
  if (!hudGame) hudGame = GetComponentInChildren<HUD_Game>(true);
  if (LEManager* m = Runner(); m && !m->lemHUD) m->AttachHUD(this);
}

void LEManagerHUD::Init() {
  faderAlpha = 1;
  SetFade(1);
  LEEngineHost& host = HostOf(Runner());
  const GDManager* gd = host.GetGDManager();
  const PDManager* pd = host.GetPDManager();
  tamperMarkerShown = (gd && gd->HasBeenHeeecked()) || (pd && pd->hasBeenHeecked);
}

void LEManagerHUD::SetFade(float v) {
  fadeAlpha = v;
  faderActive = v > 0.001f;
}

void LEManagerHUD::PlaySFX(const std::string& clip) {
  lastSfxPitch = engine::Random::Range(0.9f, 1.1f);
  sfxPlayed.push_back(clip);
}

void LEManagerHUD::ShowTowerUI(LESpotHooks* tp) {
  towerMenuSpot = tp;
  towerMenuShown = true;
  PlayTowerMenuUp();
}

void LEManagerHUD::HideTowerUI() {
  towerMenuSpot = nullptr;
  towerMenuShown = false;
}

bool LEManagerHUD::BuildTower(LESpotHooks* tp, const GDTowerItem& wd) {
  LEManager* runner = Runner();
  LEPoolService* pool = runner ? runner->lemPool : nullptr;
  LETowerHooks* tower = pool ? pool->GetFreeTower(wd.PrefabKey) : nullptr;
  if (!tp || !tower) {
    engine::LogError("LEManagerHUD: no free tower of " + wd.PrefabKey + " to build");
    return false;
  }
  tp->BuildTower(tower, wd);
  runner->AddMana(-wd.Cost);
  return true;
}

void LEManagerHUD::UpgradeTower(LESpotHooks* tp, const GDTowerItem& wd) {
  if (!tp) return;
  tp->UpgradeTower(wd);
  if (LEManager* runner = Runner()) runner->AddMana(-wd.Cost);
}

void LEManagerHUD::BoostTower(LESpotHooks* tp, const GDTowerItem& wd, float cost) {
  (void)wd;
  if (!tp) return;
  tp->BoostTower();
  if (LEManager* runner = Runner()) runner->AddMana(-cost);
}

void LEManagerHUD::SellTower(LESpotHooks* tp, const GDTowerItem& wd, float sellCost) {
  (void)wd;
  if (!tp) return;
  tp->SellTower();
  if (LEManager* runner = Runner()) runner->AddMana(sellCost);
}

void LEManagerHUD::MoveAvatarHere(LESpotHooks* tp) {
  LEManager* runner = Runner();
  LEAvatarService* avatar = runner ? runner->avatarService : nullptr;
  if (!tp || !avatar) return;
  if (LESpotHooks* current = avatar->GetCurrentTowerPlacement(); current && current != tp)
    current->OccupiedByAvatar(false);
  tp->OccupiedByAvatar(true);
  avatar->GotoTowerPlacement(tp);
}

void LEManagerHUD::SetTowerMask(int32_t incMask, int32_t excMask) {
  towerIncludeMask = incMask;
  towerExcludeMask = excMask;
}

void LEManagerHUD::MenuPause() {
  pauseMenuShown = true;
  menuCanvasVisible = true;
  // The pause menu prices a restart each time it opens.
  if (LEManager* runner = Runner(); runner && runner->levelStatusInfo)
    pauseEnergyRequired = runner->levelStatusInfo->RestartEnergyRequirement();
}

void LEManagerHUD::MenuResume() {
  pauseMenuShown = false;
  menuCanvasVisible = false;
}

void LEManagerHUD::MenuRestart() {
  LEEngineHost& host = HostOf(Runner());
  LEManager* runner = Runner();
  LevelStatusInfo* lsi = runner ? runner->levelStatusInfo : nullptr;
  PDManager* pd = host.GetPDManager();
  if (EnergyMenuVisible(pd) && lsi && !lsi->IsWithinEnergyFreeThreshold())
    pd->GetData().Energy.Consume(static_cast<float>(pauseEnergyRequired));
  int pack = 0, level = 0;
  LevelIds(lsi, pack, level);
  GameEngineAnalytic::Restart(pack, level);
  host.SetGameSpeed_Normal();
  host.RestartLevel();
}

void LEManagerHUD::MenuQuitToLevel() {
  LEEngineHost& host = HostOf(Runner());
  LEManager* runner = Runner();
  if (LevelStatusInfo* lsi = runner ? runner->levelStatusInfo : nullptr) {
    PDManager* pd = host.GetPDManager();
    if (EnergyMenuVisible(pd) && lsi->IsWithinEnergyFreeThreshold()) {
      const int32_t energy =
          lsi->gdLevelItem ? lsi->gdLevelItem->EnergyRequired : LevelStatusInfo::DefaultEnergyRequired;
      pd->GetData().Energy.Topup(static_cast<float>(energy));
    }
    int pack = 0, level = 0;
    LevelIds(lsi, pack, level);
    GameEngineAnalytic::Quit(pack, level);
  }
  host.LoadMainMenu();
}

void LEManagerHUD::MenuSpeedUp() { HostOf(Runner()).SetGameSpeed_Fast(); }

void LEManagerHUD::MenuSpeedNormal() { HostOf(Runner()).SetGameSpeed_Normal(); }

void LEManagerHUD::ShowEndScreen(bool isWin) {
  HostOf(Runner()).SetGameSpeed_Normal();
  if (hudGame) hudGame->SetVisible(false);
  towerCanvasVisible = false;
  menuCanvasVisible = false;
  towerMenuShown = false;
  endScreenShown = true;
  endScreenIsWin = isWin;
}

void LEManagerHUD::EndBackToMenu() { HostOf(Runner()).LoadMainMenu(); }

void LEManagerHUD::EndLevelCompleted() { HostOf(Runner()).LoadMainMenu(); }

void LEManagerHUD::EndReplay() {
  LEEngineHost& host = HostOf(Runner());
  LEManager* runner = Runner();
  LevelStatusInfo* lsi = runner ? runner->levelStatusInfo : nullptr;
  PDManager* pd = host.GetPDManager();
  if (EnergyMenuVisible(pd) && lsi) pd->GetData().Energy.Consume(static_cast<float>(lsi->RetryEnergyRequirement()));
  int pack = 0, level = 0;
  LevelIds(lsi, pack, level);
  GameEngineAnalytic::Retry(pack, level);
  host.SetGameSpeed_Normal();
  host.RestartLevel();
}

void LEManagerHUD::EndNextLevel() { HostOf(Runner()).LoadNextLevel(); }

void LEManagerHUD::EndShowReward() { rewardShown = true; }

}  // namespace ug
