#pragma once
// Announces the group of waves that follows it in the script: registers them with
// the wave progress display and, with B_Pause, holds the script at normal speed until
// the player presses the next-wave button.
#include <cstdint>
#include <vector>

#include "game/level/LE.h"
#include "game/level/LEHooks.h"

namespace ug {

class LE_WaveBase;

class LE_WaveAnnouncer : public LE, public LEAnnouncerHooks {
 public:
  static constexpr size_t PathCapacity = 6;
  static constexpr size_t WaveCapacity = 16;

  explicit LE_WaveAnnouncer(const GDLEItem& data);

  int32_t GetWaveIndex() const override { return waveIndex; }
  void SetWaveIndex(int32_t index) override { waveIndex = index; }
  // Wave events only (other events are ignored).
  void AddWave(LE* wave) override;
  // The distinct path ids of the waves, in wave order.
  void UpdateWaveInfo() override;
  void OnContinue() override { SetStatus(LEStatus::Finished); }
  const std::vector<LE_WaveBase*>& GetWaveList() const { return waveList; }
  const std::vector<int32_t>& GetPathUsed() const { return pathUsed; }
  bool HasPause() const;

  void PreRun() override;
  void Running() override;
  void PostRun() override;

 private:
  int32_t waveIndex = 0;
  std::vector<int32_t> pathUsed;
  std::vector<LE_WaveBase*> waveList;
};

}  // namespace ug
