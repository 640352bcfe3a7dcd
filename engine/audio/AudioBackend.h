#pragma once
// Where mixed audio goes. The engine asks each frame how many output frames to make
// for the time that passed, then either hands them over (a device) or only advances
// play positions (the null backend, for headless runs and tests).
#include <cmath>
#include <cstdint>

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  virtual int sampleRate() const = 0;
  // Output frames to produce now, `seconds` of unscaled time after the last call.
  virtual int FramesWanted(double seconds) = 0;
  // False: nothing is listening, so positions advance without mixing.
  virtual bool wantsSamples() const = 0;
  // Interleaved stereo frames.
  virtual void Submit(const float* stereo, int frames) = 0;
};

// Plays nothing; turns time into frames exactly (the fraction carries over).
class NullAudioBackend : public AudioBackend {
 public:
  explicit NullAudioBackend(int sampleRate = 48000) : rate_(sampleRate) {}
  const char* name() const override { return "null"; }
  int sampleRate() const override { return rate_; }
  int FramesWanted(double seconds) override {
    if (!(seconds > 0)) return 0;
    carry_ += seconds * rate_;
    double whole = std::floor(carry_ + 1e-9);
    carry_ -= whole;
    if (carry_ < 0) carry_ = 0;
    return static_cast<int>(whole);
  }
  bool wantsSamples() const override { return false; }
  void Submit(const float*, int) override {}

 private:
  int rate_;
  double carry_ = 0;
};

}  // namespace engine
