// The shipped mixer and procedural sound definitions load and make clips.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/ProceduralSound.h"
#include "engine/core/Log.h"

namespace {

using namespace engine;

// Reads a file below the source root in one go. A file that cannot be opened gives an empty
// string, which then shows up as a failed parse in the test.
std::string Read(const char* relative) {
  std::ifstream in(std::string(UG_SOURCE_DIR) + "/" + relative);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(AudioContent, MasterMixerHasTheGamesSnapshotsAndParameters) {
  LogCapture capture;
  auto mixer = AudioMixer::FromJson(Read("content/audio/MasterMixer.json"), "MasterMixer");
  ASSERT_NE(mixer, nullptr);
  for (const char* s : {"MSNormal", "MSPaused", "MSAdsOn", "MSVoiceOverOn", "MSVoiceOverOff"})
    EXPECT_NE(mixer->FindSnapshot(s), nullptr) << s;
  float v;
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", v));
  EXPECT_TRUE(mixer->GetFloat("SFXVolume", v));
  // Loading must log nothing at all, so even a problem that still yields a mixer fails here.
  EXPECT_TRUE(capture.Entries().empty());
}

TEST(AudioContent, EveryProceduralSoundGenerates) {
  LogCapture capture;
  auto sounds = ProceduralSound::ParseJson(Read("content/audio/Sounds.json"), "Sounds.json");
  // Without this check an empty list would skip the loop below and its checks.
  ASSERT_FALSE(sounds.empty());
  bool hasSilent = false;
  for (const ProceduralSound& s : sounds) {
    auto clip = s.Generate();
    ASSERT_NE(clip, nullptr) << s.name;
    EXPECT_GT(clip->length(), 0.0f) << s.name;
    // The sound called "novo" has to be in the list, and like the others it must give a clip
    // longer than zero.
    if (s.name == "novo") hasSilent = true;
  }
  EXPECT_TRUE(hasSilent);
  EXPECT_TRUE(capture.Entries().empty());
}

}  // namespace
