// The built package holds a real clip for every key the code and the level scripts
// name: each sounds (the silent placeholder aside), stays below full scale, and the
// music loops join without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "game/audio/AudioKeys.h"
#include "game/audio/GameAudio.h"

namespace {

namespace fs = std::filesystem;

// Every clip the level scripts load for their music.
std::set<std::string> ScriptMusicKeys() {
  std::set<std::string> keys;
  for (const auto& e : fs::directory_iterator(fs::path(UG_SOURCE_DIR) / "content/levels/events")) {
    std::ifstream in(e.path());
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    for (const auto& ev : j.value("eventList", nlohmann::json::array()))
      for (const auto& clip : ev.value("Clips", nlohmann::json::array())) keys.insert(clip.get<std::string>());
  }
  return keys;
}

float Peak(const engine::AudioClip& c) {
  float m = 0;
  for (float v : c.data()) m = std::max(m, std::abs(v));
  return m;
}

class PackageSounds : public ::testing::Test {
 protected:
  void SetUp() override { engine::SetPackageFolder(fs::path(UG_BINARY_DIR) / "package"); }
  void TearDown() override { engine::SetPackageFolder({}); }

  ug::GameAudio library;  // reads the package on first use
};

TEST_F(PackageSounds, EveryNamedKeyHasAClipThatSoundsBelowFullScale) {
  engine::LogCapture capture;
  std::set<std::string> keys(ug::AudioKeys::All().begin(), ug::AudioKeys::All().end());
  const std::set<std::string> music = ScriptMusicKeys();
  ASSERT_FALSE(music.empty());
  keys.insert(music.begin(), music.end());
  std::vector<std::pair<std::string, std::shared_ptr<const engine::AudioClip>>> clips;
  for (const std::string& key : keys) {
    auto clip = library.Clip(key);
    ASSERT_NE(clip, nullptr) << key;
    EXPECT_GT(clip->length(), 0.0f) << key;
    const float peak = Peak(*clip);
    if (key == ug::AudioKeys::NoVoice) {
      EXPECT_EQ(peak, 0.0f) << key;
    } else {
      EXPECT_GT(peak, 0.05f) << key << " is (nearly) silent";
      EXPECT_LT(peak, 0.95f) << key << " reaches full scale";
    }
    clips.emplace_back(key, clip);
  }
  // No two keys share one sound.
  for (size_t i = 0; i < clips.size(); ++i)
    for (size_t j = i + 1; j < clips.size(); ++j)
      EXPECT_NE(clips[i].second->data(), clips[j].second->data()) << clips[i].first << " = " << clips[j].first;
  EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(PackageSounds, MusicLoopsJoinWithoutASeam) {
  for (const char* key : {"ThemeClip", "MusicCalm", "MusicBattle", "MusicBoss"}) {
    auto clip = library.Clip(key);
    ASSERT_NE(clip, nullptr) << key;
    float steepest = 0;
    for (int64_t i = 1; i < clip->samples(); ++i)
      steepest = std::max(steepest, std::abs(clip->Sample(i, 0) - clip->Sample(i - 1, 0)));
    const float seam = std::abs(clip->Sample(0, 0) - clip->Sample(clip->samples() - 1, 0));
    EXPECT_LE(seam, steepest) << key;
    EXPECT_GT(clip->length(), 8.0f) << key;
  }
}

TEST_F(PackageSounds, AnUnknownKeyGivesNoClip) {
  engine::LogCapture capture;
  EXPECT_EQ(library.Clip("NoSuchSound"), nullptr);
  EXPECT_EQ(library.ClipAtPath("Audio/SFX/NoSuchSound"), nullptr);
}

// Libraries share nothing: one that reads no package and has a stand-in of its own,
// one that reads lengths only, and the fixture's, which decodes the package's clips.
TEST_F(PackageSounds, EachLibraryKeepsItsOwnClipsAndReadingMode) {
  ug::GameAudio closed;
  closed.SetReadsPackage(false);
  closed.Set("SFX_Click", engine::AudioClip::Silent("stand-in", 0.25f));
  ug::GameAudio lengthsOnly;
  lengthsOnly.SetDecodeSamples(false);

  const auto real = library.Clip("SFX_Click");
  ASSERT_NE(real, nullptr);
  EXPECT_NE(real->name(), "stand-in");
  EXPECT_FALSE(real->data().empty());
  EXPECT_EQ(closed.Clip("SFX_Click")->name(), "stand-in");
  EXPECT_EQ(closed.Clip("MusicCalm"), nullptr);

  const auto music = library.Clip("MusicCalm"), bare = lengthsOnly.Clip("MusicCalm");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(bare, nullptr);
  EXPECT_NE(bare, music);
  EXPECT_EQ(bare->length(), music->length());  // the same timing without the samples
  EXPECT_TRUE(bare->data().empty());
}

}  // namespace
