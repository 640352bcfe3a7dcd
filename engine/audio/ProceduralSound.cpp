/*
 * Synthesises mono clips from lists of tones. ParseJson reads the descriptions, Expand turns pitch
 * variants into separate named sounds, and Generate checks a description, adds each tone into one
 * buffer and lowers the result if it is too loud. Generate does not look at variants, so Expand
 * has to come first where they matter. Noise is seeded from the description, so generating it
 * again repeats the same samples.
 */
#include "engine/audio/ProceduralSound.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717958f;
constexpr float kMaxSeconds = 60;

enum class Wave { Sine, Square, Triangle, Saw, Noise, Unknown };

Wave ParseWave(const std::string& w) {
  if (w == "sine") return Wave::Sine;
  if (w == "square") return Wave::Square;
  if (w == "triangle") return Wave::Triangle;
  if (w == "saw") return Wave::Saw;
  if (w == "noise") return Wave::Noise;
  return Wave::Unknown;
}

float Envelope(const ProceduralTone& t, float age) {
  if (age < 0 || age >= t.duration) return 0;
  float level;
  if (t.attack > 0 && age < t.attack) {
    level = age / t.attack;
  } else if (t.decay > 0 && age < t.attack + t.decay) {
    // Falls in a straight line from 1 to the sustain level over the decay time.
    level = 1 + (t.sustain - 1) * ((age - t.attack) / t.decay);
  } else {
    level = t.sustain;
  }
  float untilEnd = t.duration - age;
  // Multiplies the level reached so far, so a release that overlaps the attack or decay still
  // fades smoothly to zero. With sustain 0.8, release 0.5 and 0.25 seconds left, the level is 0.8
  // * 0.5 = 0.4.
  if (t.release > 0 && untilEnd < t.release) level *= untilEnd / t.release;
  return level;
}

}  // namespace

std::shared_ptr<const AudioClip> ProceduralSound::Generate() const {
  auto fail = [&](const std::string& why) -> std::shared_ptr<const AudioClip> {
    LogError("Procedural sound '" + name + "': " + why);
    return nullptr;
  };
  if (sampleRate < 1000 || sampleRate > 96000) return fail("bad sample rate " + std::to_string(sampleRate));
  float total = length;
  // A negative length asks for automatic sizing: the sound ends with its last tone.
  if (total < 0) {
    total = 0;
    for (const ProceduralTone& t : tones) total = std::max(total, t.start + t.duration);
  }
  // Checked before the buffer is allocated, and negated so that a NaN length fails as well.
  if (!(total <= kMaxSeconds)) return fail("longer than a minute");
  for (const ProceduralTone& t : tones) {
    if (ParseWave(t.wave) == Wave::Unknown) return fail("unknown wave '" + t.wave + "'");
    // NaN fails these tests too. Together they keep the conversions to unsigned frame counts below
    // from seeing a negative value.
    if (!(t.duration >= 0) || !(t.start >= 0) || !(t.frequency >= 0)) return fail("negative time or frequency");
  }
  const size_t frames = static_cast<size_t>(std::lround(total * static_cast<float>(sampleRate)));
  std::vector<float> out(frames, 0.0f);
  // A sound of no length yields an empty clip, not null, and the wrapping modulo below never
  // divides by zero.
  if (frames == 0) return std::make_shared<AudioClip>(name, sampleRate, 1, std::move(out));
  // One generator serves all tones in list order, so adding or moving a noise tone changes the
  // noise of those after it.
  Pcg32 noise(static_cast<uint64_t>(seed));
  const float dt = 1.0f / static_cast<float>(sampleRate);
  for (const ProceduralTone& t : tones) {
    Wave wave = ParseWave(t.wave);
    size_t first = static_cast<size_t>(std::lround(t.start * static_cast<float>(sampleRate)));
    size_t count = static_cast<size_t>(std::lround(t.duration * static_cast<float>(sampleRate)));
    if (wrap) count = std::min(count, frames);  // a tone never overlaps itself
    float phase = 0;  // in cycles
    float endF = t.endFrequency < 0 ? t.frequency : t.endFrequency;
    // Coefficient of a one-pole low-pass. At 22050 Hz a cutoff of 1800 gives about 0.40, so each
    // sample moves 40% of the way to the input; 1 lets the wave through unchanged.
    const float lowpassK = t.lowpass > 0 ? 1 - std::exp(-kTwoPi * t.lowpass * dt) : 1.0f;
    float filtered = 0;
    for (size_t i = 0; i < count; ++i) {
      size_t at = first + i;
      if (at >= frames) {
        // Without wrap the rest of the tone is cut at the end. With it, index 1010 in a 1000-frame
        // loop lands on frame 10.
        if (!wrap) break;
        at %= frames;
      }
      float age = static_cast<float>(i) * dt;
      float k = t.duration > 0 ? age / t.duration : 0;
      float f = t.frequency + (endF - t.frequency) * k;
      if (t.vibratoHz > 0) f *= 1 + t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * age);
      float s = 0;
      switch (wave) {
        case Wave::Sine: s = std::sin(kTwoPi * phase); break;
        case Wave::Square: s = phase < 0.5f ? 1.0f : -1.0f; break;
        // Rises from -1 at phase 0 to 1 at 0.5, then falls back to -1.
        case Wave::Triangle: s = phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase; break;
        case Wave::Saw: s = 2 * phase - 1; break;
        case Wave::Noise: s = noise.Value() * 2 - 1; break;
        case Wave::Unknown: break;
      }
      filtered += lowpassK * (s - filtered);
      out[at] += filtered * t.volume * Envelope(t, age);
      // Phase is accumulated because the frequency changes during a sweep or vibrato; computing it
      // from age times the current frequency would make the pitch go wrong.
      phase += f * dt;
      // Keeps the phase within one cycle, which the square, triangle and saw formulas rely on.
      phase -= std::floor(phase);
    }
  }
  // Scaled down as a whole, never clipped: the shape of the mix stays.
  const float limit = std::clamp(peak, 0.01f, 1.0f);
  float loudest = 0;
  for (float v : out) loudest = std::max(loudest, std::abs(v));
  // Quieter mixes are left as they are. With a limit of 0.7 and a loudest sample of 1.4,
  // everything is halved.
  if (loudest > limit) {
    const float scale = limit / loudest;
    for (float& v : out) v *= scale;
  }
  return std::make_shared<AudioClip>(name, sampleRate, 1, std::move(out));
}

