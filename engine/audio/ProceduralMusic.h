#pragma once
// Music written as notes: instruments (tone templates) and tracks of notes on a beat
// grid, turned into a looping ProceduralSound. What rings past the loop's end is mixed
// into its start, so the loop point has no seam.
//
// JSON: { "name": "MusicCalm", "bpm": 84, "beats": 32, "peak": 0.7,
//         "instruments": { "pad": { "wave": "triangle", "volume": 0.2, "attack": 0.2,
//                                   "release": 0.5, "lowpass": 1800 } },
//         "tracks": [ { "instrument": "pad", "step": 4, "gate": 1.0, "octave": 0,
//                       "notes": "C3+E3+G3 A2+C3+E3*2 . F2+A2+C3" } ] }
// A note token is one or more pitches joined by '+' (C4, F#3, Bb2; C4 is middle C),
// then optionally '*' and a length in steps; '.' is a rest of one step ('.*2' two).
// A track's notes repeat until the loop is full. The tone's duration is the note's
// length times "gate" (plus the instrument's release). An instrument's "endRatio"
// sweeps each note's pitch to that multiple of it (drums).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/ProceduralSound.h"

namespace engine {

struct MusicInstrument {
  ProceduralTone tone;  // start, duration and frequency come from the notes
  float endRatio = -1;  // negative: no sweep
};

struct MusicTrack {
  std::string instrument;
  float step = 1;  // beats per step
  float gate = 0.9f;
  int octave = 0;  // added to every pitch
  std::string notes;
};

struct ProceduralMusic {
  std::string name;
  int32_t sampleRate = 22050;
  float bpm = 100;
  float beats = 16;  // loop length
  float peak = 0.7f;
  int64_t seed = 1;
  std::vector<std::pair<std::string, MusicInstrument>> instruments;
  std::vector<MusicTrack> tracks;

  float LoopSeconds() const { return bpm > 0 ? beats * 60.0f / bpm : 0.0f; }
  // The looping sound; none (logged) for an unknown instrument, a bad note or tempo.
  std::optional<ProceduralSound> ToSound() const;

  // Frequency in Hz of a pitch name ("A4" = 440, "C#5", "Eb2"); negative when malformed.
  static float PitchHz(std::string_view pitch);
  // Every description in a JSON text (an object or an array); bad entries are logged
  // and skipped.
  static std::vector<ProceduralMusic> ParseJson(std::string_view text, std::string_view source = "");
};

}  // namespace engine
