#pragma once
// The base of the wave events: releases creatures from the level's pool onto one
// creature path, counts how many of them won or were defeated, and finishes once
// every released creature has reported back. Standard waves use it as is; random
// waves override the release rules (LE_WaveRandom1).
#include <cstdint>
#include <string>

#include "engine/core/OrderedMap.h"
#include "game/level/LE.h"
#include "game/level/LEHUDHooks.h"
#include "game/level/LEHooks.h"

namespace ug {

struct GDCreatureItem;
namespace Vantor {
struct VNTLinearSplineW;
}

class LE_WaveBase : public LE, public LEWaveHooks {
 public:
  explicit LE_WaveBase(const GDLEItem& data) : LE(data) {}

  void PreRun() override;
  void Running() override;

  // The length of the record's int list (one creature id per unit).
  virtual int GetCreatureCount() const;
  // The creature id at `index` of the int list (0 when out of range).
  virtual int32_t GetCreatureIdAt(int index) const;
  // Finished once every unit is released and each has won or lost.
  virtual void CheckForWaveCompletion();
  virtual void CheckForNextUnitRelease();
  virtual void ReleaseNextUnit();
  // Starts the successor wave F_TimeToNextWave seconds after the last release.
  virtual void CheckForNextWaveTrigger();

  // ---- LEWaveHooks ----
  void MeasureCreatures(engine::OrderedMap<std::string, int32_t>& levelCounts) override;
  float GetCreatureHPScore() const override { return totalCreatureHPScore; }
  float GetCreaturePointScore() const override { return totalCreaturePointScore; }
  // The path the wave's creatures walk (index into the scene's creature paths).
  int32_t GetPathId() const override;

  void SetCreatureHPScore(float totalHPScore, float totalPScore) {
    totalCreatureHPScore = totalHPScore;
    totalCreaturePointScore = totalPScore;
  }

  // ---- creature callbacks ----
  // Reached its goal: the trunk takes the damage.
  void CreatureWin(LECreatureHooks* cb);
  // Defeated at the end of its losing state: the player scores.
  void CreatureLose(LECreatureHooks* cb);
  // Its last animation ended: back to the pool, its HUD icon cleared.
  void CreatureAnimFinished(LEWaveCreatureHooks* cb);

  // ---- state (read by the HUD and tests) ----
  float GetTotalWaveTimer() const { return totalWaveTimer; }
  float GetLastUnitReleaseTime() const { return lastUnitReleaseTime; }
  int GetUnitReleased() const { return unitReleased; }
  int GetUnitWon() const { return unitWon; }
  int GetUnitLost() const { return unitLost; }
  bool GetCheckForNextWaveTrigger() const { return checkForNextWaveTrigger; }

  // The creature data of a table id, or null (logged) when the catalogue lacks it.
  const GDCreatureItem* CreatureData(int32_t creatureId) const;
  // The spline of creature path `pathId` of the level scene, or null.
  const Vantor::VNTLinearSplineW* PathSpline(int32_t pathId) const;

 protected:
  // The level's pool and wave progress display (null when the level has none).
  LEPoolHooks* Pool() const;
  LEWaveProgressHooks* WaveProgress() const;
  // True when another standard wave of the script starts this one by its timer
  // (it names this record as NextId and has F_TimeToNextWave > -1).
  bool IsTimedSuccessor() const;

  float totalWaveTimer = 0;
  float lastUnitReleaseTime = 0;
  bool checkForNextWaveTrigger = false;
  int unitReleased = 0;
  int unitWon = 0;
  int unitLost = 0;
  float totalCreatureHPScore = 0;
  float totalCreaturePointScore = 0;
  float nextUnitReleaseTime = 0;
};

}  // namespace ug
