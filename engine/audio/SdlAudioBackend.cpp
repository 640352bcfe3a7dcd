/*
 * Plays float stereo frames through an SDL device in queue mode. Open settles the device, its rate
 * and the queue target. From then on the caller asks FramesWanted how far the queue has fallen
 * below that target and hands the frames to Submit.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Returns 0 on failure and then leaves obtainedRate as it was. The spec names no callback, which
// is what lets SDL_QueueAudio feed the device.
uint32_t OpenDevice(int rate, int& obtainedRate) {
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  SDL_AudioSpec got{};
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (dev != 0) obtainedRate = got.freq;
  return dev;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(int sampleRate, float latencySeconds) {
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
  bool wasInit = SDL_WasInit(SDL_INIT_AUDIO) != 0;
  int obtained = sampleRate;
  uint32_t dev = 0;
  if (wasInit || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    b->ownsSubsystem_ = !wasInit;
    dev = OpenDevice(sampleRate, obtained);
  }
  if (dev == 0) {
    LogWarning(std::string("Audio device could not be opened (") + SDL_GetError() +
               "); retrying with the dummy driver");
    // SDL picks its driver while the audio subsystem starts, so this reference goes back before
    // the hint and the new init. If the first init failed, there is none to give back.
    if (b->ownsSubsystem_ || wasInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      LogError(std::string("Audio could not start with the dummy driver either: ") + SDL_GetError());
      return nullptr;
    }
    b->ownsSubsystem_ = true;
    dev = OpenDevice(sampleRate, obtained);
    if (dev == 0) {
      LogError(std::string("Audio could not start with the dummy driver either: ") + SDL_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
  }
  b->device_ = dev;
  b->rate_ = obtained;
  // Counted at the obtained rate: 0.08 s at 48000 Hz gives 3840 frames. Very short latencies are
  // raised to 256.
  b->targetFrames_ = std::max(256, static_cast<int>(latencySeconds * static_cast<float>(obtained)));
  const char* driver = SDL_GetCurrentAudioDriver();
  b->driver_ = driver ? driver : "sdl";
  // SDL opens devices paused; without this call the queue would never drain.
  SDL_PauseAudioDevice(dev, 0);
  LogInfo("Audio started on the '" + b->driver_ + "' driver at " + std::to_string(obtained) + " Hz");
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioBackend::FramesWanted(double seconds) {
  (void)seconds;  // the device's own clock decides: top the queue up to the latency
  // A stereo frame is 8 bytes: 10240 queued bytes are 1280 frames, so a target of 3840 asks for
  // 2560.
  int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float)));
  return std::max(0, targetFrames_ - queued);
}

void SdlAudioBackend::Submit(const float* stereo, int frames) {
  if (frames <= 0) return;
  if (SDL_QueueAudio(device_, stereo, static_cast<uint32_t>(frames) * 2 * sizeof(float)) != 0)
    LogWarning(std::string("Audio queue refused samples: ") + SDL_GetError());
}

}  // namespace engine
