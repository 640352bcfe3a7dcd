// The settings pane on its own over a settings file: each control writes the file at
// once (a fresh read sees the change), volumes reach the mixer as they move, the lit
// choice follows the settings, and a pane opened later shows what the file holds.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "game/player/GameSettings.h"
#include "game/menu/MMSettingPane.h"
#include "game/menu/MenuUI.h"
#include "tests/support/TempDir.h"

using namespace ug;

namespace {

// Runs the pane without a booted game: two hooks stand in for the audio mixer and the quality
// switch and record what they are told. The tests press the pane's controls, then compare the live
// settings, the recorded values and a fresh read of the file.
class SettingPane : public ::testing::Test {
 protected:
  // The world is made current before any object is built in it, and the settings and their hooks
  // exist before the pane, which is not handed them as an argument.
  void SetUp() override {
    world.MakeCurrent();
    settings = std::make_unique<GameSettings>(dir.Path(), "1.0.0");
    settings->SetMasterMixer([this](const std::string& name, float db) { mixer[name] = db; });
    settings->SetQualityApplier([this](int32_t q) { appliedQuality = q; });
    pane = MakePane();
  }
  MMSettingPane* MakePane() {
    engine::GameObject* canvas = MenuUI::Canvas("Canvas", nullptr, 0);
    engine::GameObject* go = MenuUI::Rect("SettingPane", canvas);
    MenuUI::RectOf(go)->Stretch();
    auto* p = go->AddComponent<MMSettingPane>();
    p->Build(84);
    p->InitAfterStartup();
    return p;
  }
  // The settings as a fresh start would read them from the file.
  SettingParam OnDisk() {
    // A second GameSettings on the same folder sees only what was saved, so a change held just in
    // memory does not show up here.
    GameSettings fresh(dir.Path(), "1.0.0");
    fresh.Load();
    SettingParam p = fresh.settings;
    // Points the shared instance back at the fixture's settings, since fresh dies on return and
    // the pane must go on working with the live object.
    GameSettings::instance = settings.get();
    return p;
  }

  // Declared first and so destroyed last: the folder object outlives the settings that work on its
  // path.
  ugtest::TempDir dir;
  engine::World world;
  std::unique_ptr<GameSettings> settings;
  std::map<std::string, float> mixer;
  // Stays -1 until the applier runs, a value that none of the pressed buttons stands for.
  int32_t appliedQuality = -1;
  MMSettingPane* pane = nullptr;
};

}  // namespace

TEST_F(SettingPane, VolumesAreHeardAndWrittenAsTheSlidersMove) {
  // Three different values, so a slider wired to the wrong channel or field would show up in the
  // checks below.
  pane->musicSlider->SetValue(0.5f);
  pane->sfxSlider->SetValue(0.25f);
  pane->voiceSlider->SetValue(0);
  EXPECT_EQ(mixer["MusicVolume"], GameSettings::VolumeToDecibels(0.5f));
  EXPECT_EQ(mixer["SFXVolume"], GameSettings::VolumeToDecibels(0.25f));
  EXPECT_EQ(mixer["VoiceVolume"], GameSettings::MinVolumeDb) << "a silent voice is fully down";
  const SettingParam disk = OnDisk();
  EXPECT_EQ(disk.MusicVolume, 0.5f);
  EXPECT_EQ(disk.SFXVolume, 0.25f);
  EXPECT_EQ(disk.VoiceVolume, 0.0f);
  // A restart applies the kept voice volume along with the others.
  mixer.clear();
  GameSettings restarted(dir.Path(), "1.0.0");
  // Hooked up before Load, because it is loading that has to send the kept volumes to the just
  // emptied map.
  restarted.SetMasterMixer([this](const std::string& name, float db) { mixer[name] = db; });
  restarted.Load();
  EXPECT_EQ(mixer["VoiceVolume"], GameSettings::MinVolumeDb);
  GameSettings::instance = settings.get();
}

TEST_F(SettingPane, EveryChoiceIsWrittenAtOnceAndLitAlone) {
  // The pointers to members let one loop drive each button set and read its matching field, both
  // in the live settings and in the copy from disk.
  struct Case {
    const char* what;
    MMSettingPane::ButtonSet MMSettingPane::*set;
    int32_t press;
    int32_t SettingParam::*field;
  };
  // The rows run in order on one pane, so the later battery row leaves quality 2 in force, and the
  // camera is switched off before it is switched on again.
  const Case cases[] = {
      {"battery saving", &MMSettingPane::ToggleBatteryNQuality, 0, &SettingParam::BatteryNQuality},
      {"best quality", &MMSettingPane::ToggleBatteryNQuality, 2, &SettingParam::BatteryNQuality},
      {"no vibration", &MMSettingPane::ToggleVibration, 0, &SettingParam::Vibration},
      {"still camera", &MMSettingPane::ToggleCameraMotion, 0, &SettingParam::CameraMotion},
      {"camera moving again", &MMSettingPane::ToggleCameraMotion, 1, &SettingParam::CameraMotion},
      {"no notifications", &MMSettingPane::ToggleNotification, 0, &SettingParam::UserNotification},
  };
  for (const Case& c : cases) {
    MMSettingPane::ButtonSet& set = pane->*c.set;
    set.Btn[static_cast<size_t>(c.press)]->Press();
    EXPECT_EQ(settings->settings.*c.field, c.press) << c.what;
    EXPECT_EQ(OnDisk().*c.field, c.press) << c.what << ": written at once";
    EXPECT_EQ(set.lit, c.press) << c.what;
  }
  EXPECT_EQ(appliedQuality, 2) << "the quality is applied, not only stored";
  EXPECT_FALSE(settings->Vibration());
  EXPECT_FALSE(settings->CanUseNotification());
}

TEST_F(SettingPane, APaneShowsWhatTheSettingsHold) {
  settings->SetMusicVolume(0.3f);
  settings->SetVibration(false);
  // Set directly in the struct to get a value that matches no button.
  settings->settings.BatteryNQuality = 7;  // from an old file: no choice of the pane
  // Makes the pane take over the current settings, as the changes above were made behind its back.
  pane->OnFadeInStart();
  EXPECT_FLOAT_EQ(pane->musicSlider->value(), 0.3f);
  EXPECT_EQ(pane->ToggleVibration.lit, 0);
  EXPECT_EQ(pane->ToggleCameraMotion.lit, 1);
  EXPECT_EQ(pane->ToggleBatteryNQuality.lit, -1) << "an unknown quality lights no button";
  // The file still holds 1.0 although the live volume is 0.3. Had filling the slider counted as a
  // move by the player, 0.3 would have been saved.
  EXPECT_EQ(OnDisk().MusicVolume, 1.0f) << "reading the settings into the pane writes nothing";
}
