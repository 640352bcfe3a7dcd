/*
 * Keeps the play state of a source: which voices are active, on which clip and at what position.
 * Nothing here mixes samples or advances a position. Play and PlayOneShot fill a Voice and report
 * it through engine_->Sounding, and both refuse with a warning while engine_ is null. For that
 * reason OnEnable registers before it plays on awake, and OnDisable stops the voices before
 * unregistering.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
uint64_t g_nextSourceId = 1;
}

AudioSource::AudioSource() : id_(g_nextSourceId++) {}

// Copies the settings and shares the clip, but takes a fresh id and leaves engine_, the voices and
// the pause state at their defaults, so a copy starts silent and unregistered.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      loop(o.loop),
      mute(o.mute),
      playOnAwake(o.playOnAwake),
      ignoreListenerPause(o.ignoreListenerPause),
      outputAudioMixerGroup(o.outputAudioMixerGroup),
      id_(g_nextSourceId++),
      clip_(o.clip_),
      volume_(o.volume_),
      pitch_(o.pitch_) {}

AudioSource::~AudioSource() {
  if (engine_) engine_->Unregister(*this);
}

// NaN would pass through std::clamp, so it is replaced first: by silence here, by normal speed for
// the pitch.
void AudioSource::SetVolume(float v) { volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
void AudioSource::SetPitch(float p) { pitch_ = std::isnan(p) ? 1.0f : std::clamp(p, -3.0f, 3.0f); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> c) {
  if (c == clip_) return;
  clip_ = std::move(c);
  // The old position means nothing in the new clip. One-shots hold their own clips and play on.
  main_ = Voice{};
  paused_ = false;
}

void AudioSource::Play() {
  if (!engine_) {
    LogWarning("Can not play a disabled audio source");
    return;
  }
  paused_ = false;
  if (!clip_ || clip_->samples() == 0) {
    main_ = Voice{};
    return;
  }
  main_.clip = clip_;
  main_.volumeScale = 1;
  main_.active = true;
  engine_->Sounding(*this);
  // Backwards playback starts from the end.
  main_.position = pitch_ < 0 ? static_cast<double>(clip_->samples()) - 1e-6 : 0.0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale) {
  if (!engine_) {
    LogWarning("Can not play a disabled audio source");
    return;
  }
  if (!c || c->samples() == 0) return;
  // A free slot, else the one that has played longest.
  Voice* slot = nullptr;
  for (Voice& v : oneShots_) {
    if (!v.active) {
      slot = &v;
      break;
    }
  }
  if (!slot) {
    slot = &oneShots_[0];
    // Compares the fraction of the clip, not frames: 300 of 400 (0.75) ranks above 500 of 1000
    // (0.5). Every slot is active at this point, and empty clips were turned away above, so there
    // is a clip and a nonzero length to divide by.
    for (Voice& v : oneShots_)
      if (v.position / v.clip->samples() > slot->position / slot->clip->samples()) slot = &v;
  }
  slot->clip = std::move(c);
  slot->volumeScale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
  slot->active = true;
  engine_->Sounding(*this);
  // Just under the length, so that truncating gives the last frame: 1000 frames start at
  // 999.999999.
  slot->position = pitch_ < 0 ? static_cast<double>(slot->clip->samples()) - 1e-6 : 0.0;
}

void AudioSource::Stop() {
  main_ = Voice{};
  paused_ = false;
  for (Voice& v : oneShots_) v = Voice{};
}

void AudioSource::Pause() {
  // Only the main voice is held; one-shots keep isPlaying() true during a pause.
  if (main_.active) paused_ = true;
}
void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const {
  if (main_.active && !paused_) return true;
  for (const Voice& v : oneShots_)
    if (v.active) return true;
  return false;
}

bool AudioSource::HasVoice() const {
  bool any = main_.active;
  for (const Voice& v : oneShots_) any = any || v.active;
  return any;
}

float AudioSource::time() const {
  // The voice has no clip until Play, so a position set before that is measured against clip_.
  const auto& c = main_.clip ? main_.clip : clip_;
  if (!c || c->frequency() <= 0) return 0;
  return static_cast<float>(main_.position / c->frequency());
}

void AudioSource::SetTime(float seconds) {
  if (!clip_) return;
  double frames = static_cast<double>(clip_->samples());
  double p = std::isnan(seconds) ? 0.0 : static_cast<double>(seconds) * clip_->frequency();
  // The inner max keeps the upper bound from going below zero for an empty clip, which std::clamp
  // requires.
  main_.position = std::clamp(p, 0.0, std::max(0.0, frames - 1e-6));
}

int64_t AudioSource::timeSamples() const { return static_cast<int64_t>(main_.position); }

void AudioSource::OnEnable() {
  AudioEngine::Current().Register(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (engine_) engine_->Unregister(*this);
}

}  // namespace engine
