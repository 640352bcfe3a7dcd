/*
 * Runs one level from waking to its result. Awake claims the session's runner slot and finds the
 * scene's parts; Start then sets up audio, the status record, the events, the HUD and the score,
 * in an order where later steps use what earlier ones filled in. Update drives the event list and
 * the economy until LevelEnded closes the level once, copies the figures into the status record,
 * saves progress and shows the end screen.
 */
#include "game/level/LEManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Wiring.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/FrameClock.h"
#include "game/player/GameSettings.h"
#include "game/data/GDManager.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LELevelSession.h"
#include "game/level/LESpecificData.h"
#include "game/player/LevelStatusInfo.h"
#include "game/player/PDManager.h"

namespace ug {

LEManager::LEManager() {
  list_ = std::make_unique<LEManagerList>(this);
  score_ = std::make_unique<LEManagerScore>(this);
}

LEManager::~LEManager() {
  LeavePlay();
}

void LEManager::LeavePlay() {
  // The slot is cleared only while it still names this runner, so an old runner that goes late
  // cannot remove its successor. Repeated calls, from OnDestroy and then the destructor, do no
  // harm.
  if (inPlay_ && inPlay_->runner == this) inPlay_->runner = nullptr;
}

void LEManager::EnterPlay() {
  if (!inPlay_) return;
  // The count rises only when the slot changes hands, so entering again keeps the same serial.
  if (inPlay_->runner != this) playSerial_ = ++inPlay_->entries;
  inPlay_->runner = this;
}

// A host set on the runner itself wins over the session's; with neither, the detached host is
// used.
LEEngineHost& LEManager::Host() const {
  if (host_) return *host_;
  return session_ ? session_->Host() : LEEngineHost::Detached();
}

namespace {
// What a runner without a session builds from: nothing.
const LELevelSession& NoSession() {
  // Declared before the session that refers to it, so it is also destroyed after it.
  static LELocalHost none;
  static const LELevelSession empty(none);
  return empty;
}
}  // namespace

void LEManager::SetSession(const LELevelSession* session) {
  // Leaves the old session's slot while inPlay_ still points at it. A runner not yet awake enters
  // the new slot later, in Awake.
  LeavePlay();
  session_ = session;
  inPlay_ = session ? session->RunnerInPlaySlot() : nullptr;
  if (awake_) EnterPlay();
}

const LEPrefabs& LEManager::Prefabs() const {
  return (session_ ? *session_ : NoSession()).Prefabs();
}
const LEFactory& LEManager::Events() const {
  return (session_ ? *session_ : NoSession()).Events();
}

void LEManager::Awake() {
  // One runner to a world: a second one there means a level scene was assembled
  // twice. Runners of other worlds (a tool or test with a world of its own) do not count.
  const LEManager* first = world().FindObjectOfType<LEManager>(true);
  UG_WIRED(!first || first == this, "a second LEManager in one world");
  awake_ = true;
  EnterPlay();
  // Parts attached before waking are kept; the children are searched only for those still missing.
  if (!hud_) AttachHUD(GetComponentInChildren<LEHUDHooks>(true));
  if (!lemPool) {
    if (LEPoolHooks* pool = GetComponentInChildren<LEPoolHooks>(true)) pool->AttachTo(this);
  }
  if (!levelSpecificData_) levelSpecificData_ = GetComponentInChildren<LESpecificData>(true);
  audio_.AttachOutputs(gameObject());
  cbForPhysicsOverlap_.fill(nullptr);
}

void LEManager::Start() {
  InitialiseAfterStart();
}

void LEManager::OnDestroy() {
  LeavePlay();
}

void LEManager::InitialiseAfterStart() {
  if (initialised_) return;
  // Set before the work starts, so a second call at any point returns at once.
  initialised_ = true;
  LEEngineHost& host = Host();
  if (!session_)
    engine::LogError("LEManager: the level scene was assembled without a session; no events or prefabs");

  activePathCount_ = 0;
  audio_.Init(host.ClipLibrary(), host.GetLanguageDirectoryPrefix());

  if (PDManager* pd = host.GetPDManager()) {
    levelStatusInfo_ = &pd->GetData().GetActiveLevel();
  } else {
    // Without player data the runner keeps a record of its own, so the later steps can use
    // levelStatusInfo_ either way.
    ownStatus_ = std::make_unique<LevelStatusInfo>();
    levelStatusInfo_ = ownStatus_.get();
  }
  levelStatusInfo_->ResetStats();

  GameSettings* settings = host.GetSettings();
  if (levelSpecificData_) levelSpecificData_->InitAfterStart(settings ? settings->BatteryNQualityIndex() : 2);

  LoadSystemPrefab();
  if (avatarService)
    avatarService->LevelInitialise(levelSpecificData_ ? levelSpecificData_->TheCylinderGrid : nullptr);
  if (cylinderCameraFocus_)
    cylinderCameraFocus_->SetCylinderCamera(levelSpecificData_ ? levelSpecificData_->TheCylinderCamera
                                                             : nullptr);

  // A script override wins over an event file in both branches. Without a level item the file name
  // comes from the scene's data, or from the runner when that is empty, and the level counts as a
  // challenge.
  if (const GDLevelItem* item = levelStatusInfo_->gdLevelItem) {
    host.AnalyticsLevelStart(item->ParentId, item->Id);
    if (scriptOverride_) {
      list_->InitialiseLE(*scriptOverride_);
    } else {
      list_->Load(item->LEFilename);
    }
  } else if (scriptOverride_) {
    list_->InitialiseLE(*scriptOverride_);
    levelStatusInfo_->Level = LevelType::Challenge;
  } else {
    std::string file = levelSpecificData_ && !levelSpecificData_->instantLEFiilename.empty()
                           ? levelSpecificData_->instantLEFiilename
                           : instantLEFilename_;
    list_->Load(file);
    levelStatusInfo_->Level = LevelType::Challenge;
  }

  if (hud_) {
    InitTowerRules();
    hud_->Init();
    if (LEGameBarHooks* game = hud_->GameBar()) {
      // The wave count is read from the event list, which is why the HUD is set up after the
      // events are loaded.
      game->Init(0, economy_.Score(), economy_.SpiritMana(), list_->leWaveCount);
      game->UpdateMana();
      game->UpdateTrunkHP();
    }
    if (LEWaveProgressHooks* waves = hud_->WaveProgress())
      waves->Init(lemPool ? lemPool->GetTotalCreaturePool() : 0);
  }
  UpdateTrunkVisual();
  if (lemPool) lemPool->PreloadDamageTextSS(DamageTextCount);
  score_->Init(host.GetWeaponSystem());
  // Counted at the start, so a level left early adds a start but neither a win nor a loss.
  if (levelStatusInfo_->pdLevelItem) ++levelStatusInfo_->pdLevelItem->GameStarted;

  host.LevelIsReady();
  // Cleared before the first event starts; clearing it afterwards would undo an end that this
  // event brings about.
  levelCompleted_ = false;
  list_->StartFirstLE();
  levelPlaytime_ = 0;
  if (forceShaderReload_) StartRoutine(ForceShaderReloadRoutine());
}

// Keeps the object active until the second end of frame, then hides it again.
engine::Routine LEManager::ForceShaderReloadRoutine() {
  forceShaderReload_->SetActive(true);
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};
  forceShaderReload_->SetActive(false);
}

