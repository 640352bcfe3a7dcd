#pragma once
// The level's script: every event in record order, the active events in start
// order, the events by record id, the wave counters and score totals, and the list
// of unlocks for the reward screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "game/data/GDLEItem.h"
#include "game/level/LE.h"
#include "game/level/LEHooks.h"

namespace ug {

class LEManager;
struct PDPack;
struct GDCreatureItem;

class LEManagerList {
 public:
  static constexpr size_t InitialCapacity = 50;
  static constexpr size_t UnlockCapacity = 20;

  explicit LEManagerList(LEManager* owner = nullptr) : theManager_(owner) {}

  // Reads <package>/assets/Level/<leFilename> and builds the events. False (logged)
  // when the file cannot be read; the script is then empty.
  bool Load(const std::string& leFilename);
  // Builds the events of an already loaded pack (kept by the list).
  void InitialiseLE(GDLEPack pack);

  void StartFirstLE();
  bool StartLE(int32_t id);
  // Starts the event only when it is a wave event.
  bool TriggerNextWave(int32_t id);
  // The frame step; returns true when it ended the level with a win.
  void UpdateActiveLE(float gameDeltaTime);
  LE* GetLE(int32_t id) const;
  bool HasActiveLE(GDLEType type) const;
  void LevelCompleted(bool hasWon);

  int GetWaveCount() const { return leWaveCount; }
  int GetCurrentWaveCount() const { return leActiveWave; }
  int GetWaveStarted() const { return leWaveStarted; }
  int GetWaveDone() const { return leWaveDone; }
  float GetTotalWaveScore() const { return totalWaveHPScore; }
  float GetCurrentWaveScore() const { return currentCumulativeHPScore; }
  int GetLastWaveAnnouncerCount() const { return leWaveAnnouncerCount; }
  int32_t GetLastLEventId() const { return lastLEId; }
  int32_t GetLastWaveId() const { return waveIdOfLastCreatureEnteredTrunk; }
  void SetLastWaveId(int32_t waveId) { waveIdOfLastCreatureEnteredTrunk = waveId; }

  void SetActiveLECutscene(LE* cutscene) { activeCutscene = cutscene; }
  LE* GetActiveLECutscene() const { return activeCutscene; }
  void DismissLECutscene();
  void FadeOutLECutscene();

  void AddItemUnlockedForRewardScreen(LE* unlock);
  int GetItemUnlockedForRewardScreenCount() const { return static_cast<int>(itemUnlockedList.size()); }
  LE* GetItemUnlockedForRewardScreen(int idx) const;
  void KeepHighestTowerOnUnlockedList();
  void MarkNewCreature(PDPack& pd);
  void GetTotalPaperAndGoldReward(int32_t& gold, int32_t& paper) const;

  // The number of placement spots of each group enabled by the script.
  const engine::OrderedMap<int32_t, int32_t>& GetTowerPlacementCounts() const { return tpCounts_; }
  int32_t GetTotalTowerPlacementCount() const;
  const engine::OrderedMap<std::string, int32_t>& GetCreatureCounts() const { return creatureCounts_; }
  const GDLEPack& GetPack() const { return pack_; }

  // ---- the script ----
  std::vector<std::unique_ptr<LE>> allLE;
  std::vector<LE*> activeLE;
  engine::OrderedMap<int32_t, LE*> dLE;
  LE* activeCutscene = nullptr;
  int32_t firstLEId = 0;
  int leDone = 0;
  int leCount = 0;
  int32_t lastLEId = 0;
  int leActiveWave = 0;
  int leWaveStarted = 0;
  int leWaveDone = 0;
  int leWaveCount = 0;
  int leWaveAnnouncerCount = 0;
  float totalWaveHPScore = 0;
  float totalWavePointScore = 0;
  float currentCumulativeHPScore = 0;
  int32_t waveIdOfLastCreatureEnteredTrunk = -1;
  std::vector<LE*> itemUnlockedList;

 private:
  // Number of spots of a placement group in the level scene (0 without scene data).
  int32_t SpotCountOfGroup(int32_t groupId) const;
  void CollectAnnouncerWaves();

  LEManager* theManager_;
  GDLEPack pack_;
  engine::OrderedMap<int32_t, int32_t> tpCounts_;
  engine::OrderedMap<std::string, int32_t> creatureCounts_;
};

}  // namespace ug
