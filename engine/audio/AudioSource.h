#pragma once
// Plays clips on its object: one main voice (Play/Stop/Pause, loop, time) and up to
// MaxOneShots overlapping one-shots (PlayOneShot). Pitch resamples (2 plays an octave
// up in half the time; negative plays backwards). The output group's gain from the
// mixer and the listener's volume apply. A source is heard while it is enabled on an
// active object; disabling it stops it.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioEngine;
class AudioMixerGroup;

class AudioSource : public Component {
 public:
  static constexpr const char* ClassName = "AudioSource";
  static constexpr int MaxOneShots = 8;

  AudioSource();
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  float volume() const { return volume_; }
  void SetVolume(float v);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float p);  // clamped to -3..3
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // A new clip stops the main voice.
  void SetClip(std::shared_ptr<const AudioClip> clip);

  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  bool ignoreListenerPause = false;
  AudioMixerGroup* outputAudioMixerGroup = nullptr;

  void Play();
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  void Stop();  // the main voice and every one-shot
  void Pause();
  void UnPause();
  // The main voice or a one-shot is sounding (a listener pause does not end it).
  bool isPlaying() const;
  // Position of the main voice, in seconds / frames of its clip.
  float time() const;
  void SetTime(float seconds);
  int64_t timeSamples() const;

  uint64_t id() const { return id_; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioEngine;
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // clip frames
    float volumeScale = 1;
    bool active = false;
  };

  // A voice is started (paused or held ones too): there is something to advance.
  bool HasVoice() const;

  uint64_t id_;
  AudioEngine* engine_ = nullptr;
  bool sounding_ = false;  // on its engine's list of sources with a voice to advance
  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool paused_ = false;
  Voice main_;
  std::array<Voice, MaxOneShots> oneShots_;
};

}  // namespace engine
