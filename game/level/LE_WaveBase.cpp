/*
 * Runs a wave on its own clock: once F_StartTime has passed, each frame may release one creature
 * from the pool and may start the successor wave. A released creature is given the wave and
 * reports back through CreatureWin or CreatureLose, whose counts decide when the wave is finished.
 * unitReleased is both the count of releases and the index of the next creature id.
 * MeasureCreatures works apart from the clock, adding the wave's needs to the level's creature
 * counts.
 */
#include "game/level/LE_WaveBase.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/data/GDManager.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/level/LEManagerList.h"
#include "game/level/LESpecificData.h"

namespace ug {

int LE_WaveBase::GetCreatureCount() const {
  return Data().GetICount();
}

int32_t LE_WaveBase::GetCreatureIdAt(int index) const {
  if (index < 0 || index >= Data().GetICount()) {
    return 0;
  }
  return Data().GetI(index);
}

int32_t LE_WaveBase::GetPathId() const {
  return static_cast<int32_t>(Data().GetF(WAVE_Standard::F_PathId));
}

const GDCreatureItem* LE_WaveBase::CreatureData(int32_t creatureId) const {
  GDManager* gd = (HasRunner() ? Runner().Host() : LEEngineHost::Detached()).GetGDManager();
  const GDCreatureItem* item = gd ? gd->GetCreatureById(creatureId) : nullptr;
  if (!item) {
    engine::LogError("Wave: no creature data for id " + std::to_string(creatureId));
  }
  return item;
}

const Vantor::VNTLinearSplineW* LE_WaveBase::PathSpline(int32_t pathId) const {
  if (!HasRunner() || !Runner().LevelData()) {
    return nullptr;
  }
  return Runner().LevelData()->GetPath(pathId);
}

LEPoolHooks* LE_WaveBase::Pool() const {
  return HasRunner() ? Runner().lemPool : nullptr;
}

LEWaveProgressHooks* LE_WaveBase::WaveProgress() const {
  return HasRunner() ? Runner().WaveProgress() : nullptr;
}

bool LE_WaveBase::IsTimedSuccessor() const {
  if (!HasRunner()) {
    return false;
  }
  for (const GDLEItem& r : Runner().List().GetPack().eventList) {
    if (r.GType == GDLEType::WAVE_Standard && r.NextId == Id() &&
        r.GetF(WAVE_Standard::F_TimeToNextWave) > -1) {
      return true;
    }
  }
  return false;
}

// Counts the wave's creatures per template key and sums their HP and points. A wave
// that a predecessor starts by its timer can have its creatures out together with the
// predecessor's, so its counts add up; otherwise the larger count of the two is kept.
void LE_WaveBase::MeasureCreatures(engine::OrderedMap<std::string, int32_t>& levelCounts) {
  const bool timed = IsTimedSuccessor();
  // Counted apart first, because the larger-count rule compares whole waves. With 3 of a key in
  // levelCounts and 2 here, the result is 3, or 5 for a timed successor.
  engine::OrderedMap<std::string, int32_t> waveCounts;
  float hp = 0, points = 0;
  for (int i = 0; i < GetCreatureCount(); ++i) {
    const GDCreatureItem* data = CreatureData(GetCreatureIdAt(i));
    if (!data) {
      continue;
    }
    hp += data->HP;
    points += data->Points;
    ++waveCounts[data->PrefabKey];
  }
  for (const auto& [key, count] : waveCounts) {
    int32_t* existing = levelCounts.Find(key);
    if (!existing) {
      levelCounts.insert_or_assign(key, count);
    } else if (timed) {
      *existing += count;
    } else if (count > *existing) {
      *existing = count;
    }
  }
  SetCreatureHPScore(hp, points);
}

void LE_WaveBase::PreRun() {
  totalWaveTimer = 0;
  lastUnitReleaseTime = 0;
  unitReleased = unitWon = unitLost = 0;
  // Float slot 2 must be above zero to arm the successor's timed start.
  checkForNextWaveTrigger = Data().GetF(2) > 0;
}

void LE_WaveBase::Running() {
  totalWaveTimer += engine::Time::deltaTime();
  if (totalWaveTimer > Data().GetF(WAVE_Standard::F_StartTime)) {
    // The release check has to come first, as it moves lastUnitReleaseTime on from 0. With a start
    // at 10 s and 5 s to the next wave, testing the trigger first would start the successor at
    // once, because 10 is past 0 + 5.
    CheckForNextUnitRelease();
    CheckForNextWaveTrigger();
  }
}

void LE_WaveBase::CheckForNextUnitRelease() {
  if (unitReleased >= GetCreatureCount()) {
    CheckForNextWaveTrigger();
    return;
  }
  if (totalWaveTimer > lastUnitReleaseTime + nextUnitReleaseTime) {
    // Set before the attempt, so a failed release also waits a full interval and pushes the
    // successor's start back.
    lastUnitReleaseTime = totalWaveTimer;
    const float interval = Data().GetF(WAVE_Standard::F_UnitInterval);
    const float variance = Data().GetF(WAVE_Standard::F_UnitIntervalVar);
    nextUnitReleaseTime = HasRunner() ? Runner().WaveRandom(interval, variance) : interval;
    ReleaseNextUnit();
  }
}

void LE_WaveBase::ReleaseNextUnit() {
  const GDCreatureItem* data = CreatureData(GetCreatureIdAt(unitReleased));
  LEPoolHooks* pool = Pool();
  if (!data || !pool) {
    return;
  }
  LEWaveCreatureHooks* cb = pool->RequestCreature(data->PrefabKey);
  if (!cb) {
    return;  // all in use: retried after the next interval
  }
  const int32_t p = GetPathId();
  cb->InitialiseForWave(*data, this, PathSpline(p));
  cb->Go();
  // Counted on success only, so a failed attempt retries the same creature id.
  ++unitReleased;
  LEWaveProgressHooks* waves = WaveProgress();
  cb->SetHUDIcon(waves ? waves->RegisterCreatureSpawned(p, data) : nullptr);
}

void LE_WaveBase::CheckForNextWaveTrigger() {
  if (!checkForNextWaveTrigger) {
    return;
  }
  if (totalWaveTimer > lastUnitReleaseTime + Data().GetF(WAVE_Standard::F_TimeToNextWave)) {
    if (HasRunner()) {
      Runner().List().TriggerNextWave(NextId());
    }
    // Disarmed so the successor is started once, though this check can run twice in a frame after
    // the last release.
    checkForNextWaveTrigger = false;
  }
}

void LE_WaveBase::CheckForWaveCompletion() {
  // Both tests are needed: early in the wave every released creature may have reported back while
  // others are still to come.
  if (unitReleased >= GetCreatureCount() && unitWon + unitLost == unitReleased) {
    SetStatus(LEStatus::Finished);
  }
}

void LE_WaveBase::CreatureWin(LECreatureHooks* cb) {
  ++unitWon;
  if (HasRunner()) {
    Runner().CreatureWin(cb);
  }
  // Comes last, so that the runner is told of this creature before the wave can finish.
  CheckForWaveCompletion();
}

void LE_WaveBase::CreatureLose(LECreatureHooks* cb) {
  ++unitLost;
  if (HasRunner()) {
    Runner().CreatureLose(cb);
  }
  CheckForWaveCompletion();
}

// Leaves the win and loss counts alone; those change in CreatureWin and CreatureLose.
void LE_WaveBase::CreatureAnimFinished(LEWaveCreatureHooks* cb) {
  if (LEPoolHooks* pool = Pool()) {
    pool->ReturnCreature(cb);
  }
  if (cb) {
    cb->SetHUDIcon(nullptr);
  }
}

}  // namespace ug
