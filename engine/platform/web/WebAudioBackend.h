#pragma once
// The mixer's output in the browser: Web Audio. The page's audio context starts
// suspended (browsers refuse sound before the player acts) and resumes on the
// first tap or key; until then, and while the page is hidden, mixed frames are
// dropped as the null backend drops them, so play positions keep the same pace.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class WebAudioBackend : public AudioBackend {
 public:
  // Null when the browser has no Web Audio.
  static std::unique_ptr<WebAudioBackend> Open();

  const char* name() const override { return "webaudio"; }
  int sampleRate() const override { return rate_; }
  int FramesWanted(double seconds) override;
  bool wantsSamples() const override;
  void Submit(const float* stereo, int frames) override;

 private:
  explicit WebAudioBackend(int rate) : rate_(rate), clock_(rate) {}
  int rate_;
  NullAudioBackend clock_;  // time into whole frames, the fraction carried over
};

}  // namespace engine
