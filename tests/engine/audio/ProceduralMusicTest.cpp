// Notes into loops: pitch names, note placement, seamless loop points, and mixes that
// are scaled below full scale instead of clipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ProceduralMusic.h"
#include "engine/audio/ProceduralSound.h"
#include "engine/core/Log.h"

namespace {

using namespace engine;

// The largest jump between neighbouring samples on channel 0, used as the measure of how steep the
// waveform gets anywhere inside the clip.
float MaxStep(const AudioClip& c) {
  float m = 0;
  for (int64_t i = 1; i < c.samples(); ++i) m = std::max(m, std::abs(c.Sample(i, 0) - c.Sample(i - 1, 0)));
  return m;
}
// The jump heard when the clip repeats, from its last sample back to its first.
float SeamStep(const AudioClip& c) { return std::abs(c.Sample(0, 0) - c.Sample(c.samples() - 1, 0)); }
float Peak(const AudioClip& c) {
  float m = 0;
  for (float v : c.data()) m = std::max(m, std::abs(v));
  return m;
}

// A negative result means the name could not be read. Pitches follow equal temperament from A4 =
// 440: C4 is nine semitones lower, 440 * 2^(-9/12) = 261.63. C#5 and Db5 are the same pitch, and
// the octave must be a single digit.
TEST(ProceduralMusic, PitchNames) {
  struct Case {
    const char* name;
    float hz;
  } cases[] = {{"A4", 440.0f}, {"C4", 261.63f}, {"A3", 220.0f}, {"C#5", 554.37f}, {"Db5", 554.37f},
               {"Bb2", 116.54f}, {"E1", 41.20f}, {"H4", -1}, {"C", -1}, {"C#", -1}, {"C44", -1}, {"", -1}};
  for (const Case& c : cases) {
    const float got = ProceduralMusic::PitchHz(c.name);
    if (c.hz < 0) {
      EXPECT_LT(got, 0) << c.name;
    } else {
      EXPECT_NEAR(got, c.hz, 0.02f) << c.name;
    }
  }
}

// At 120 bpm a beat is 0.5 s, so a step of half a beat is 0.25 s. The pattern takes 2 + 1 + 1
// steps, or 1 s, and fits twice into the 2 s loop. Each pass makes three tones, two for the chord
// and one for G4.
TEST(ProceduralMusic, NotesLandOnTheBeatGridAndRepeatToFillTheLoop) {
  auto parsed = ProceduralMusic::ParseJson(R"({"name": "m", "bpm": 120, "beats": 4,
      "instruments": {"i": {"wave": "sine", "release": 0.1}},
      "tracks": [{"instrument": "i", "step": 0.5, "gate": 1, "notes": "C4+E4*2 . G4"}]})");
  ASSERT_EQ(parsed.size(), 1u);
  auto sound = parsed[0].ToSound();
  ASSERT_TRUE(sound);
  EXPECT_FLOAT_EQ(sound->length, 2.0f);  // 4 beats at 120 bpm
  EXPECT_TRUE(sound->wrap);
  // The four steps (chord of two, rest, one note) repeat twice in 4 beats.
  ASSERT_EQ(sound->tones.size(), 6u);
  EXPECT_FLOAT_EQ(sound->tones[0].start, 0.0f);
  EXPECT_NEAR(sound->tones[1].frequency, 329.63f, 0.02f);
  EXPECT_FLOAT_EQ(sound->tones[0].duration, 0.5f + 0.1f);  // two steps, plus the release
  // Three steps of 0.25 s come before G4: two for the held chord and one for the rest.
  EXPECT_FLOAT_EQ(sound->tones[2].start, 0.75f);           // after the rest
  EXPECT_FLOAT_EQ(sound->tones[3].start, 1.0f);            // the pattern again
}

