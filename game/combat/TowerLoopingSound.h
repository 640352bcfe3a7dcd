#pragma once
// The idle sound some towers play now and then: after each play the next one waits a
// few seconds plus the clip's length, at a slightly varied pitch.
#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace ug {

struct TowerLoopingSound {
  std::shared_ptr<const engine::AudioClip> RandomLoopingAudioClip;
  float RandTimeRangeToPlaySound = 5;
  float timerToPlaySound = 3;
  int playCount = 0;

  // Counts down by dt and plays the clip on `source` when the wait is over.
  void Step(float dt, engine::AudioSource* source);
};

}  // namespace ug
