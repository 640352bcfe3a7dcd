#pragma once
// The base of every level event: one object per GDLEItem record of the level's
// script, run by the LEManagerList of the level's LEManager.
#include <cstdint>

#include "game/data/GDLEItem.h"
#include "game/level/LEStatus.h"

namespace ug {

class LEManager;

class LE {
 public:
  // The record is owned by the loaded pack and outlives the event.
  explicit LE(const GDLEItem& data) : theData(&data) {}
  virtual ~LE() = default;
  LE(const LE&) = delete;
  LE& operator=(const LE&) = delete;

  GDLEType GetLEType() const { return theData->GType; }
  LEStatus GetStatus() const { return status; }
  void SetStatus(LEStatus value) { status = value; }
  const GDLEItem& Data() const { return *theData; }
  // The runner that built this event (set by the list before PostLoad).
  LEManager& Runner() const { return *theManager; }
  bool HasRunner() const { return theManager != nullptr; }
  void SetRunner(LEManager* manager) { theManager = manager; }
  float DurationSec() const { return durationSec; }
  bool HasTriggeredNextId() const { return hasTriggeredNextId; }

  virtual int32_t Id() const { return theData->Id; }
  virtual int32_t NextId() const { return theData->NextId; }
  // Once for every event right after the script is loaded; set-up events finish here.
  virtual void PostLoad() {}
  // When the event is started.
  virtual void PreRun() {}
  // Every frame while the event is in the active list.
  virtual void Running() {}
  // When a finished event leaves the active list.
  virtual void PostRun() {}
  // On every event of the level, started or not, when the level ends.
  virtual void LevelCompleted(bool hasWon) { (void)hasWon; }
  // Advances the running time by the frame's game-time step; true exactly once, the
  // first time the record's DurationToNextId (when not negative) has been reached.
  bool UpdateDurationAndTriggerNextId(float gameDeltaTime);

  // True for wave records (500, 501, 502).
  static bool IsWaveType(GDLEType type) {
    return type == GDLEType::WAVE_Standard || type == GDLEType::WAVE_Random1 || type == GDLEType::WAVE_Random2;
  }
  bool IsWave() const { return IsWaveType(GetLEType()); }

 protected:
  const GDLEItem* theData;
  LEStatus status = LEStatus::Uninitialised;
  float durationSec = 0;
  bool hasTriggeredNextId = false;
  LEManager* theManager = nullptr;
};

}  // namespace ug
