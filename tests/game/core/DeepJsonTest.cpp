// Every reader of JSON from outside (settings, the window file, remote settings,
// notifications, language sources, sound, music, mixer and animator definitions)
// refuses a document nested too deep for the walks over it, and keeps its defaults.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/AnimatorController.h"
#include "engine/app/WindowPlacement.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ProceduralMusic.h"
#include "engine/audio/ProceduralSound.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/RemoteSettings.h"
#include "game/player/GameSettings.h"
#include "game/localisation/GDString.h"
#include "game/localisation/LanguageFiles.h"
#include "tests/support/TempDir.h"

namespace ug {
namespace {

namespace fs = std::filesystem;

// An object with a member holding arrays `depth` deep: valid JSON of the shape each
// reader expects at the top.
std::string Nested(size_t depth) {
  return "{\"strings\": {}, \"items\": [], \"deep\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}

void Write(const fs::path& file, const std::string& text) {
  ASSERT_TRUE(engine::WriteFileAtomic(file, std::vector<uint8_t>(text.begin(), text.end()), {false}));
}

TEST(DeepJson, EveryOutsideReaderRefusesIt) {
  engine::SetLogConsoleEnabled(false);
  const std::string deep = Nested(100000);
  struct Reader {
    const char* name;
    std::function<bool(const std::string&)> refuses;
    bool readsShallow = false;  // takes the same document 3 levels deep (shows the file is otherwise good)
  };
  const std::vector<Reader> readers = {
      {"settings", [](const std::string& t) { SettingParam p; return !GameSettings::FromJson(t, p); }},
      {"window file", [](const std::string& t) { return !engine::WindowPlacement::FromJson(t); }},
      {"mixer", [](const std::string& t) { return !engine::AudioMixer::FromJson(t); }},
      {"animator", [](const std::string& t) { return !engine::AnimatorController::FromJson(t); }},
      {"sounds", [](const std::string& t) { return engine::ProceduralSound::ParseJson("[" + t + "]").empty(); }},
      {"music", [](const std::string& t) { return engine::ProceduralMusic::ParseJson("[" + t + "]").empty(); }},
      {"language source",
       [](const std::string& t) {
         ugtest::TempDir dir;
         Write(dir.Path() / "en.json", t);
         GDStringPack pack;
         std::vector<std::string> problems;
         return !ReadLanguageSource(dir.Path() / "en.json", pack, problems) && problems.size() == 1 &&
                problems[0].ends_with("en.json: nested deeper than 200 levels");
       },
       true},
      {"remote settings",
       [](const std::string& t) {
         ugtest::TempDir dir;
         Write(dir.Path() / "remote-settings.json", "{\"k\": \"remote\", \"deep\": " + t + "}");
         return engine::LocalRemoteSettings(dir.Path()).GetString("k", "default") == "default";
       },
       true},
      {"notifications",
       [](const std::string& t) {
         ugtest::TempDir dir;
         Write(dir.Path() / "notifications.json",
               "{\"items\": [{\"title\": \"t\", \"text\": \"x\", \"fireAt\": 5}], \"deep\": " + t + "}");
         return engine::DesktopNotifications(dir.Path(), false).Pending().empty();
       },
       true},
  };
  const std::string shallow = Nested(1);
  for (const Reader& r : readers) {
    EXPECT_TRUE(r.refuses(deep)) << r.name;
    if (r.readsShallow) {
      EXPECT_FALSE(r.refuses(shallow)) << r.name;
    }
  }
}

}  // namespace
}  // namespace ug
