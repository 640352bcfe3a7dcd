#include "game/level/LEManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Wiring.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/player/GameSettings.h"
#include "game/data/GDManager.h"
#include "game/hud/HUD_Game.h"
#include "game/hud/HUD_WaveProgressGroup2.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LELevelSession.h"
#include "game/level/LESpecificData.h"
#include "game/player/LevelStatusInfo.h"
#include "game/player/PDManager.h"

namespace ug {

LEManager* LEManager::instance_ = nullptr;

LEManager::LEManager() {
  lemList = std::make_unique<LEManagerList>(this);
  lemScore = std::make_unique<LEManagerScore>(this);
}

LEManager::~LEManager() {
  if (instance_ == this) instance_ = nullptr;
}

LEManagerList* LEManager::List() {
  return instance_ ? instance_->lemList.get() : nullptr;
}
LEPoolHooks* LEManager::PoolService() {
  return instance_ ? instance_->lemPool : nullptr;
}
LEManagerHUD* LEManager::HUD() {
  return instance_ ? instance_->lemHUD : nullptr;
}
LEManagerScore* LEManager::Score() {
  return instance_ ? instance_->lemScore.get() : nullptr;
}
LevelStatusInfo* LEManager::LevelInfo() {
  return instance_ ? instance_->levelStatusInfo : nullptr;
}
LEAvatarHooks* LEManager::AvatarService() {
  return instance_ ? instance_->avatarService : nullptr;
}
engine::GameObject* LEManager::AvatarDestPFX() {
  return instance_ ? instance_->avatarDestinationIndicator : nullptr;
}
engine::GameObject* LEManager::TowerRange() {
  return instance_ ? instance_->towerRangeIndicator : nullptr;
}
engine::GameObject* LEManager::TowerRangeGhost() {
  return instance_ ? instance_->towerRangeIndicatorGhost : nullptr;
}

LEEngineHost& LEManager::Host() const {
  if (host_) return *host_;
  return session_ ? session_->Host() : LEEngineHost::Detached();
}

namespace {
// What a runner without a session builds from: nothing.
const LELevelSession& NoSession() {
  static LELocalHost none;
  static const LELevelSession empty(none);
  return empty;
}
}  // namespace

const LEPrefabs& LEManager::Prefabs() const {
  return (session_ ? *session_ : NoSession()).Prefabs();
}
const LEFactory& LEManager::Events() const {
  return (session_ ? *session_ : NoSession()).Events();
}

void LEManager::Awake() {
  // One runner to a world: a second one there means a level scene was assembled
  // twice. A runner of another world (a tool or test with a world of its own) leaves
  // the first in place, as before.
  const bool sameWorld = instance_ && &instance_->gameObject().world() == &gameObject().world();
  if (UG_WIRED(!sameWorld || instance_ == this, "a second LEManager in one world") && !instance_) {
    instance_ = this;
  }
  if (!lemHUD) AttachHUD(GetComponentInChildren<LEManagerHUD>(true));
  if (!lemPool) {
    if (LEPoolHooks* pool = GetComponentInChildren<LEPoolHooks>(true)) pool->AttachTo(this);
  }
  if (!LevelSpecificData) LevelSpecificData = GetComponentInChildren<LESpecificData>(true);
  audio_.AttachOutputs(gameObject());
  cbForPhysicsOverlap.fill(nullptr);
}

void LEManager::Start() {
  InitialiseAfterStart();
}

void LEManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void LEManager::InitialiseAfterStart() {
  if (initialised_) return;
  initialised_ = true;
  LEEngineHost& host = Host();
  if (!session_)
    engine::LogError("LEManager: the level scene was assembled without a session; no events or prefabs");

  activePathCount = 0;
  audio_.Init(host.GetLanguageDirectoryPrefix());

  if (PDManager* pd = host.GetPDManager()) {
    levelStatusInfo = &pd->GetData().GetActiveLevel();
  } else {
    ownStatus_ = std::make_unique<LevelStatusInfo>();
    levelStatusInfo = ownStatus_.get();
  }
  levelStatusInfo->ResetStats();

  GameSettings* settings = host.GetSettings();
  if (LevelSpecificData) LevelSpecificData->InitAfterStart(settings ? settings->BatteryNQualityIndex() : 2);

  LoadSystemPrefab();
  if (avatarService)
    avatarService->LevelInitialise(LevelSpecificData ? LevelSpecificData->TheCylinderGrid : nullptr);
  if (cylinderCameraFocus)
    cylinderCameraFocus->SetCylinderCamera(LevelSpecificData ? LevelSpecificData->TheCylinderCamera
                                                             : nullptr);

  if (const GDLevelItem* item = levelStatusInfo->gdLevelItem) {
    host.AnalyticsLevelStart(item->ParentId, item->Id);
    if (scriptOverride) {
      lemList->InitialiseLE(*scriptOverride);
    } else {
      lemList->Load(item->LEFilename);
    }
  } else if (scriptOverride) {
    lemList->InitialiseLE(*scriptOverride);
    levelStatusInfo->Level = LevelType::Challenge;
  } else {
    std::string file = LevelSpecificData && !LevelSpecificData->instantLEFiilename.empty()
                           ? LevelSpecificData->instantLEFiilename
                           : instantLEFilename;
    lemList->Load(file);
    levelStatusInfo->Level = LevelType::Challenge;
  }

  if (lemHUD) {
    InitTowerRules();
    lemHUD->Init();
    if (HUD_Game* game = lemHUD->hudGame) {
      game->Init(0, economy_.Score(), economy_.SpiritMana(), lemList->leWaveCount);
      game->UpdateMana();
      game->UpdateTrunkHP();
    }
  }
  if (HUD_WaveProgressGroup2* waves = HUD_WaveProgressGroup2::Instance())
    waves->Init(lemPool ? lemPool->GetTotalCreaturePool() : 0);
  UpdateTrunkVisual();
  if (lemPool) lemPool->PreloadDamageTextSS(DamageTextCount);
  lemScore->Init(host.GetWeaponSystem());
  if (levelStatusInfo->pdLevelItem) ++levelStatusInfo->pdLevelItem->GameStarted;

  host.LevelIsReady();
  levelCompleted = false;
  lemList->StartFirstLE();
  levelPlaytime = 0;
  if (ForceShaderReload) StartRoutine(ForceShaderReloadRoutine());
}

engine::Routine LEManager::ForceShaderReloadRoutine() {
  ForceShaderReload->SetActive(true);
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};
  ForceShaderReload->SetActive(false);
}

