// The built package's voice-over: every dialogue line of the level scripts has a clip
// in each of the five languages, and the voice lookup hands them out per language.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/io/Paths.h"
#include "game/localisation/LocalisationManager.h"

namespace {

namespace fs = std::filesystem;

// Gathers the voice keys of the talking-head events in every level script. The set drops repeats,
// so a line used in several levels is checked once.
std::set<std::string> ScriptVoiceKeys() {
  std::set<std::string> keys;
  for (const auto& e : fs::directory_iterator(fs::path(UG_SOURCE_DIR) / "content/levels/events")) {
    std::ifstream in(e.path());
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    for (const auto& ev : j.value("eventList", nlohmann::json::array())) {
      if (ev.value("GType", "") != "DIALOG_TalkingHead") continue;
      const int count = ev.value("I_Count", 0);
      // Keys are numbered from 1 and at most four are read: a count of 2 reads S_VOKey1 and
      // S_VOKey2, and a count of 6 stops at S_VOKey4. Missing or empty keys are passed over.
      for (int k = 1; k <= std::min(count, 4); ++k)
        if (auto key = ev.value("S_VOKey" + std::to_string(k), std::string()); !key.empty()) keys.insert(key);
    }
  }
  return keys;
}

TEST(VoiceOver, EveryLineHasASpokenClipInEveryLanguage) {
  engine::SetPackageFolder(fs::path(UG_BINARY_DIR) / "package");
  const std::set<std::string> keys = ScriptVoiceKeys();
  ASSERT_FALSE(keys.empty());
  // A build without espeak-ng makes silent placeholders; CI has it.
  const bool spoken = std::system("command -v espeak-ng > /dev/null 2>&1") == 0;
  std::vector<ug::LanguageFileItem> languages = ug::DefaultLanguageList();
  ASSERT_EQ(languages.size(), 5u);
  for (int v = 0; v < 5; ++v) {
    ug::LanguageFileItem lang = languages[static_cast<size_t>(v)];
    // The manager is given this one language alone, so text and voice index are both 0 in every
    // round.
    ug::LocalisationManager loc({lang}, {});
    ug::GDStringPack pack;
    // A tiny pack built here is enough, since the test looks at voices and not at the strings.
    pack.StringList = {{"~k", "text"}, {"1", "one"}};
    ASSERT_TRUE(loc.ApplyLanguagePack(0, 0, &pack));
    std::map<float, std::string> lengths;
    for (const std::string& key : keys) {
      const ug::VOClip* vo = loc.GetVO(key);
      ASSERT_NE(vo, nullptr) << lang.dirPrefix << " " << key;
      auto clip = engine::AudioClip::LoadFile(vo->path);
      ASSERT_NE(clip, nullptr) << vo->path;
      EXPECT_GT(clip->length(), 0.5f) << vo->path;
      EXPECT_LT(clip->length(), 12.0f) << vo->path;
      float peak = 0;
      for (float s : clip->data()) peak = std::max(peak, std::abs(s));
      EXPECT_LT(peak, 0.95f) << vo->path;
      if (spoken) {
        EXPECT_GT(peak, 0.3f) << vo->path << " is silent";
      }
    }
    // With no voice chosen, nothing is played.
    ASSERT_TRUE(loc.ApplyLanguagePack(0, ug::LocalisationManager::NoVoiceIndex, &pack));
    // The key had a clip a moment ago, so a null now comes from the voice choice and not from a
    // missing file.
    EXPECT_EQ(loc.GetVO(*keys.begin()), nullptr);
  }
  engine::SetPackageFolder({});
}

}  // namespace
