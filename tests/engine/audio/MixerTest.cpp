// Mixer decibel maths, exposed parameters and snapshot blends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace {

using namespace engine;

// Gain is 10^(dB / 20), so -20 dB is 0.1 and 6.0206 dB is 2. The last case shows an upper limit:
// 40 dB would be 100 by the formula but gives 10, the gain of 20 dB.
TEST(AudioMixer, DecibelsAndGains) {
  struct Case {
    float db, gain;
  } cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {6.0206f, 2}, {-80, 0}, {-200, 0}, {40, 10}};
  for (const Case& c : cases) EXPECT_NEAR(AudioMixer::DbToGain(c.db), c.gain, 1e-4f) << c.db;
  EXPECT_EQ(AudioMixer::DbToGain(-std::numeric_limits<float>::infinity()), 0.0f);
  // Not-a-number becomes silence, so it cannot spread through the gains multiplied with it.
  EXPECT_EQ(AudioMixer::DbToGain(std::nanf("")), 0.0f);
  // Settings store volumes 0..1; the mixer gets 20 * log10(v).
  EXPECT_NEAR(20 * std::log10(0.5f), -6.0206f, 1e-3f);
  EXPECT_NEAR(AudioMixer::GainToDb(0.5f), -6.0206f, 1e-3f);
  EXPECT_NEAR(AudioMixer::GainToDb(0.1f), -20.0f, 1e-4f);
  EXPECT_EQ(AudioMixer::GainToDb(0), AudioMixer::MinDb);
}

// Shared by the tests below. The exposed MusicVolume sits on Music while the snapshots move its
// child MusicMix, so the two combine instead of competing. SFX is both exposed and named in a
// snapshot, which the override test relies on. A group that a snapshot leaves out is at 0 dB in
// it.
const char* kMixer = R"({
  "groups": [
    {"name": "Master"},
    {"name": "Music", "parent": "Master"},
    {"name": "MusicMix", "parent": "Music"},
    {"name": "SFX", "parent": "Master"}
  ],
  "exposed": [{"name": "MusicVolume", "group": "Music"}, {"name": "SFXVolume", "group": "SFX"}],
  "snapshots": [
    {"name": "MSNormal", "volumes": {}},
    {"name": "MSPaused", "volumes": {"MusicMix": -20, "SFX": -80}},
    {"name": "MSAdsOn", "volumes": {"Master": -80}}
  ],
  "startSnapshot": "MSNormal"
})";

TEST(AudioMixer, ExposedVolumesMultiplyDownTheChain) {
  auto mixer = AudioMixer::FromJson(kMixer);
  ASSERT_NE(mixer, nullptr);
  AudioMixerGroup* mix = mixer->FindGroup("MusicMix");
  ASSERT_NE(mix, nullptr);
  EXPECT_FLOAT_EQ(mixer->GetGroupGain(*mix), 1);
  ASSERT_TRUE(mixer->SetFloat("MusicVolume", 20 * std::log10(0.5f)));
  // The parameter was set on the parent, yet the child's gain halves: a group's gain includes
  // those of its ancestors.
  EXPECT_NEAR(mixer->GetGroupGain(*mix), 0.5f, 1e-5f);
  float v = 0;
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", v));
  EXPECT_NEAR(v, -6.0206f, 1e-3f);
  // Volume 0 from the settings slider: minus infinity decibels is silence, not a NaN.
  ASSERT_TRUE(mixer->SetFloat("SFXVolume", 20 * std::log10(0.0f)));
  EXPECT_EQ(mixer->GetGroupGain(*mixer->FindGroup("SFX")), 0.0f);
  EXPECT_FALSE(mixer->SetFloat("VoiceVolume", 0)) << "not exposed";
  EXPECT_FALSE(mixer->GetFloat("VoiceVolume", v));
}

