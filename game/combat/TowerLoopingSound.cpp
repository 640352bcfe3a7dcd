/*
 * Counts down between idle sounds and restarts the wait even when nothing can be played.
 */
#include "game/combat/TowerLoopingSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

namespace ug {

void TowerLoopingSound::Step(float dt, engine::AudioSource* source) {
  timerToPlaySound -= dt;
  if (timerToPlaySound > 0) {
    return;
  }
  const float length = RandomLoopingAudioClip ? RandomLoopingAudioClip->length() : 0.0f;
  // With a random value of 0.5, the default range and a 2-second clip, the wait is 7.5 seconds.
  timerToPlaySound = engine::Random::Value() * RandTimeRangeToPlaySound + 3.0f + length;
  ++playCount;
  if (!source || !RandomLoopingAudioClip || !source->isActiveAndEnabled()) {
    return;
  }
  source->PlayOneShot(RandomLoopingAudioClip);
  source->SetPitch(1.0f + engine::Random::Value() * 0.2f - 0.1f);
}

}  // namespace ug