void LEManager::Update() {
  if (!initialised_) return;
  const float dt = engine::Time::deltaTime();
  if (!levelCompleted_) {
    ++framesStepped_;
    list_->UpdateActiveLE(dt);
    // Play time grows only in frames where Regenerate returns true, so it can be shorter than the
    // time the level has run.
    if (economy_.Regenerate(dt)) {
      if (LEGameBarHooks* bar = GameBar()) bar->UpdateMana();
      levelPlaytime_ += dt;
    }
  }
  // Outside the completion test, so fades, the heartbeat and voice lines carry on after the level
  // has ended.
  audio_.Step(engine::Time::fixedDeltaTime(), engine::Time::unscaledDeltaTime());
}

// ---------------------------------------------------------------- end of the level

void LEManager::LevelHasBeenDefeated() {
  LevelEnded(false);
}

void LEManager::LevelHasBeenVictoried() {
  LevelEnded(true);
}

// The first outcome stands: the flag is set before anything else runs, so a defeat reported after
// a victory, or from within these calls, is ignored. Progress is saved before the end screen is
// shown, so the score and stars are already worked out by then.
void LEManager::LevelEnded(bool hasWon) {
  if (levelCompleted_) return;
  levelCompleted_ = true;
  completedFrame_ = engine::Time::frameCount();
  list_->LevelCompleted(hasWon);
  SaveProgressionData(hasWon);
  if (hud_) hud_->ShowEndScreen(hasWon);
  if (onLevelCompleted_) onLevelCompleted_(hasWon);
}

