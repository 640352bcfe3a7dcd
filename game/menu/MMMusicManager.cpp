/*
 * Plays menu music on one audio source and short effects on another. StartThemeMusic loops the
 * theme at full volume; RequestMusic starts the ChangeMusic routine, which drives the music source
 * through fade, second piece and theme again. The transisting flag spans that routine and keeps a
 * second one from fighting over the same source.
 */
#include "game/menu/MMMusicManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/audio/GameAudio.h"

namespace ug {

const char* const MMMusicManager::ThemeClipName = "ThemeClip";
const char* const MMMusicManager::Menu1ClipName = "Menu1Clip";
const char* const MMMusicManager::SFXClipNames[6] = {"PaneTransitionIn", "ButtonConfirmed", "ButtonDenied",
                                                     "RewardNormal",     "RewardGood",      "RewardExcellent"};

MMMusicManager* MMMusicManager::Create(engine::GameObject& go, GameAudio* clips) {
  auto* m = go.AddComponent<MMMusicManager>();
  m->MusicSource = go.AddComponent<engine::AudioSource>();
  m->MusicSource->loop = true;
  // The music plays under the music volume; the sounds under the effects volume.
  if (engine::AudioMixer* mixer = engine::AudioEngine::Current().mixer())
    m->MusicSource->outputAudioMixerGroup = mixer->FindGroup("MusicMix");
  m->SFXSource = go.AddComponent<engine::AudioSource>();
  auto clip = [clips](const char* name) { return clips ? clips->Clip(name) : nullptr; };
  m->ThemeClip = clip(ThemeClipName);
  m->Menu1Clip = clip(Menu1ClipName);
  // Missing clips are stored as null rather than skipped, so an effect's index still matches its
  // place in SFXClipNames.
  for (const char* name : SFXClipNames) m->SFXList.push_back(clip(name));
  m->themeLength = m->ThemeClip ? m->ThemeClip->length() : 0;
  m->menu1Length = m->Menu1Clip ? m->Menu1Clip->length() : 0;
  return m;
}

// An index out of range is ignored and not recorded; a missing clip is recorded in lastRequest but
// makes no sound.
void MMMusicManager::PlaySFX(int sfxIdx) {
  if (sfxIdx < 0 || sfxIdx >= static_cast<int>(SFXList.size())) return;
  lastRequest = std::to_string(sfxIdx);
  if (SFXSource && SFXList[static_cast<size_t>(sfxIdx)]) SFXSource->PlayOneShot(SFXList[static_cast<size_t>(sfxIdx)]);
}

void MMMusicManager::StartThemeMusic() {
  lastRequest = "theme";
  if (!MusicSource || !ThemeClip) return;
  MusicSource->SetClip(ThemeClip);
  MusicSource->SetVolume(1);
  MusicSource->loop = true;
  MusicSource->Play();
}

void MMMusicManager::RequestMusic() {
  // A request during a running change is dropped, not queued, and lastRequest stays as it was.
  if (transisting) return;
  lastRequest = "menu1";
  StartRoutine(ChangeMusic());
}

engine::Routine MMMusicManager::ChangeMusic() {
  transisting = true;
  // The step is fixed once from the frame time, taken as at least 1/60 s. At 1/60 it is about
  // 0.083, so roughly twelve steps with waits of half a step add up to about half a second.
  const float d = std::max(engine::Time::unscaledDeltaTime(), 1.0f / 60) / 0.2f;
  while (MusicSource && MusicSource->volume() > 0) {
    MusicSource->SetVolume(std::max(0.0f, MusicSource->volume() - d));
    co_await engine::WaitSecondsRealtime{d / 2};
  }
  if (MusicSource && Menu1Clip) {
    // Looping is turned off so the piece cannot start over before the timed wait ends and Stop is
    // called.
    MusicSource->loop = false;
    MusicSource->SetClip(Menu1Clip);
    MusicSource->SetVolume(1);
    MusicSource->Play();
    co_await engine::WaitSecondsRealtime{menu1Length};
    MusicSource->Stop();
  }
  co_await engine::NextFrame{};
  if (MusicSource && ThemeClip) {
    MusicSource->SetClip(ThemeClip);
    MusicSource->loop = true;
    MusicSource->SetVolume(0);
    MusicSource->Play();
    // The rise is much slower than the fade: at 1/60 s a step is 1/300, so about 300 steps bring
    // the theme back.
    const float e = std::max(engine::Time::unscaledDeltaTime(), 1.0f / 60) / 5.0f;
    while (MusicSource->volume() < 1) {
      MusicSource->SetVolume(std::min(1.0f, MusicSource->volume() + e));
      co_await engine::WaitSecondsRealtime{e / 2};
    }
  }
  transisting = false;
}

}  // namespace ug