void LEManager::Update() {
  if (!initialised_) return;
  const float dt = engine::Time::deltaTime();
  if (!levelCompleted) {
    ++framesStepped;
    lemList->UpdateActiveLE(dt);
    if (economy_.Regenerate(dt)) {
      if (lemHUD && lemHUD->hudGame) lemHUD->hudGame->UpdateMana();
      levelPlaytime += dt;
    }
  }
  audio_.Step(engine::Time::fixedDeltaTime(), engine::Time::unscaledDeltaTime());
}

// ---------------------------------------------------------------- end of the level

void LEManager::LevelHasBeenDefeated() {
  LevelEnded(false);
}

void LEManager::LevelHasBeenVictoried() {
  LevelEnded(true);
}

void LEManager::LevelEnded(bool hasWon) {
  if (levelCompleted) return;
  levelCompleted = true;
  completedFrame = engine::Time::frameCount();
  lemList->LevelCompleted(hasWon);
  SaveProgressionData(hasWon);
  if (lemHUD) lemHUD->ShowEndScreen(hasWon);
  if (onLevelCompleted) onLevelCompleted(hasWon);
}

void LEManager::SaveProgressionData(bool hasWon) {
  UpdateStatsAndScore(hasWon);
  if (!levelStatusInfo || !levelStatusInfo->gdLevelItem) return;
  LEEngineHost& host = Host();
  PDManager* pd = host.GetPDManager();
  if (!pd) return;
  if (hasWon) {
    if (GDManager* gd = host.GetGDManager()) {
      if (const GDLevelItem* next = gd->GetNextLevel(*levelStatusInfo->gdLevelItem))
        pd->GetData().UnlockLevelItem(*next);
    }
  }
  if (!pd->Save()) engine::LogError("LEManager: the save file could not be written at the end of the level");
}

