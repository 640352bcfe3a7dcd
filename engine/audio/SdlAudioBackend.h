#pragma once
// An SDL2 audio device fed from the main thread: each frame the engine tops the
// device's queue up to a small latency, so mixing never runs on another thread.
// Opening retries with SDL's dummy driver when the real device cannot open.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
 public:
  // Null (logged) when neither the device nor the dummy driver opens.
  static std::unique_ptr<SdlAudioBackend> Open(int sampleRate = 48000, float latencySeconds = 0.08f);
  ~SdlAudioBackend() override;

  const char* name() const override { return driver_.c_str(); }
  int sampleRate() const override { return rate_; }
  int FramesWanted(double seconds) override;
  bool wantsSamples() const override { return true; }
  void Submit(const float* stereo, int frames) override;

 private:
  SdlAudioBackend() = default;
  uint32_t device_ = 0;
  int rate_ = 48000;
  int targetFrames_ = 0;
  bool ownsSubsystem_ = false;
  std::string driver_;
};

}  // namespace engine
