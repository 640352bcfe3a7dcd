// Voice-over made at build time: one clip per dialogue line and language, spoken from
// the language sources (readings where the language needs them), one voice per
// speaker, silent placeholders of a fitting length when espeak-ng is missing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "game/data/GDLEItem.h"
#include "tests/support/TempDir.h"
#include "tools/Content.h"
#include "tools/VoiceBuild.h"

namespace {

namespace fs = std::filesystem;
using ug::DIALOG_TalkingHead;

ug::GDLEItem Talk(std::vector<std::pair<std::string, int>> sentences) {
  ug::GDLEItem e;
  e.GType = ug::GDLEType::DIALOG_TalkingHead;
  e.SetI(DIALOG_TalkingHead::I_Count, static_cast<int>(sentences.size()));
  for (size_t k = 0; k < sentences.size(); ++k) {
    e.SetI(DIALOG_TalkingHead::I_THIdx1 + static_cast<int>(k), sentences[k].second);
    e.SetS(DIALOG_TalkingHead::S_TextKey1 + 2 * static_cast<int>(k), sentences[k].first);
    e.SetS(DIALOG_TalkingHead::S_VOKey1 + 2 * static_cast<int>(k), "VO_" + sentences[k].first);
  }
  return e;
}

// A content folder with the shipped voice settings and two lines in every language;
// Japanese keeps readings, the Chinese sources keep none.
class VoiceBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(content.Path() / "audio");
    fs::copy_file(fs::path(UG_SOURCE_DIR) / "content/audio/Voices.json", content.Path() / "audio/Voices.json");
    const char* texts[][3] = {{"en", "Hello there, Ula.", "Who dares?"},
                              {"ja", "こんにちは、ウラ。", "誰だ？"},
                              {"ko", "안녕, 울라.", "누구냐?"},
                              {"zhhans", "你好，乌拉。", "是谁？"},
                              {"zhhant", "你好，烏拉。", "是誰？"}};
    for (const auto& t : texts) {
      std::string json = std::string(R"({"strings": {"Hi": ")") + t[1] + R"(", "Who": ")" + t[2] + R"("})";
      if (std::string(t[0]) == "ja") json += R"(, "readings": {"Hi": "こんにちは、ウラ。", "Who": "だれだ？"})";
      ugtest::WriteText(content / ("strings/" + std::string(t[0]) + ".json"), json + "}");
    }
    ug::tools::Content c;
    c.events["le.bin"].data.eventList = {Talk({{"Hi", 0}, {"Who", 2}}), Talk({{"Hi", 1}})};
    lines = ug::tools::CollectVoiceLines(c);
  }
  void TearDown() override { unsetenv("UG_ESPEAK"); }

  // The clip as built: Ogg Vorbis when sox is there, WAV otherwise.
  std::shared_ptr<const engine::AudioClip> Clip(const std::string& lang, const std::string& key) {
    for (const char* ext : {".ogg", ".wav"}) {
      const fs::path file = assets.Path() / "Voice" / lang / (key + ext);
      if (fs::exists(file)) return engine::AudioClip::LoadFile(file.string());
    }
    return nullptr;
  }
  bool Build(ug::tools::VoiceBuildFigures& figures) {
    problems.clear();
    warnings.clear();
    return ug::tools::BuildVoiceClips(content.Path(), assets.Path(), lines, problems, warnings, figures);
  }

  ugtest::TempDir content, assets;
  std::vector<ug::tools::VoiceLine> lines;
  std::vector<std::string> problems, warnings;
};

TEST_F(VoiceBuild, EachVoiceKeyIsOneLineWithItsSpeaker) {
  ASSERT_EQ(lines.size(), 2u);  // "VO_Hi" again in the second dialogue is the same clip
  EXPECT_EQ(lines[0].voKey, "VO_Hi");
  EXPECT_EQ(lines[0].textKey, "Hi");
  EXPECT_EQ(lines[0].speaker, 0);
  EXPECT_EQ(lines[1].voKey, "VO_Who");
  EXPECT_EQ(lines[1].speaker, 2);
}

