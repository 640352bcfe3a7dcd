#include "game/hud/LEManagerHUD.h"

#include <type_traits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/audio/GameAudio.h"
#include "game/combat/TowerBase.h"
#include "game/combat/TowerPlacement.h"
#include "game/data/GDManager.h"
#include "game/data/GDTower.h"
#include "game/hud/HUD_EndScreen.h"
#include "game/hud/HUD_EnergyTopup.h"
#include "game/hud/HUD_Game.h"
#include "game/hud/HUD_Menu.h"
#include "game/hud/HUD_Tower.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/level/LEManagerPool.h"
#include "game/player/LevelStatusInfo.h"
#include "game/player/PDManager.h"
#include "game/services/GameEngineAnalytic.h"

namespace ug {

namespace {

bool EnergyMenuVisible(PDManager* pd) {
  return pd && pd->GetData().IsMenuVisible(MenuVisibilityType::Energy);
}

void LevelIds(const LevelStatusInfo* lsi, int& pack, int& level) {
  pack = lsi && lsi->gdLevelItem ? lsi->gdLevelItem->ParentId : 0;
  level = lsi && lsi->gdLevelItem ? lsi->gdLevelItem->Id : 0;
}

LEEngineHost& HostOf(const LEManager* runner) {
  return runner ? runner->Host() : LEEngineHost::Current();
}

}  // namespace

LEManager* LEManagerHUD::Runner() const {
  if (LEManager* m = gameObject().GetComponentInParent<LEManager>(true)) {
    return m;
  }
  return LEManager::Instance();
}

void LEManagerHUD::Awake() {
  if (!asHUD) {
    asHUD = GetComponent<engine::AudioSource>();
  }
  if (!asHUD) {
    asHUD = gameObject().AddComponent<engine::AudioSource>();
    asHUD->ignoreListenerPause = true;  // the pause menu's buttons sound while paused
  }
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
  if (LEManager* m = Runner(); m && !m->lemHUD) {
    m->AttachHUD(this);
  }
}

void LEManagerHUD::Init() {
  faderAlpha = 1;
  SetFade(1);
  LEEngineHost& host = HostOf(Runner());
  const GDManager* gd = host.GetGDManager();
  const PDManager* pd = host.GetPDManager();
  tamperMarkerShown = (gd && gd->HasBeenHeeecked()) || (pd && pd->hasBeenHeecked);
  if (hudTower) {
    hudTower->Init();
  }
}

void LEManagerHUD::SetFade(float v) {
  fadeAlpha = v;
  faderActive = v > 0.001f;
}

void LEManagerHUD::PlaySFX(const std::string& clip) {
  lastSfxPitch = engine::Random::Range(0.9f, 1.1f);
  sfxPlayed.push_back(clip);
  if (!asHUD) {
    return;
  }
  // The package's sound of that name, else its plain click.
  std::shared_ptr<const engine::AudioClip> sound = GameAudio::Clip(clip);
  if (!sound) {
    sound = GameAudio::Clip(FallbackClip);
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

// ---------------------------------------------------------------- tower commands

bool LEManagerHUD::BuildTower(TowerPlacement* tp, const GDTowerItem& wd) {
  LEManager* runner = Runner();
  if (!tp || !runner) {
    return false;
  }
  if (!tp->BuildFromPool(wd)) {
    return false;
  }
  runner->AddMana(-wd.Cost);
  return true;
}

bool LEManagerHUD::UpgradeTower(TowerPlacement* tp, const GDTowerItem& wd) {
  LEManager* runner = Runner();
  if (!tp || !runner || !tp->IsReady() || !tp->GetTower()) {
    return false;
  }
  tp->UpgradeTower(wd);
  runner->AddMana(-wd.Cost);
  return true;
}

bool LEManagerHUD::BoostTower(TowerPlacement* tp, const GDTowerItem& wd, float cost) {
  (void)wd;
  LEManager* runner = Runner();
  if (!tp || !runner || !tp->IsReady() || !tp->GetTower()) {
    return false;
  }
  tp->BoostTower();
  runner->AddMana(-cost);
  return true;
}

bool LEManagerHUD::SellTower(TowerPlacement* tp, const GDTowerItem& wd, float sellCost) {
  (void)wd;
  LEManager* runner = Runner();
  if (!tp || !runner || !tp->IsReady() || !tp->GetTower()) {
    return false;
  }
  tp->SellTower();
  runner->AddMana(sellCost);
  return true;
}

void LEManagerHUD::MoveAvatarHere(LESpotHooks* tp) {
  LEManager* runner = Runner();
  LEAvatarService* avatar = runner ? runner->avatarService : nullptr;
  if (!tp || !avatar) {
    return;
  }
  if (LESpotHooks* current = avatar->GetCurrentTowerPlacement(); current && current != tp) {
    current->OccupiedByAvatar(false);
  }
  tp->OccupiedByAvatar(true);
  avatar->GotoTowerPlacement(tp);
}

void LEManagerHUD::SetTowerMask(int32_t incMask, int32_t excMask) {
  towerIncludeMask = incMask;
  towerExcludeMask = excMask;
  if (hudTower) {
    hudTower->SetTowerdMask(incMask, excMask);
  }
}

// ---------------------------------------------------------------- checked tower actions

float LEManagerHUD::GetMana() const {
  const LEManager* runner = Runner();
  return runner ? runner->SpiritMana : 0.0f;
}

const GDTowerItem* LEManagerHUD::TowerRecord(int32_t towerId) const {
  const GDManager* gd = HostOf(Runner()).GetGDManager();
  return gd ? gd->GetTowerById(towerId) : nullptr;
}

// What every tower action asks first: a spot, and one the player can tap.
TowerActionCheck LEManagerHUD::CheckTap(const TowerPlacement* tp) {
  if (!tp) {
    return TowerActionCheck::NoSpot;
  }
  if (AvatarBlocksTaps(tp)) {
    return TowerActionCheck::AvatarHere;
  }
  return TowerActionCheck::Ok;
}

TowerActionCheck LEManagerHUD::CheckBuild(const TowerPlacement* tp, int32_t towerId) const {
  if (const TowerActionCheck tap = CheckTap(tp); tap != TowerActionCheck::Ok) {
    return tap;
  }
  if (!tp->IsEmpty()) {
    return TowerActionCheck::NotEmpty;
  }
  const int32_t bit = TowerMenuButtonBit::ForBaseTower(towerId);
  const GDTowerItem* wd = TowerRecord(towerId);
  if (!bit || !wd) {
    return TowerActionCheck::UnknownTower;
  }
  if (!hudTower) {
    return TowerActionCheck::Masked;
  }
  if (!(hudTower->BuildMenuMask(tp) & bit)) {
    return tp->HasMoveHere() && (hudTower->EffectiveMask() & bit) ? TowerActionCheck::MoveHereOnly
                                                                  : TowerActionCheck::Masked;
  }
  if (GetMana() < wd->Cost) {
    return TowerActionCheck::NotEnoughMana;
  }
  if (!HasFreeTower(wd->PrefabKey)) {
    return TowerActionCheck::NoFreeTower;
  }
  return TowerActionCheck::Ok;
}

TowerActionCheck LEManagerHUD::CheckUpgrade(const TowerPlacement* tp) const {
  if (const TowerActionCheck tap = CheckTap(tp); tap != TowerActionCheck::Ok) {
    return tap;
  }
  const GDTowerItem* wd = tp->GetTowerData();
  if (!tp->IsReady() || !wd) {
    return TowerActionCheck::NotReady;
  }
  const GDTowerItem* next = hudTower ? hudTower->UpgradeData(wd->Id) : nullptr;
  if (!next) {
    return TowerActionCheck::NotUpgradable;
  }
  if (GetMana() < next->Cost) {
    return TowerActionCheck::NotEnoughMana;
  }
  return TowerActionCheck::Ok;
}

TowerActionCheck LEManagerHUD::CheckBoost(const TowerPlacement* tp) const {
  if (const TowerActionCheck tap = CheckTap(tp); tap != TowerActionCheck::Ok) {
    return tap;
  }
  const GDTowerItem* wd = tp->GetTowerData();
  if (!tp->IsReady() || !wd) {
    return TowerActionCheck::NotReady;
  }
  if (!hudTower || !hudTower->BoostOffered(wd->Id)) {
    return TowerActionCheck::NoBoost;
  }
  if (GetMana() < HUD_Tower::BoostCost(*wd)) {
    return TowerActionCheck::NotEnoughMana;
  }
  return TowerActionCheck::Ok;
}

TowerActionCheck LEManagerHUD::CheckSell(const TowerPlacement* tp) const {
  if (const TowerActionCheck tap = CheckTap(tp); tap != TowerActionCheck::Ok) {
    return tap;
  }
  if (!tp->IsReady() || !tp->GetTowerData()) {
    return TowerActionCheck::NotReady;
  }
  return TowerActionCheck::Ok;
}

TowerActionCheck LEManagerHUD::CheckMoveHere(const TowerPlacement* tp) const {
  if (const TowerActionCheck tap = CheckTap(tp); tap != TowerActionCheck::Ok) {
    return tap;
  }
  if (!tp->IsEmpty()) {
    return TowerActionCheck::NotEmpty;
  }
  if (!hudTower || !(hudTower->BuildMenuMask(tp) & TowerMenuButtonBit::MoveHere)) {
    return TowerActionCheck::Masked;
  }
  const LEManager* runner = Runner();
  const LEAvatarService* avatar = runner ? runner->avatarService : nullptr;
  if (!avatar) {
    return TowerActionCheck::NoAvatar;
  }
  if (avatar->GetCurrentTowerPlacement() == tp) {
    return TowerActionCheck::AvatarHere;
  }
  return TowerActionCheck::Ok;
}

bool LEManagerHUD::BuildTower(TowerPlacement* tp, int32_t towerId) {
  if (CheckBuild(tp, towerId) != TowerActionCheck::Ok) {
    return false;
  }
  return BuildTower(tp, *TowerRecord(towerId));
}

bool LEManagerHUD::UpgradeTower(TowerPlacement* tp) {
  if (CheckUpgrade(tp) != TowerActionCheck::Ok) {
    return false;
  }
  return UpgradeTower(tp, *hudTower->UpgradeData(tp->GetTowerData()->Id));
}

bool LEManagerHUD::BoostTower(TowerPlacement* tp) {
  if (CheckBoost(tp) != TowerActionCheck::Ok) {
    return false;
  }
  const GDTowerItem& wd = *tp->GetTowerData();
  return BoostTower(tp, wd, HUD_Tower::BoostCost(wd));
}

bool LEManagerHUD::SellTower(TowerPlacement* tp) {
  if (CheckSell(tp) != TowerActionCheck::Ok) {
    return false;
  }
  const GDTowerItem& wd = *tp->GetTowerData();
  return SellTower(tp, wd, wd.Sell);
}

bool LEManagerHUD::MoveAvatarHere(TowerPlacement* tp) {
  if (CheckMoveHere(tp) != TowerActionCheck::Ok) {
    return false;
  }
  if (LEManager* runner = Runner()) {
    runner->MarkAvatarAsMoved();
  }
  MoveAvatarHere(static_cast<LESpotHooks*>(tp));
  return true;
}

float LEManagerHUD::GetBuildCost(int32_t towerId) const {
  const GDTowerItem* wd = TowerRecord(towerId);
  return wd ? wd->Cost : -1.0f;
}

float LEManagerHUD::GetUpgradeCost(const TowerPlacement* tp) const {
  const GDTowerItem* wd = tp ? tp->GetTowerData() : nullptr;
  const GDTowerItem* next = wd && hudTower ? hudTower->UpgradeData(wd->Id) : nullptr;
  return next ? next->Cost : -1.0f;
}

float LEManagerHUD::GetBoostCost(const TowerPlacement* tp) const {
  const GDTowerItem* wd = tp ? tp->GetTowerData() : nullptr;
  return wd ? HUD_Tower::BoostCost(*wd) : -1.0f;
}

float LEManagerHUD::GetSellRefund(const TowerPlacement* tp) const {
  const GDTowerItem* wd = tp ? tp->GetTowerData() : nullptr;
  return wd ? wd->Sell : -1.0f;
}

bool LEManagerHUD::AvatarBlocksTaps(const TowerPlacement* tp) {
  // The spot the avatar stands on cannot be tapped, so its menu never opens.
  const engine::Collider* c = tp->GetCollider();
  return c && !c->enabled();
}

bool LEManagerHUD::HasFreeTower(const std::string& prefabKey) const {
  const LEManager* runner = Runner();
  const LEManagerPool* pool = runner ? runner->lemPoolTyped : nullptr;
  if (!pool) {
    return false;
  }
  const std::vector<TowerBase*>* list = pool->GetTowerPool().Find(prefabKey);
  if (!list) {
    return false;
  }
  for (const TowerBase* tb : *list) {
    if (tb && !tb->gameObject().activeSelf()) {
      return true;
    }
  }
  return false;
}

void LEManagerHUD::MenuPause() {
  pauseMenuShown = true;
  menuCanvasVisible = true;
  // The pause menu prices a restart each time it opens.
  if (hudMenu) {
    hudMenu->Init();
    pauseEnergyRequired = static_cast<int32_t>(hudMenu->energyRequired);
  } else if (LEManager* runner = Runner(); runner && runner->levelStatusInfo) {
    pauseEnergyRequired = runner->levelStatusInfo->RestartEnergyRequirement();
  }
}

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
  LevelStatusInfo* lsi = runner ? runner->levelStatusInfo : nullptr;
  PDManager* pd = host.GetPDManager();
  if (EnergyMenuVisible(pd) && lsi && !lsi->IsWithinEnergyFreeThreshold()) {
    pd->GetData().Energy.Consume(static_cast<float>(pauseEnergyRequired));
  }
  int pack = 0, level = 0;
  LevelIds(lsi, pack, level);
  GameEngineAnalytic::Restart(pack, level);
  host.SetGameSpeed_Normal();
  exitTaken = "restart";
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
  exitTaken = "quit";
  LoadMainMenuFromLevel();
}

void LEManagerHUD::MenuSpeedUp() {
  HostOf(Runner()).SetGameSpeed_Fast();
}

void LEManagerHUD::MenuSpeedNormal() {
  HostOf(Runner()).SetGameSpeed_Normal();
}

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
  LevelStatusInfo* lsi = runner ? runner->levelStatusInfo : nullptr;
  PDManager* pd = host.GetPDManager();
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
  LevelStatusInfo* lsi = runner ? runner->levelStatusInfo : nullptr;
  // One price request: it counts towards the retry discount.
  if (lsi && EnergyMenuVisible(HostOf(runner).GetPDManager()) &&
      !PayEnergyOrTopUp(static_cast<float>(lsi->RetryEnergyRequirement()))) {
    return false;
  }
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
  if (!pd) {
    return true;
  }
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
  const LevelStatusInfo* lsi = runner ? runner->levelStatusInfo : nullptr;
  const GDManager* gd = HostOf(runner).GetGDManager();
  return lsi && lsi->gdLevelItem && gd && gd->GetNextLevel(*lsi->gdLevelItem);
}

bool LEManagerHUD::EndNextLevel() {
  LEManager* runner = Runner();
  LEEngineHost& host = HostOf(runner);
  LevelStatusInfo* lsi = runner ? runner->levelStatusInfo : nullptr;
  GDManager* gd = host.GetGDManager();
  PDManager* pd = host.GetPDManager();
  const GDLevelItem* next = lsi && lsi->gdLevelItem && gd ? gd->GetNextLevel(*lsi->gdLevelItem) : nullptr;
  const GDLevelPack* nextPack = next ? gd->GetLevelPack(next->ParentId) : nullptr;
  if (!next || !nextPack) {
    return false;
  }
  // Starting a level costs its energy, as from the level list.
  if (EnergyMenuVisible(pd) && !PayEnergyOrTopUp(static_cast<float>(next->EnergyRequired))) {
    return false;
  }
  PlaySFXConfirm();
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
