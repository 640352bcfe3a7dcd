/*
 * Reads tunes from JSON and expands their note text into a flat list of timed tones; no samples
 * are made here. ParseJson stores instruments and tracks without looking inside the notes. ToSound
 * walks each track's tokens, converts pitch names with PitchHz and copies the instrument's tone
 * once per note. A bad note, instrument or tempo therefore shows up only in ToSound, which gives
 * up the whole tune, while ParseJson drops a malformed entry and goes on.
 */
#include "engine/audio/ProceduralMusic.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::vector<std::string> SplitTokens(const std::string& notes) {
  std::vector<std::string> out;
  std::istringstream in(notes);
  for (std::string token; in >> token;) out.push_back(token);
  return out;
}

std::vector<std::string> SplitPlus(std::string_view s) {
  std::vector<std::string> out;
  size_t from = 0;
  // The <= lets a trailing '+' yield a final empty piece: "C4+" gives "C4" and "", and PitchHz
  // then rejects the empty one instead of it being ignored.
  while (from <= s.size()) {
    size_t to = s.find('+', from);
    if (to == std::string_view::npos) to = s.size();
    out.emplace_back(s.substr(from, to - from));
    from = to + 1;
  }
  return out;
}

}  // namespace

float ProceduralMusic::PitchHz(std::string_view pitch) {
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (pitch.size() < 2) return -1;
  const char letter = pitch[0];
  if (letter < 'A' || letter > 'G') return -1;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  // Accidentals add up, so "C##" is two semitones above C. Only lower-case 'b' is a flat; 'B' is a
  // note letter.
  for (; i < pitch.size() && (pitch[i] == '#' || pitch[i] == 'b'); ++i) semitone += pitch[i] == '#' ? 1 : -1;
  if (i >= pitch.size()) return -1;
  bool negative = pitch[i] == '-';
  if (negative) ++i;
  // Exactly one digit must remain, which limits octaves to -9..9 and rejects trailing text.
  if (i + 1 != pitch.size() || pitch[i] < '0' || pitch[i] > '9') return -1;
  const int octave = (negative ? -1 : 1) * (pitch[i] - '0');
  // Octave -1 begins at 0, so A4 is (4 + 1) * 12 + 9 = 69, the 440 Hz reference below. C4 is 60,
  // nine semitones lower, about 261.6 Hz.
  const int midi = (octave + 1) * 12 + semitone;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

std::optional<ProceduralSound> ProceduralMusic::ToSound() const {
  auto fail = [&](const std::string& why) -> std::optional<ProceduralSound> {
    LogError("Music '" + name + "': " + why);
    return std::nullopt;
  };
  // Negated comparisons make NaN fail too. A beat length of zero or less would break the division
  // and the loop below.
  if (!(bpm > 0) || !(beats > 0)) return fail("needs a positive tempo and length");
  ProceduralSound out;
  out.name = name;
  out.sampleRate = sampleRate;
  out.seed = seed;
  out.length = LoopSeconds();
  out.peak = peak;
  out.wrap = true;
  const float secondsPerBeat = 60.0f / bpm;
  for (const MusicTrack& track : tracks) {
    const MusicInstrument* inst = nullptr;
    for (const auto& [n, i] : instruments)
      if (n == track.instrument) inst = &i;
    if (!inst) return fail("unknown instrument '" + track.instrument + "'");
    if (!(track.step > 0)) return fail("a track's step must be positive");
    const std::vector<std::string> tokens = SplitTokens(track.notes);
    // An empty track is silent, and skipping it avoids a modulo by zero in the loop.
    if (tokens.empty()) continue;
    float beat = 0;
    // The token index wraps to repeat the pattern. With step 4 and 32 beats, a pattern of 5 steps
    // lasts 20 beats, so its second pass is cut off after 12. The small tolerance stops rounding
    // in the summed beats from starting an extra note at the very end.
    for (size_t k = 0; beat < beats - 1e-4f; k = (k + 1) % tokens.size()) {
      const std::string& token = tokens[k];
      const size_t star = token.find('*');
      float steps = 1;
      if (star != std::string::npos) {
        // std::stof throws when there is no number or it is out of range; both become a logged
        // failure.
        try {
          steps = std::stof(token.substr(star + 1));
        } catch (...) {
          return fail("bad length in '" + token + "'");
        }
        if (!(steps > 0)) return fail("bad length in '" + token + "'");
      }
      // Without a '*' the count is npos and the whole token is kept. A length applies to the full
      // chord.
      const std::string pitches = token.substr(0, star);
      const float noteBeats = steps * track.step;
      // A rest adds no tone but still moves the beat on.
      if (pitches != ".") {
        for (const std::string& p : SplitPlus(pitches)) {
          float hz = PitchHz(p);
          if (hz < 0) return fail("bad pitch '" + p + "' in '" + token + "'");
          hz *= std::pow(2.0f, static_cast<float>(track.octave));
          ProceduralTone t = inst->tone;
          t.start = beat * secondsPerBeat;
          // The release is added after the gate so that the fade follows the held part and does
          // not eat into it. At 84 bpm, a 4-beat note with gate 1 and release 0.5 lasts 2.857 +
          // 0.5 = 3.357 seconds.
          t.duration = noteBeats * secondsPerBeat * track.gate + inst->tone.release;
          t.frequency = hz;
          // A negative end frequency means no sweep to Generate. A ratio of 0.5 takes a 200 Hz
          // note down to 100 Hz.
          t.endFrequency = inst->endRatio > 0 ? hz * inst->endRatio : -1;
          out.tones.push_back(t);
        }
      }
      beat += noteBeats;
    }
  }
  return out;
}

std::vector<ProceduralMusic> ProceduralMusic::ParseJson(std::string_view text, std::string_view source) {
  std::vector<ProceduralMusic> out;
  std::string why;
  std::optional<nlohmann::json> parsed = engine::ParseJson(text, &why);
  if (!parsed) {
    LogError("Music '" + std::string(source) + "': " + why);
    return out;
  }
  nlohmann::json root = std::move(*parsed);
  // A single object is wrapped in an array so that one loop serves both forms.
  if (!root.is_array()) root = nlohmann::json::array({root});
  for (const nlohmann::json& j : root) {
    if (!j.is_object()) continue;
    ProceduralMusic m;
    // Shared by the readers of the entry, its instruments and its tracks, so one bad field
    // anywhere rejects the entry.
    std::vector<std::string> errors;
    JsonFieldReader<kComponentJson> reader(j, &errors);
    reader("name", m.name);
    reader("sampleRate", m.sampleRate);
    reader("bpm", m.bpm);
    reader("beats", m.beats);
    reader("peak", m.peak);
    reader("seed", m.seed);
    if (j.contains("instruments") && j["instruments"].is_object()) {
      for (const auto& [key, value] : j["instruments"].items()) {
        MusicInstrument inst;
        JsonFieldReader<kComponentJson> ir(value, &errors);
        // Tone fields and endRatio sit side by side in the same JSON object.
        inst.tone.Fields(ir);
        ir("endRatio", inst.endRatio);
        m.instruments.emplace_back(key, inst);
      }
    }
    if (j.contains("tracks") && j["tracks"].is_array()) {
      for (const nlohmann::json& tj : j["tracks"]) {
        MusicTrack t;
        JsonFieldReader<kComponentJson> tr(tj, &errors);
        tr("instrument", t.instrument);
        tr("step", t.step);
        tr("gate", t.gate);
        tr("octave", t.octave);
        tr("notes", t.notes);
        m.tracks.push_back(std::move(t));
      }
    }
    if (!errors.empty() || m.name.empty()) {
      LogError("Music '" + std::string(source) + "': entry '" + m.name + "' is malformed" +
               (errors.empty() ? std::string(" (no name)") : ": " + errors.front()));
      continue;
    }
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace engine