void LEManager::UpdateStatsAndScore(bool hasWon) {
  LevelStatusInfo& lsi = *levelStatusInfo;
  lsi.LevelStatus = hasWon ? LevelStatusInfo::Status::Won : LevelStatusInfo::Status::Lost;
  lsi.ulaDistance = avatarService ? avatarService->GetCummulativeDistanceTravelled() : 0.0f;
  lsi.remainingMana = economy_.SpiritMana();
  lsi.currTrunkHP = economy_.TrunkHP();
  lsi.levelPlaytime = levelPlaytime;
  lsi.CalculateScore();
  PDLevelItem* pdli = lsi.pdLevelItem;
  if (!pdli) return;
  UpdatePDLevelItemIfBetter(*pdli, lsi);
  pdli->StarsAchieved = std::max(pdli->StarsAchieved, lsi.starCount);
  if (hasWon) {
    pdli->HasCompleted = true;
    ++pdli->GameWon;
    int32_t gold = 0, paper = 0;
    lemList->GetTotalPaperAndGoldReward(gold, paper);
    const int32_t scaledGold = ScaleGoldRewardWithStar(gold, lsi.starCount);
    const int32_t scaledPaper = ScalePaperRewardWithStar(paper, lsi.starCount);
    pdli->GoldCollected += scaledGold;
    pdli->PaperCollected += scaledPaper;
    // The unlock events already paid the base amounts; add the star bonus on top.
    if (PDManager* pd = Host().GetPDManager()) {
      pd->GetData().Gold.Add(scaledGold - gold);
      pd->GetData().Paper.Add(scaledPaper - paper);
    }
  } else {
    ++pdli->GameLost;
  }
  if (lsi.gdLevelItem)
    Host().AnalyticsLevelEnd(hasWon, lsi.gdLevelItem->ParentId, lsi.gdLevelItem->Id, lsi.TotalScore());
}

void LEManager::UpdatePDLevelItemIfBetter(PDLevelItem& pdli, LevelStatusInfo& lsi) {
  const int32_t s = lsi.TotalScore();
  const bool better = s > pdli.HiScore || (s == pdli.HiScore && levelPlaytime < pdli.LevelPlaytime);
  if (!better) return;
  pdli.HiScore = s;
  pdli.TrunkHPLeft = static_cast<int32_t>(lsi.currTrunkHP);
  pdli.LevelPlaytime = levelPlaytime;
  pdli.Rank = static_cast<int32_t>(lsi.Ranking);
  pdli.LastWaveAnnouncerCount = lemList->leWaveAnnouncerCount;
  pdli.LastLEventId = lemList->lastLEId;
}

namespace {

int32_t ScaleWithStar(int32_t value, int32_t starCount, float cap2, float cap3) {
  if (starCount < 2) return value;
  const int32_t s = std::clamp(starCount, 0, 3);
  const float k = s == 3 ? 1.0f : 0.4f;
  const float cap = s == 3 ? cap3 : cap2;
  return value + static_cast<int32_t>(std::floor(std::min(k * static_cast<float>(value), cap)));
}

}  // namespace

int32_t LEManager::ScaleGoldRewardWithStar(int32_t value, int32_t starCount) {
  return ScaleWithStar(value, starCount, 4.0f, 8.0f);
}

int32_t LEManager::ScalePaperRewardWithStar(int32_t value, int32_t starCount) {
  return ScaleWithStar(value, starCount, 60.0f, 120.0f);
}

void LEManager::UpdateTrunkVisual() {
  engine::Shader::SetGlobalFloat("_Damage", 1.0f - economy_.TrunkHP01());
}

}  // namespace ug
