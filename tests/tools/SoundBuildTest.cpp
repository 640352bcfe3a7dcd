// Effects and music rendered into the package from their definitions: a catalogue key
// without a definition is a problem; unchanged clips are kept on the next build.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "game/data/GDAssetCatalogue.h"
#include "tests/support/TempDir.h"
#include "tools/SoundBuild.h"

namespace {

namespace fs = std::filesystem;

// Each key gets the path "Audio/SFX/" plus the key, which is where the clip lands under the assets
// folder: "Loop" ends up as Audio/SFX/Loop.wav, the file the last test opens.
ug::GDAssetAudio Catalogue(const std::vector<std::string>& keys) {
  ug::GDAssetAudio c;
  for (const std::string& k : keys) {
    ug::AssetData_Audio e;
    e.key = k;
    e.value = "Audio/SFX/" + k;
    c.AssetList.push_back(e);
  }
  c.UpdateInternalData();
  return c;
}

// Beep has no variants and is known by its bare name. Shot has two, so its clips are Shot_1 and
// Shot_2, and plain "Shot" is not a clip.
const char* kSounds = R"([{"name": "Beep", "tones": [{"frequency": 880, "duration": 0.1}]},
                          {"name": "Shot", "variants": [1, 0.8], "tones": [{"wave": "noise", "duration": 0.05}]}])";
// Two beats at 120 beats a minute last 2 * 60 / 120 = 1 second, the length the last test expects
// of the Loop clip.
const char* kMusic = R"({"name": "Loop", "bpm": 120, "beats": 2,
                         "instruments": {"i": {"wave": "triangle"}},
                         "tracks": [{"instrument": "i", "notes": "C4 E4"}]})";

TEST(SoundBuild, EveryCatalogueKeyNeedsADefinition) {
  ugtest::TempDir dir;
  ugtest::WriteText(dir / "Sounds.json", kSounds);
  ugtest::WriteText(dir / "Music.json", kMusic);
  std::vector<std::string> problems;
  EXPECT_TRUE(ug::tools::CheckSoundDefinitions(dir.Path(), Catalogue({"Beep", "Shot_2", "Loop"}), problems));
  EXPECT_TRUE(problems.empty());
  // The list is still empty from the passing check, so the count of two covers this call alone.
  // The problems come in catalogue order, Shot before Boom.
  EXPECT_FALSE(ug::tools::CheckSoundDefinitions(dir.Path(), Catalogue({"Beep", "Shot", "Boom"}), problems));
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("clip Shot has no definition"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("clip Boom has no definition"), std::string::npos) << problems[1];
}

TEST(SoundBuild, BrokenOrTwiceDefinedSoundsAreProblems) {
  ugtest::TempDir dir;
  // Three kinds of fault in one folder: a repeated name, a frequency that is text, and a track
  // naming an instrument that is not there. The loader has to carry on after each of them for all
  // three messages to appear.
  ugtest::WriteText(dir / "Sounds.json", R"([{"name": "A", "tones": []}, {"name": "A", "tones": []},
                                             {"name": "B", "tones": [{"frequency": "high"}]}])");
  ugtest::WriteText(dir / "Music.json", R"({"name": "M", "tracks": [{"instrument": "x", "notes": "C4"}]})");
  std::vector<std::string> problems;
  ug::tools::LoadSoundDefinitions(dir.Path(), problems);
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  EXPECT_NE(all.find("A is defined twice"), std::string::npos) << all;
  EXPECT_NE(all.find("'B' is malformed"), std::string::npos) << all;
  EXPECT_NE(all.find("unknown instrument 'x'"), std::string::npos) << all;
}

TEST(SoundBuild, ClipsAreWrittenOnceAndRemadeWhenTheirDefinitionChanges) {
  ugtest::TempDir content, assets;
  ugtest::WriteText(content / "Sounds.json", kSounds);
  ugtest::WriteText(content / "Music.json", kMusic);
  const auto catalogue = Catalogue({"Beep", "Shot_1", "Loop"});
  std::vector<std::string> problems;
  ug::tools::SoundBuildFigures first, second, third;
  ASSERT_TRUE(ug::tools::BuildSoundClips(content.Path(), assets.Path(), catalogue, problems, first));
  EXPECT_EQ(first.rendered, 3);
  auto loop = engine::AudioClip::LoadFile((assets.Path() / "Audio/SFX/Loop.wav").string());
  ASSERT_NE(loop, nullptr);
  EXPECT_NEAR(loop->length(), 1.0f, 1e-3f);
  ASSERT_TRUE(ug::tools::BuildSoundClips(content.Path(), assets.Path(), catalogue, problems, second));
  // Nothing is rendered the second time, yet the clip and byte figures still count the clips that
  // were kept.
  EXPECT_EQ(second.rendered, 0);
  EXPECT_EQ(second.clips, 3);
  EXPECT_EQ(second.bytes, first.bytes);
  // Only Beep's frequency changes, from 880 to 440. Shot shares the file but keeps its definition,
  // so a single new render shows that clips are compared one by one and not by file.
  ugtest::WriteText(content / "Sounds.json",
                    R"([{"name": "Beep", "tones": [{"frequency": 440, "duration": 0.1}]},
                        {"name": "Shot", "variants": [1, 0.8], "tones": [{"wave": "noise", "duration": 0.05}]}])");
  ASSERT_TRUE(ug::tools::BuildSoundClips(content.Path(), assets.Path(), catalogue, problems, third));
  EXPECT_EQ(third.rendered, 1);
  EXPECT_TRUE(problems.empty());
}

}  // namespace
