/*
 * Collects the waves that AddWave hands over, reduces them to distinct paths in UpdateWaveInfo,
 * and registers with the progress display from PreRun to PostRun. Without B_Pause, Running ends
 * the event on its first frame; with it, Running leaves the status alone and OnContinue finishes
 * the event.
 */
#include "game/level/LE_WaveAnnouncer.h"

#include <algorithm>

#include "game/level/LEManager.h"
#include "game/level/LE_WaveBase.h"

namespace ug {

LE_WaveAnnouncer::LE_WaveAnnouncer(const GDLEItem& data) : LE(data) {
  pathUsed.reserve(PathCapacity);
  waveList.reserve(WaveCapacity);
}

bool LE_WaveAnnouncer::HasPause() const {
  return Data().GetB(WAVE_Announcer::B_Pause);
}

void LE_WaveAnnouncer::AddWave(LE* wave) {
  if (auto* w = dynamic_cast<LE_WaveBase*>(wave)) {
    waveList.push_back(w);
  }
}

void LE_WaveAnnouncer::UpdateWaveInfo() {
  pathUsed.clear();
  for (const LE_WaveBase* w : waveList) {
    const int32_t p = w->GetPathId();
    // The linear search keeps first-seen order: paths 2, 0, 2 become 2, 0.
    if (std::find(pathUsed.begin(), pathUsed.end(), p) == pathUsed.end()) {
      pathUsed.push_back(p);
    }
  }
}

void LE_WaveAnnouncer::PreRun() {
  if (HasPause() && HasRunner()) {
    LEManager& m = Runner();
    m.OnSpeedNormButton();
    m.SetWaitingAnnouncer(this);
    m.SetWaveAnnounceIsUp(true);
    m.ShowNextButtonPanel();
  }
  if (LEWaveProgressHooks* waves = HasRunner() ? Runner().WaveProgress() : nullptr) {
    waves->RegisterWaveAnnouncer(this);
  }
}

void LE_WaveAnnouncer::Running() {
  if (!HasPause()) {
    SetStatus(LEStatus::Finished);
  }
}

void LE_WaveAnnouncer::PostRun() {
  if (LEWaveProgressHooks* waves = HasRunner() ? Runner().WaveProgress() : nullptr) {
    waves->ClearWaveAnnouncer(this);
  }
}

}  // namespace ug