TEST(AudioMixer, SnapshotsBlendInDecibelsOverTime) {
  auto mixer = AudioMixer::FromJson(kMixer);
  ASSERT_NE(mixer, nullptr);
  const AudioMixerGroup& mix = *mixer->FindGroup("MusicMix");
  mixer->FindSnapshot("MSPaused")->TransitionTo(1.0f);
  EXPECT_TRUE(mixer->isBlending());
  mixer->Update(0.25f);
  mixer->Update(0.25f);
  // Half of the one-second blend from 0 to -20 dB is -10 dB, a gain of about 0.316. Blending the
  // gains themselves would give (1 + 0.1) / 2 = 0.55.
  EXPECT_NEAR(mixer->GetGroupVolumeDb(mix), -10.0f, 1e-4f);
  EXPECT_NEAR(mixer->GetGroupGain(mix), AudioMixer::DbToGain(-10), 1e-5f);
  // A new blend starts from where the old one had got to.
  mixer->FindSnapshot("MSNormal")->TransitionTo(0.5f);
  mixer->Update(0.25f);
  // Halfway from -10 dB to 0 is -5 dB. Starting again from the full -20 dB would give -10.
  EXPECT_NEAR(mixer->GetGroupVolumeDb(mix), -5.0f, 1e-4f);
  // A step far longer than what is left of the blend must land on the target and not overshoot it.
  mixer->Update(10.0f);
  EXPECT_FALSE(mixer->isBlending());
  EXPECT_NEAR(mixer->GetGroupVolumeDb(mix), 0.0f, 1e-6f);
  // Zero seconds applies at once, with no Update.
  mixer->FindSnapshot("MSAdsOn")->TransitionTo(0);
  // The snapshot names Master alone, and -80 dB there silences this group two levels down with a
  // gain of exactly 0.
  EXPECT_EQ(mixer->GetGroupGain(mix), 0.0f);
  EXPECT_EQ(mixer->targetSnapshot(), mixer->FindSnapshot("MSAdsOn"));
}

TEST(AudioMixer, SetParameterOverridesSnapshotsUntilCleared) {
  auto mixer = AudioMixer::FromJson(kMixer);
  ASSERT_NE(mixer, nullptr);
  const AudioMixerGroup& sfx = *mixer->FindGroup("SFX");
  mixer->SetFloat("SFXVolume", -6);
  mixer->FindSnapshot("MSPaused")->TransitionTo(0);
  // MSPaused asks for -80 dB on this group, but the value set by hand wins, even over a snapshot
  // applied after it.
  EXPECT_NEAR(mixer->GetGroupVolumeDb(sfx), -6, 1e-6f);
  mixer->ClearFloat("SFXVolume");
  // Clearing brings back the value of the current snapshot at once, with no new transition.
  EXPECT_NEAR(mixer->GetGroupVolumeDb(sfx), -80, 1e-6f);
}

// A description with a fault gives no mixer at all, and the log line names the mixer and the entry
// at fault. The first case is valid JSON of the wrong shape.
TEST(AudioMixer, RejectsBrokenDescriptions) {
  struct Case {
    const char* json;
    const char* logged;
  } cases[] = {
      {"[1,2]", "Audio mixer 'm': not a JSON object"},
      {R"({"groups": []})", "Audio mixer 'm': no groups"},
      {R"({"groups": [{"name": "A", "parent": "B"}]})", "Audio mixer 'm': group 'A' names unknown parent 'B'"},
      {R"({"groups": [{"name": "A"}], "snapshots": [{"name": "S", "volumes": {"Z": 0}}]})",
       "Audio mixer 'm': snapshot 'S' names unknown group 'Z'"},
      {R"({"groups": [{"name": "A"}], "exposed": [{"name": "V", "group": "Q"}]})",
       "Audio mixer 'm': exposed parameter 'V' is unusable"},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    EXPECT_EQ(AudioMixer::FromJson(c.json, "m"), nullptr) << c.json;
    EXPECT_TRUE(capture.Has(c.logged)) << c.logged;
  }
}

}  // namespace