std::vector<ProceduralSound> ProceduralSound::Expand() const {
  if (variants.empty()) return {*this};
  std::vector<ProceduralSound> out;
  for (size_t i = 0; i < variants.size(); ++i) {
    ProceduralSound v = *this;
    // Each result is a plain sound, so expanding it again just returns itself.
    v.variants.clear();
    // Numbering starts at 1: "step" with two variants becomes "step_1" and "step_2".
    v.name = name + "_" + std::to_string(i + 1);
    for (ProceduralTone& t : v.tones) {
      t.frequency *= variants[i];
      // A negative value marks a tone without a sweep and has to stay as it is. A real end
      // frequency scales along with the start, which preserves the interval of the sweep.
      if (t.endFrequency >= 0) t.endFrequency *= variants[i];
    }
    out.push_back(std::move(v));
  }
  return out;
}

std::vector<ProceduralSound> ProceduralSound::ParseJson(std::string_view text, std::string_view source) {
  std::vector<ProceduralSound> out;
  std::string why;
  std::optional<nlohmann::json> parsed = engine::ParseJson(text, &why);
  if (!parsed) {
    LogError("Procedural sounds '" + std::string(source) + "': " + why);
    return out;
  }
  nlohmann::json root = std::move(*parsed);
  if (!root.is_array()) root = nlohmann::json::array({root});
  for (const nlohmann::json& j : root) {
    if (!j.is_object()) {
      LogError("Procedural sounds '" + std::string(source) + "': an entry is not an object");
      continue;
    }
    ProceduralSound s;
    std::vector<std::string> errors;
    JsonFieldReader<kComponentJson> reader(j, &errors);
    s.Fields(reader);
    // Any field error or an empty name drops this entry alone; the rest of the text is still read.
    if (!errors.empty() || s.name.empty()) {
      LogError("Procedural sounds '" + std::string(source) + "': entry '" + s.name + "' is malformed" +
               (errors.empty() ? std::string(" (no name)") : ": " + errors.front()));
      continue;
    }
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace engine
