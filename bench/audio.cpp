// Mixing cost: 32 voices (mono and stereo clips at 22.05 and 44.1 kHz, varied pitches,
// some looping, one-shots among them) mixed into one second of 48 kHz stereo, in blocks
// of 800 frames as a 60 Hz frame loop would. Prints milliseconds per second of audio.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/ProceduralSound.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

int main() {
  World world;
  AudioEngine audio;
  world.MakeCurrent();
  audio.MakeCurrent();

  std::vector<std::shared_ptr<const AudioClip>> clips;
  // Four tones at 220, 440, 660 and 880 Hz; even i gives 22.05 kHz and odd i 44.1 kHz, so both
  // rates occur twice.
  for (int i = 0; i < 4; ++i) {
    ProceduralSound s;
    s.name = "tone" + std::to_string(i);
    s.sampleRate = i % 2 ? 44100 : 22050;
    s.tones.push_back({});
    s.tones[0].duration = 2.0f;
    s.tones[0].frequency = 220.0f * (i + 1);
    clips.push_back(s.Generate());
  }
  // 88,200 floats over two channels at 44.1 kHz make one second of sound.
  std::vector<float> stereo(2 * 44100);
  for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = std::sin(static_cast<float>(i) * 0.01f) * 0.3f;
  clips.push_back(std::make_shared<AudioClip>("stereo", 44100, 2, stereo));

  std::vector<AudioSource*> sources;
  for (int v = 0; v < 32; ++v) {
    auto* src = GameObject::Create("voice")->AddComponent<AudioSource>();
    // Clips repeat every 5 voices and pitches (0.80 to 1.20) every 9, so no two of the 32 voices
    // share the same pair.
    src->SetClip(clips[static_cast<size_t>(v) % clips.size()]);
    src->SetPitch(0.8f + 0.05f * static_cast<float>(v % 9));
    src->SetVolume(0.2f);
    src->loop = v % 3 == 0;
    sources.push_back(src);
  }

  const int rate = 48000, block = 800;
  std::vector<float> out(2 * block);
  std::vector<double> runs;
  for (int run = 0; run < 20; ++run) {
    // Voices are started before the clock is read, so triggering them is left out of the mixing
    // time. Every fourth voice (v = 3, 7, ... 31, eight in all) plays clip 0 as a one-shot,
    // whatever clip its source holds.
    for (int v = 0; v < 32; ++v) {
      if (v % 4 == 3) sources[static_cast<size_t>(v)]->PlayOneShot(clips[0], 0.5f);
      else sources[static_cast<size_t>(v)]->Play();
    }
    auto start = std::chrono::steady_clock::now();
    // 48000 / 800 gives 60 calls that reuse one buffer. The block must divide the rate, or the
    // last call would mix past one second.
    for (int done = 0; done < rate; done += block) audio.Mix(out.data(), block);
    auto end = std::chrono::steady_clock::now();
    runs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(runs.begin(), runs.end());
  std::printf("audio mix: 32 voices, one second of 48 kHz stereo in 800-frame blocks\n");
  // With 20 sorted runs the median is the upper middle one, runs[10]. A second is 1000 ms, so ms /
  // 10 is the percentage: 5 ms prints as 0.50%.
  std::printf("  median %.2f ms, best %.2f ms per second of audio (%.2f%% of real time)\n", runs[runs.size() / 2],
              runs.front(), runs[runs.size() / 2] / 10.0);
  return 0;
}