void LEManager::SaveProgressionData(bool hasWon) {
  UpdateStatsAndScore(hasWon);
  if (!levelStatusInfo_ || !levelStatusInfo_->gdLevelItem) return;
  LEEngineHost& host = Host();
  PDManager* pd = host.GetPDManager();
  if (!pd) return;
  if (hasWon) {
    if (GDManager* gd = host.GetGDManager()) {
      // Unlocked before the save below, so the next level is written along with this result.
      if (const GDLevelItem* next = gd->GetNextLevel(*levelStatusInfo_->gdLevelItem))
        pd->GetData().UnlockLevelItem(*next);
    }
  }
  if (!pd->Save()) engine::LogError("LEManager: the save file could not be written at the end of the level");
}

void LEManager::UpdateStatsAndScore(bool hasWon) {
  LevelStatusInfo& lsi = *levelStatusInfo_;
  lsi.LevelStatus = hasWon ? LevelStatusInfo::Status::Won : LevelStatusInfo::Status::Lost;
  lsi.ulaDistance = avatarService ? avatarService->GetCummulativeDistanceTravelled() : 0.0f;
  lsi.remainingMana = economy_.SpiritMana();
  lsi.currTrunkHP = economy_.TrunkHP();
  lsi.levelPlaytime = levelPlaytime_;
  // The run's figures go into the record first; the score, stars and rank are read from it only
  // after this call.
  lsi.CalculateScore();
  PDLevelItem* pdli = lsi.pdLevelItem;
  if (!pdli) return;
  UpdatePDLevelItemIfBetter(*pdli, lsi);
  // Best stars are kept apart from the best score, so a run with a lower score can still raise
  // them.
  pdli->StarsAchieved = std::max(pdli->StarsAchieved, lsi.starCount);
  if (hasWon) {
    pdli->HasCompleted = true;
    ++pdli->GameWon;
    int32_t gold = 0, paper = 0;
    list_->GetTotalPaperAndGoldReward(gold, paper);
    // With 10 gold and three stars this is 18: the level's total grows by 18, and the player's
    // purse by the 8 on top.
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
  // The record's play time (UpdateStatsAndScore copies the runner's there first).
  const bool better = s > pdli.HiScore || (s == pdli.HiScore && lsi.levelPlaytime < pdli.LevelPlaytime);
  if (!better) return;
  pdli.HiScore = s;
  pdli.TrunkHPLeft = static_cast<int32_t>(lsi.currTrunkHP);
  pdli.LevelPlaytime = lsi.levelPlaytime;
  pdli.Rank = static_cast<int32_t>(lsi.Ranking);
  pdli.LastWaveAnnouncerCount = list_->leWaveAnnouncerCount;
  pdli.LastLEventId = list_->lastLEId;
}

namespace {

// Adds a star bonus to the base value: nothing below two stars, 40% up to cap2 at two, 100% up to
// cap3 at three or more. The bonus is rounded down, so 7 with two stars and a cap of 4 gives 7 + 2
// = 9, while 25 gives 25 + 4 = 29.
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
  // Paper has higher caps than gold: 150 with three stars gives 150 + 120 = 270.
  return ScaleWithStar(value, starCount, 60.0f, 120.0f);
}

void LEManager::UpdateTrunkVisual() {
  // Full health gives 0 and a quarter left gives 0.75. The value is global and outlasts a level,
  // so the set-up writes it afresh.
  engine::Shader::SetGlobalFloat("_Damage", 1.0f - economy_.TrunkHP01());
}

}  // namespace ug