TEST_F(VoiceBuild, WithoutEspeakEveryLineGetsASilentClipAsLongAsItsTextAndAWarning) {
  setenv("UG_ESPEAK", "none", 1);
  // A reading runs longer in letters than its text; the text as shown sets the time.
  ugtest::WriteText(content / "strings/zhhans.json",
                    R"({"strings": {"Hi": "你好，乌拉。", "Who": "是谁？"}, "readings": {"Hi": "ni3 hao3, wu1 la1."}})");
  ug::tools::VoiceBuildFigures figures;
  ASSERT_TRUE(Build(figures));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(figures.clips, 10);
  EXPECT_EQ(figures.placeholders, 10);
  bool warned = false;
  for (const auto& w : warnings) warned = warned || w.find("espeak-ng was not found") != std::string::npos;
  EXPECT_TRUE(warned);
  for (const char* lang : {"en", "ja", "ko", "zhhans", "zhhant"}) {
    auto hi = Clip(lang, "VO_Hi"), who = Clip(lang, "VO_Who");
    ASSERT_TRUE(hi && who) << lang;
    EXPECT_GT(hi->length(), who->length()) << lang;  // the longer text waits longer
    EXPECT_GE(who->length(), 0.5f) << lang;
  }
  // English "Hello there, Ula." is 17 characters at 0.065 s each, after half a second.
  EXPECT_NEAR(Clip("en", "VO_Hi")->length(), 0.5f + 17 * 0.065f, 0.01f);
  EXPECT_NEAR(Clip("zhhans", "VO_Hi")->length(), 0.5f + 6 * 0.2f, 0.01f);
}

TEST_F(VoiceBuild, EspeakSpeaksEachLineInEachLanguageWithItsSpeakersVoice) {
  if (ug::tools::FindEspeak().empty()) GTEST_SKIP() << "espeak-ng is not installed";
  ug::tools::VoiceBuildFigures figures;
  ASSERT_TRUE(Build(figures));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(figures.spoken, 10);
  EXPECT_EQ(figures.placeholders, 0);
  for (const char* lang : {"en", "ja", "ko", "zhhans", "zhhant"}) {
    for (const char* key : {"VO_Hi", "VO_Who"}) {
      auto clip = Clip(lang, key);
      ASSERT_NE(clip, nullptr) << lang << " " << key;
      float peak = 0;
      for (float v : clip->data()) peak = std::max(peak, std::abs(v));
      EXPECT_GT(clip->length(), 0.3f) << lang << " " << key;
      EXPECT_GT(peak, 0.5f) << lang << " " << key;
      EXPECT_LT(peak, 0.9f) << lang << " " << key;  // 0.8, give or take the compression
    }
  }
  // The Chinese sources hold no readings: spoken from the text, with a warning each.
  int missing = 0;
  for (const auto& w : warnings) missing += w.find("has no reading for") != std::string::npos;
  EXPECT_EQ(missing, 4);

  // Nothing changed: nothing is spoken again. A line gone: its clips go too.
  ug::tools::VoiceBuildFigures again;
  ASSERT_TRUE(Build(again));
  EXPECT_EQ(again.spoken, 0);
  EXPECT_EQ(again.clips, 10);
  lines.pop_back();
  ug::tools::VoiceBuildFigures fewer;
  ASSERT_TRUE(Build(fewer));
  EXPECT_EQ(fewer.clips, 5);
  EXPECT_EQ(Clip("en", "VO_Who"), nullptr);
}

TEST_F(VoiceBuild, SpeakersSoundApart) {
  if (ug::tools::FindEspeak().empty()) GTEST_SKIP() << "espeak-ng is not installed";
  // The same line for Ula (face 0) and for the boss (face 2).
  ug::tools::Content c;
  c.events["le.bin"].data.eventList = {Talk({{"Hi", 0}})};
  auto ula = ug::tools::CollectVoiceLines(c);
  c.events["le.bin"].data.eventList = {Talk({{"Hi", 2}})};
  auto boss = ug::tools::CollectVoiceLines(c);
  ug::tools::VoiceBuildFigures f;
  lines = ula;
  ASSERT_TRUE(Build(f));
  auto a = Clip("en", "VO_Hi");
  lines = boss;
  ASSERT_TRUE(Build(f));
  auto b = Clip("en", "VO_Hi");
  ASSERT_TRUE(a && b);
  // Zero crossings per second follow the voice's pitch: the boss is lower.
  auto crossings = [](const engine::AudioClip& c) {
    int n = 0;
    for (int64_t i = 1; i < c.samples(); ++i) n += (c.Sample(i - 1, 0) < 0) != (c.Sample(i, 0) < 0);
    return n / c.length();
  };
  EXPECT_LT(crossings(*b), crossings(*a));
  EXPECT_GT(b->length(), a->length());  // and slower
}

TEST_F(VoiceBuild, UnreadableSettingsAreAProblem) {
  ugtest::WriteText(content / "audio/Voices.json", R"({"speakers": []})");
  ug::tools::VoiceBuildFigures figures;
  EXPECT_FALSE(Build(figures));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("not voice settings"), std::string::npos);
}

}  // namespace
