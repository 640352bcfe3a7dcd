/*
 * Releases a fixed number of creatures on the base class's clock, with its own data slots for
 * start, interval and path. Running, the release check and the trigger replace the base versions,
 * while the win and loss callbacks are inherited and lead to the completion check here. The
 * inherited checkForNextWaveTrigger has the opposite sense in this class: true means the
 * successor's start has been dealt with.
 */
#include "game/level/LE_WaveRandom1.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/time/FrameClock.h"
#include "game/data/GDCreature.h"
#include "game/level/LEManager.h"
#include "game/level/LEManagerList.h"


namespace ug {

// A fractional F_CreatureCount is rounded down, so 5.9 releases 5.
LE_WaveRandom1::LE_WaveRandom1(const GDLEItem& data)
    : LE_WaveBase(data),
      unitCountToRelease(static_cast<int>(std::floor(data.GetF(WAVE_Random1::F_CreatureCount)))) {}

int32_t LE_WaveRandom1::GetPathId() const {
  return static_cast<int32_t>(Data().GetF(WAVE_Random1::F_PathId));
}

void LE_WaveRandom1::MeasureCreatures(engine::OrderedMap<std::string, int32_t>& levelCounts) {
  if (unitCountToRelease <= 0) {
    return;
  }
  // Slot 0 releases first, so it gets the odd unit.
  const int counts[2] = {(unitCountToRelease + 1) / 2, unitCountToRelease / 2};
  for (int slot = 0; slot < 2; ++slot) {
    // A single unit splits into 1 and 0, so slot 1 is not looked up.
    if (counts[slot] == 0) {
      continue;
    }
    const GDCreatureItem* data = CreatureData(Data().GetI(slot));
    if (!data) {
      continue;
    }
    // A random wave runs alongside the standard waves, so its creatures add up.
    levelCounts[data->PrefabKey] += counts[slot];
  }
}

void LE_WaveRandom1::PreRun() {
  LE_WaveBase::PreRun();
  checkForNextWaveTrigger = false;
}

void LE_WaveRandom1::Running() {
  totalWaveTimer += engine::Time::deltaTime();
  if (totalWaveTimer > Data().GetF(WAVE_Random1::F_StartTime)) {
    CheckForNextUnitRelease();
    CheckForNextWaveTrigger();
  }
}

void LE_WaveRandom1::CheckForNextUnitRelease() {
  if (unitReleased >= unitCountToRelease) {
    return;
  }
  // This nextUnitReleaseTime is the class's own field and hides the base's.
  if (totalWaveTimer > lastUnitReleaseTime + nextUnitReleaseTime) {
    lastUnitReleaseTime = totalWaveTimer;
    const float interval = Data().GetF(WAVE_Random1::F_UnitInterval);
    const float variance = Data().GetF(WAVE_Random1::F_UnitIntervalVar);
    nextUnitReleaseTime = HasRunner() ? Runner().WaveRandom(interval, variance) : interval;
    ReleaseNextUnit();
  }
}

void LE_WaveRandom1::ReleaseNextUnit() {
  if (unitReleased >= unitCountToRelease) {
    return;
  }
  // The slot follows the count of successful releases, 0, 1, 0, 1, so a failed attempt retries the
  // same kind.
  const GDCreatureItem* data = CreatureData(Data().GetI(unitReleased % 2));
  LEPoolHooks* pool = Pool();
  LEWaveCreatureHooks* cb = data && pool ? pool->RequestCreature(data->PrefabKey) : nullptr;
  if (!cb) {
    engine::LogError(" -------------> Wave: Release Unit == But FAILED!!!");
    return;
  }
  const float speedVar = Data().GetF(WAVE_Random1::F_SpeedVar);
  lastSpeedMultiplier = HasRunner() ? Runner().WaveRandom(1.0f, speedVar) : 1.0f;
  // The draw must stay within 0 to 2; without a runner, index 1 gives the middle offset 0.
  lastLateralOffset = LateralOffsets[HasRunner() ? Runner().WaveRandom(3) : 1];
  cb->InitialiseForWaveRandom(*data, this, PathSpline(GetPathId()), lastSpeedMultiplier, lastLateralOffset);
  cb->Go();
  ++unitReleased;
}

void LE_WaveRandom1::CheckForWaveCompletion() {
  if (unitReleased >= unitCountToRelease && unitReleased == unitWon + unitLost) {
    SetStatus(LEStatus::Finished);
  }
}

void LE_WaveRandom1::CheckForNextWaveTrigger() {
  if (checkForNextWaveTrigger) {
    return;
  }
  const float toNext = Data().GetF(WAVE_Random1::F_TimeToNextWave);
  // Counted from F_StartTime rather than from the last release: a start at 5 s with 20 s to the
  // next wave fires just past 25 s. Zero or less means no timed successor.
  if (toNext > 0 && totalWaveTimer - Data().GetF(WAVE_Random1::F_StartTime) > toNext) {
    if (HasRunner()) {
      Runner().StartLE(NextId());
    }
    checkForNextWaveTrigger = true;
  }
}

}  // namespace ug
