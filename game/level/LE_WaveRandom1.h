#pragma once
// A wave that releases F_CreatureCount creatures alternating between the kinds of
// int slots 0 and 1, each with a random speed multiplier and lateral offset.
#include "game/level/LE_WaveBase.h"

namespace ug {

class LE_WaveRandom1 : public LE_WaveBase {
 public:
  static constexpr float LateralOffsets[3] = {-0.75f, 0.0f, 0.75f};

  explicit LE_WaveRandom1(const GDLEItem& data);

  // Starts with the timed trigger armed (the shared preparation would read the
  // interval variance as if it were the time to the next wave).
  void PreRun() override;
  void Running() override;
  void CheckForWaveCompletion() override;
  void CheckForNextUnitRelease() override;
  void ReleaseNextUnit() override;
  // Starts the successor once, F_TimeToNextWave seconds after the releases begin.
  void CheckForNextWaveTrigger() override;

  // The path its creatures walk (F_PathId).
  int32_t GetPathId() const override;
  // Pool space for the two kinds: their share of F_CreatureCount. No score totals.
  void MeasureCreatures(engine::OrderedMap<std::string, int32_t>& levelCounts) override;

  int GetUnitCountToRelease() const { return unitCountToRelease; }
  // The speed multiplier and lateral offset of the last release.
  float GetLastSpeedMultiplier() const { return lastSpeedMultiplier; }
  float GetLastLateralOffset() const { return lastLateralOffset; }

 private:
  float nextUnitReleaseTime = 0;
  int unitCountToRelease = 0;
  float lastSpeedMultiplier = 1;
  float lastLateralOffset = 0;
};

}  // namespace ug
