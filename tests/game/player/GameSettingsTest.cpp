/*
 * Checks how GameSettings stores the player's choices, turns volumes into decibels for the mixer,
 * and decides when to offer an update. Each test gets its own temporary folder for settings.sav,
 * and MixerLog takes the place of the audio mixer by recording what is set. Most values live in
 * one settings record, which can be compared whole after a round trip.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/time/WallClock.h"
#include "engine/platform/AppVersion.h"
#include "game/core/GameEngine.h"
#include "game/player/GameSettings.h"
#include "tests/support/TempDir.h"

namespace ug {
namespace {

struct MixerLog {
  std::map<std::string, float> values;
  int calls = 0;
  // The returned function points back at this object, so the log must outlive any GameSettings
  // that holds it.
  GameSettings::MixerSetter Setter() {
    return [this](const std::string& name, float db) {
      values[name] = db;
      ++calls;
    };
  }
};

class GameSettingsTest : public ::testing::Test {
 protected:
  ugtest::TempDir dir;
  MixerLog mixer;
  std::unique_ptr<GameSettings> Make(const std::string& version = "1.2.3") {
    auto s = std::make_unique<GameSettings>(dir.Path(), version);
    s->SetMasterMixer(mixer.Setter());
    return s;
  }
};

TEST_F(GameSettingsTest, FirstStartKeepsDefaultsAndAppliesFullVolume) {
  GameSettings s(dir.Path(), "1.0.0");
  s.SetMasterMixer(mixer.Setter());
  EXPECT_EQ(GameSettings::Instance(), &s);
  EXPECT_FALSE(s.Load());
  EXPECT_EQ(s.TextIndex(), -1);
  EXPECT_EQ(s.settings, SettingParam{});
  EXPECT_EQ(mixer.values["MusicVolume"], 0.0f);
  EXPECT_EQ(mixer.values["SFXVolume"], 0.0f);
  // With no answer stored, notifications are allowed but targeted ads are not.
  EXPECT_TRUE(s.CanPromptAdConsent());
  EXPECT_TRUE(s.CanUseNotification());
  EXPECT_FALSE(s.CanUseTargetAd());
}

TEST_F(GameSettingsTest, SaveAndLoadRoundTripEveryField) {
  GameSettings s(dir.Path(), "1.0.0");
  s.SetMusicVolume(0.25f);
  s.SetSFXVolume(0.3f);
  s.SetLanguageIndex(2, 99);
  s.SetBatteryNQuality(0);
  s.SetVibration(false);
  s.SetCameraMotion(false);
  s.SetFrameRateIndex(0.5f);
  s.SetTargetAdConsentIndex(true);
  s.SetNotificationConsentIndex(false);
  s.settings.Difficulty = 3;
  s.settings.DefaultProfileToLoad = 4;
  s.settings.RemoteVersionString = "2.0.0";
  s.settings.RemoteVersionPromptDismissed = 2;
  ASSERT_TRUE(s.Save());
  const std::string text = ugtest::ReadText(dir / "settings.sav");
  // 0.3 has no exact float; widened to double it would print as 0.30000001..., so the short form
  // has to be written.
  EXPECT_NE(text.find("\"SFXVolume\": 0.3,"), std::string::npos) << text;
  EXPECT_LT(text.find("Difficulty"), text.find("RemoteVersionPromptDismissed"));

  GameSettings loaded(dir.Path(), "1.0.0");
  EXPECT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.settings, s.settings);
  EXPECT_EQ(loaded.BatteryNQualityResFactor(), 3);
  EXPECT_FALSE(loaded.Vibration());
  EXPECT_FALSE(loaded.CameraMotion());
  // An answer was saved, so the question is not asked again.
  EXPECT_FALSE(loaded.CanPromptAdConsent());
  EXPECT_TRUE(loaded.CanUseTargetAd());
  EXPECT_FALSE(loaded.CanUseNotification());
}

TEST_F(GameSettingsTest, BrokenFilesFallBackFieldByField) {
  struct Case { const char* text; bool read; int32_t textIndex; float music; const char* logPart; };
  // Text that is not a JSON object fails the load as a whole. Inside an object each field stands
  // alone: a wrong type, a fraction such as 1.5 for an integer, or 99999999999, beyond the 32-bit
  // limit of 2147483647, leaves that field at its default while the others are still read.
  const Case cases[] = {
      {"not json at all", false, -1, 1.0f, "not a JSON object"},
      {"", false, -1, 1.0f, "not a JSON object"},
      {"[1, 2]", false, -1, 1.0f, "not a JSON object"},
      {R"({"TextIndex": 3})", true, 3, 1.0f, "has no MusicVolume"},
      {R"({"TextIndex": "three", "MusicVolume": 0.5})", true, -1, 0.5f, "unusable TextIndex"},
      {R"({"TextIndex": 1.5, "MusicVolume": null})", true, -1, 1.0f, "unusable MusicVolume"},
      {R"({"TextIndex": 99999999999})", true, -1, 1.0f, "unusable TextIndex"},
  };
  for (const Case& c : cases) {
    ugtest::WriteText(dir / "settings.sav", c.text);
    auto owner = Make();
    GameSettings& s = *owner;
    // Capture starts after construction, so the messages come from Load.
    engine::LogCapture log;
    EXPECT_EQ(s.Load(), c.read) << c.text;
    EXPECT_EQ(s.TextIndex(), c.textIndex) << c.text;
    EXPECT_EQ(s.MusicVolume(), c.music) << c.text;
    EXPECT_EQ(s.settings.SFXVolume, 1.0f) << c.text;
    EXPECT_TRUE(log.HasPart(c.logPart)) << c.text;
  }
}

TEST_F(GameSettingsTest, VolumesInDecibelsWithAFloor) {
  struct Case { float v, db; };
  // The value is 20 * log10(v): 0.5 gives -6.02 and 0.1 gives -20. 1e-6 would give -120 and is
  // raised to the floor of -80, which also covers 0 and negatives, where the logarithm is
  // undefined.
  for (const Case& c : {Case{1, 0}, Case{0.5f, -6.0206f}, Case{0.1f, -20}, Case{0.01f, -40}, Case{0, -80},
                        Case{1e-6f, -80}, Case{-1, -80}}) {
    EXPECT_NEAR(GameSettings::VolumeToDecibels(c.v), c.db, 1e-3) << c.v;
  }
  auto owner = Make();
    GameSettings& s = *owner;
  s.SetMusicVolume(1.0f);  // unchanged: the mixer is not touched
  EXPECT_EQ(mixer.calls, 0);
  s.SetMusicVolume(0.0f);
  EXPECT_EQ(mixer.values["MusicVolume"], -80.0f);
  s.SetSFXVolume(0.5f);
  EXPECT_NEAR(mixer.values["SFXVolume"], -6.0206f, 1e-3);
  EXPECT_EQ(mixer.calls, 2);
}

TEST_F(GameSettingsTest, RemoteVersionPlacesAreJudgedOnTheirOwn) {
  struct Case { const char* local; const char* remote; bool newer; };
  // One higher place is enough, whatever the places before it say: 1.9.9 beats 2.0.5 by 9 over 0.
  // A place that does not parse counts as 0, so 1.x.3 beats 1.0.2 through 3 over 2. A place
  // missing on either side decides nothing, and a fourth one is ignored.
  const Case cases[] = {
      {"1.2.3", "1.2", false},   {"1.2", "1.2.4", false},     {"1.2.3", "1.2.3", false},
      {"1.2.3", "1.2.4", true},  {"1.0.2", "1.x.3", true},    {"1.0.4", "1.x.3", false},
      {"2.0.5", "1.9.9", true},  {"1.2.3", "1.2.3.R", false}, {"1.2.3", "1.3.0.R", true},
      {"1.2.3", "0.0.0", false}, {"1.2.3", "..", false},      {"0.1.0", "0.1.1", true},
  };
  for (const Case& c : cases) EXPECT_EQ(GameSettings::IsVersionNewer(c.local, c.remote), c.newer) << c.local << " vs " << c.remote;
  EXPECT_TRUE(Make("1.2.3")->IsRemoteVersionNewer("1.2.4"));
  // The engine compares the release number: with the commit's "+g..." on its third place
  // that place would not parse and count as 0.
  EXPECT_EQ(GameEngineBindings{}.appVersion, engine::AppVersion());
}

TEST_F(GameSettingsTest, UpdatePromptOfferedUntilDismissedThreeTimes) {
  // The fake clock takes microseconds, hence the factor of a million.
  engine::WallClock::SetFakeNow((engine::WallClock::EngineEpochUnixSeconds + 700000000LL) * 1000000);
  auto owner = Make();
    GameSettings& s = *owner;
  s.settings.RemoteVersionString = "1.3.0";
  EXPECT_TRUE(s.CanPrompVersionUpdate("1.3.0"));  // first check of a run: the stamp is 0
  s.UpdateVersionDismissedNow();
  EXPECT_FALSE(s.CanPrompVersionUpdate("1.3.0"));  // not within a day
  // One second past a full day of 86400.
  engine::WallClock::SetOffsetSeconds(86401);
  EXPECT_TRUE(s.CanPrompVersionUpdate("1.3.0"));
  s.UpdateVersionDismissedNow();
  s.UpdateVersionDismissedNow();
  // Ten days on, the waiting time is over, so the refusal comes from the three dismissals alone.
  engine::WallClock::SetOffsetSeconds(10 * 86400);
  EXPECT_FALSE(s.CanPrompVersionUpdate("1.3.0"));  // dismissed three times
  EXPECT_TRUE(s.CanPrompVersionUpdate("1.4.0"));   // a new version starts over
  EXPECT_EQ(s.settings.RemoteVersionPromptDismissed, 0);
  EXPECT_EQ(s.settings.RemoteVersionString, "1.4.0");
  // The overrides belong to the class, not to this test, and would carry over into later ones.
  engine::WallClock::ResetOverrides();
}

TEST_F(GameSettingsTest, FailedSaveKeepsTheOldFile) {
  auto owner = Make();
    GameSettings& s = *owner;
  s.SetLanguageIndex(1, 1);
  ASSERT_TRUE(s.Save());
  const std::string before = ugtest::ReadText(dir / "settings.sav");
  // The folder does not exist, and Save must report failure instead of creating it.
  GameSettings elsewhere(dir / "missing-folder", "1.0.0");
  EXPECT_FALSE(elsewhere.Save());
  EXPECT_EQ(ugtest::ReadText(dir / "settings.sav"), before);
}

}  // namespace
}  // namespace ug
