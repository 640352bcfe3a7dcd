#pragma once
// Sounds made from a small description instead of a recording: tones (sine, square,
// triangle, saw or noise) with a pitch sweep, vibrato and an attack-decay-sustain-
// release envelope, mixed into one mono clip. The same description always gives the
// same samples (noise comes from a seeded generator).
//
// JSON: { "name": "SFX_TowerBuild", "sampleRate": 22050, "seed": 1,
//         "tones": [ { "wave": "square", "start": 0, "duration": 0.25, "frequency": 220,
//                      "endFrequency": 660, "volume": 0.4, "attack": 0.01, "decay": 0.05,
//                      "sustain": 0.6, "release": 0.1, "vibratoHz": 0, "vibratoDepth": 0 } ] }
// A file may hold one such object or an array of them.
//
// Optional sound fields: "peak" (the loudest sample after mixing; louder mixes are
// scaled down to it, so no sound clips), "wrap" (with "length": what runs past the end
// is mixed into the start, so the clip loops without a seam), "variants" (frequency
// scales: one sound per scale, named name_1, name_2, ...). Optional tone field:
// "lowpass" (cut-off in Hz of a one-pole low-pass filter; 0 = none).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

struct ProceduralTone {
  std::string wave = "sine";
  float start = 0;
  float duration = 0.2f;
  float frequency = 440;
  float endFrequency = -1;  // negative: no sweep
  float volume = 0.5f;
  float attack = 0.01f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
  float vibratoHz = 0;
  float vibratoDepth = 0;  // fraction of the frequency
  float lowpass = 0;       // Hz; 0: unfiltered

  template <class V>
  void Fields(V& v) {
    v("wave", wave);
    v("start", start);
    v("duration", duration);
    v("frequency", frequency);
    v("endFrequency", endFrequency);
    v("volume", volume);
    v("attack", attack);
    v("decay", decay);
    v("sustain", sustain);
    v("release", release);
    v("vibratoHz", vibratoHz);
    v("vibratoDepth", vibratoDepth);
    v("lowpass", lowpass);
  }
};

struct ProceduralSound {
  std::string name;
  int32_t sampleRate = 22050;
  int64_t seed = 1;
  float length = -1;  // negative: until the last tone ends
  float peak = DefaultPeak;
  bool wrap = false;
  std::vector<float> variants;
  std::vector<ProceduralTone> tones;

  static constexpr float DefaultPeak = 0.89f;  // about -1 dB below full scale

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("sampleRate", sampleRate);
    v("seed", seed);
    v("length", length);
    v("peak", peak);
    v("wrap", wrap);
    v("variants", variants);
    v("tones", tones);
  }

  // Null (logged) for an impossible description: unknown wave, bad rate, over a minute.
  std::shared_ptr<const AudioClip> Generate() const;
  // The sounds this description stands for: itself, or one per variant with its
  // frequencies scaled.
  std::vector<ProceduralSound> Expand() const;
  // Every description in a JSON text (an object or an array); bad entries are logged
  // and skipped.
  static std::vector<ProceduralSound> ParseJson(std::string_view text, std::string_view source = "");
};

}  // namespace engine
