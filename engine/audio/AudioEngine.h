#pragma once
// The audio system: every enabled AudioSource, the listener (pause and volume), the
// mixer whose groups the sources play into, and a backend. Update(unscaled seconds)
// runs once per frame: mixer blends advance, then the backend says how many output
// frames that time is worth and they are mixed (a device) or only counted (null).
// Everything runs on the main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace engine {

class AudioEngine {
 public:
  // With no backend, a null backend at 48 kHz. Becomes current when none is.
  explicit AudioEngine(std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  static AudioEngine& Current();
  void MakeCurrent();
  // An SDL device (retrying with the dummy driver), or the null backend if that fails.
  static std::unique_ptr<AudioBackend> CreateDeviceBackend();

  AudioBackend& backend() { return *backend_; }
  int sampleRate() const { return backend_->sampleRate(); }

  // The mixer sources route to (not owned; null means every group gain is 1).
  void SetMixer(AudioMixer* mixer) { mixer_ = mixer; }
  AudioMixer* mixer() const { return mixer_; }
  // The group of sources that name none (null: they play at the mixer's full gain).
  void SetDefaultGroup(const AudioMixerGroup* group) { defaultGroup_ = group; }

  bool listenerPause = false;  // sources without ignoreListenerPause hold still
  float listenerVolume = 1;

  void Update(float unscaledSeconds);
  // Runs Update on every frame of a frame loop (anything with AddAudioHook).
  template <class Loop>
  void AttachTo(Loop& loop) {
    loop.AddAudioHook([this](float seconds) { Update(seconds); });
  }

  // Adds `frames` of every audible voice into interleaved stereo `out` (cleared first),
  // advancing them. Advance moves them the same way without producing samples.
  void Mix(float* out, int frames);
  void Advance(int frames);

  size_t sourceCount() const { return sources_.size(); }
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  // A registered source started a voice: Advance looks at it until it falls silent.
  void Sounding(AudioSource& source);

 private:
  bool Held(const AudioSource& s) const { return listenerPause && !s.ignoreListenerPause; }
  float SourceGain(const AudioSource& s) const;
  double Step(const AudioSource& s, const AudioClip& clip) const;
  void MixVoice(AudioSource::Voice& v, bool loop, double step, float gain, float* out, int frames);
  static void AdvanceVoice(AudioSource::Voice& v, bool loop, double step, int frames);

  std::unique_ptr<AudioBackend> backend_;
  AudioMixer* mixer_ = nullptr;
  const AudioMixerGroup* defaultGroup_ = nullptr;
  // Room for this many sources from the start: sources enabled in play (creatures,
  // towers, bullets) do not grow the list.
  static constexpr size_t SourceRoom = 1024;
  std::vector<AudioSource*> sources_;  // creation-id order
  // The registered sources that started a voice since Advance last found them silent
  // (the rest have nothing to advance): a level holds many quiet sources.
  std::vector<AudioSource*> sounding_;
  std::vector<float> scratch_;
};

// The listener of the current audio engine, in the shape game code expects.
struct AudioListener {
  static bool pause();
  static void SetPause(bool paused);
  static float volume();
  static void SetVolume(float v);
};

}  // namespace engine