TEST(ProceduralMusic, BadMusicIsRefusedWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  } cases[] = {
      {R"({"name": "m", "tracks": [{"instrument": "none", "notes": "C4"}]})", "unknown instrument"},
      {R"({"name": "m", "instruments": {"i": {}}, "tracks": [{"instrument": "i", "notes": "X9"}]})", "bad pitch"},
      {R"({"name": "m", "instruments": {"i": {}}, "tracks": [{"instrument": "i", "notes": "C4*0"}]})", "bad length"},
      {R"({"name": "m", "bpm": 0})", "positive tempo"},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    auto parsed = ProceduralMusic::ParseJson(c.json);
    // Parsing still returns the entry; the refusal comes from ToSound, and the capture spans both
    // calls.
    ASSERT_EQ(parsed.size(), 1u) << c.json;
    EXPECT_FALSE(parsed[0].ToSound()) << c.json;
    EXPECT_TRUE(capture.HasPart(c.reason)) << c.json;
  }
}

// The tone runs from 0.8 s to 1.3 s in a loop of 1 s, so its last 0.3 s must be added at the
// start. The reference is the same tone in a 1.3 s clip without wrapping.
TEST(ProceduralSound, AToneHeldOverTheLoopPointContinuesAtTheStart) {
  ProceduralSound s;
  s.name = "loop";
  s.length = 1.0f;
  ProceduralTone t;
  t.start = 0.8f;
  t.duration = 0.5f;  // rings 0.3 s past the end
  t.frequency = 110;
  t.attack = 0.05f;
  t.release = 0.05f;
  t.sustain = 1;
  s.tones = {t};
  s.wrap = true;
  auto looped = s.Generate();
  s.wrap = false;
  s.length = 1.3f;
  auto whole = s.Generate();  // the same tone, not cut
  ASSERT_TRUE(looped && whole);
  ASSERT_EQ(looped->samples(), 22050);
  // The loop's start is the tone's continuation past the end, sample for sample.
  for (int64_t i = 0; i < 6000; i += 7) ASSERT_NEAR(looped->Sample(i, 0), whole->Sample(22050 + i, 0), 1e-5f) << i;
  // Makes sure the comparison above was not between two stretches of silence.
  EXPECT_GT(std::abs(looped->Sample(1000, 0)), 0.01f);
  // A seam no steeper than the waveform itself makes no click when the loop repeats.
  EXPECT_LE(SeamStep(*looped), MaxStep(*looped));
}

TEST(ProceduralSound, ALoudMixIsScaledToItsPeakNotClipped) {
  ProceduralSound s;
  s.name = "loud";
  ProceduralTone a;
  a.wave = "square";
  a.volume = 0.9f;
  a.frequency = 100;
  a.duration = 0.1f;
  // Copies every setting of the first tone, so the two differ in frequency alone.
  ProceduralTone b = a;
  b.frequency = 150;
  s.tones = {a, b};  // up to 1.8 before scaling
  auto clip = s.Generate();
  ASSERT_TRUE(clip);
  // The whole mix is scaled so that its highest point meets DefaultPeak.
  EXPECT_NEAR(Peak(*clip), ProceduralSound::DefaultPeak, 1e-4f);
  // Scaled, the two squares keep their distinct levels (both up, one up, none).
  std::vector<float> levels;
  for (float v : clip->data())
    if (std::none_of(levels.begin(), levels.end(), [&](float l) { return std::abs(l - v) < 1e-3f; })) levels.push_back(v);
  EXPECT_GE(levels.size(), 3u);
}

// Each variant becomes a sound of its own. The factor 0.5 applies to both ends of the slide, 800
// to 400 and 400 to 200, so its interval stays the same.
TEST(ProceduralSound, VariantsScaleTheirPitchAndTakeNumberedNames) {
  ProceduralSound s;
  s.name = "Shot";
  s.variants = {1.0f, 0.5f};
  ProceduralTone t;
  t.frequency = 800;
  t.endFrequency = 400;
  s.tones = {t};
  auto v = s.Expand();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].name, "Shot_1");
  EXPECT_EQ(v[1].name, "Shot_2");
  EXPECT_FLOAT_EQ(v[1].tones[0].frequency, 400.0f);
  EXPECT_FLOAT_EQ(v[1].tones[0].endFrequency, 200.0f);
  // An expanded sound carries no variants, so expanding it again would not multiply it.
  EXPECT_TRUE(v[1].variants.empty());
}

}  // namespace
