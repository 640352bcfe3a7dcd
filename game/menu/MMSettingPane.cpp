/*
 * Builds the rows of the settings pane and keeps its controls in step with the stored settings.
 * Build creates the controls once; ApplyGameSettingToUI copies the stored values into them, first
 * from InitAfterStartup and again when the pane fades in. A press or drag goes the other way: the
 * control calls a Set method, which writes to GameSettings, saves, and for the choice rows lights
 * the buttons again from the stored value. With no GameSettings instance the controls still exist,
 * but reading and writing are skipped.
 */
#include "game/menu/MMSettingPane.h"

#include <functional>

#include "engine/app/SdlWindow.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameEngine.h"
#include "game/player/GameSettings.h"
#include "game/menu/MainMenu2.h"
#include "game/menu/MenuUI.h"

namespace ug {

namespace {

using namespace MenuUI;
using engine::GameObject;
using engine::Vector2;

// A row is LabelW + ControlW + 10 = 500 wide, so caption and controls keep a gap of 10.
constexpr float RowH = 74, LabelW = 190, ControlW = 300;

GameSettings* Settings() { return GameSettings::Instance(); }

// Writes the settings file; a change is kept even if the game stops right after it.
void SaveSettings() {
  if (GameSettings* s = Settings()) s->Save();
}

// A row's caption on the left, bound to its key.
void Caption(GameObject* row, const char* key) {
  GameObject* go = Rect("Caption", row);
  RectOf(go)->Place({0, 0.5f}, {LabelW, RowH}, {0, 0}, {0, 0.5f});
  engine::Label* l = Text(go, "Text", 26, engine::TextAlignH::Left);
  MMLocalisedText::Bind(l, key);
}

// Rows hang from the top centre of the page at a pitch of RowH + 8 = 82. With the top of 164 that
// Build gets from a bar of 84, row 3 starts at -164 - 246 = -410.
GameObject* Row(GameObject* page, const char* name, int index, float top) {
  GameObject* row = Rect(name, page);
  RectOf(row)->Place({0.5f, 1}, {LabelW + ControlW + 10, RowH}, {0, -top - index * (RowH + 8)}, {0.5f, 1});
  return row;
}

// A horizontal volume slider from 0 to 1: a track, its fill and a handle.
engine::Slider* VolumeSlider(GameObject* row, std::function<void(float)> changed) {
  GameObject* track = Panel("Slider", row, MutedColour);
  RectOf(track)->Place({1, 0.5f}, {ControlW - 20, 18}, {-10, 0}, {1, 0.5f});
  auto* slider = track->AddComponent<engine::Slider>();
  GameObject* fill = Panel("Fill", track, AccentColour);
  RectOf(fill)->Stretch();
  // The fill and the handle let pointer events through, so that they reach the track, which
  // carries the Slider.
  fill->GetComponent<engine::Image>()->raycastTarget = false;
  GameObject* handle = Panel("Handle", track, TextColour);
  RectOf(handle)->Place({0, 0.5f}, {26, 46});
  handle->GetComponent<engine::Image>()->raycastTarget = false;
  slider->fillRect = RectOf(fill);
  slider->handleRect = RectOf(handle);
  slider->onValueChanged += std::move(changed);
  return slider;
}

// Choice buttons spread over the control column; button i calls `pick(i)`.
MMSettingPane::ButtonSet Choices(GameObject* row, std::initializer_list<const char*> keys,
                                 std::function<void(int32_t)> pick) {
  // Btn has room for three, so keys must hold one to three entries; none would divide by zero
  // below.
  MMSettingPane::ButtonSet set;
  set.count = static_cast<int32_t>(keys.size());
  // The gaps of 8 come off first: two buttons get (300 - 8) / 2 = 146 each, three get about 94.7.
  const float w = (ControlW - 8.0f * (set.count - 1)) / set.count;
  int32_t i = 0;
  for (const char* key : keys) {
    engine::Label* l = nullptr;
    engine::Button* b = Button("Choice", row, ButtonColour, 22, [pick, i] { pick(i); }, &l);
    // Positions count from the right edge: with two buttons, button 0 lies at -(300 - 146) = -154
    // and button 1 at -154 + 154 = 0, flush with the row's end.
    RectOf(&b->gameObject())->Place({1, 0.5f}, {w, RowH - 16}, {-(ControlW - w) + i * (w + 8), 0}, {1, 0.5f});
    MMLocalisedText::Bind(l, key);
    set.Btn[static_cast<size_t>(i)] = b;
    ++i;
  }
  return set;
}

}  // namespace

// An index outside the set matches no i, so no button is lit and lit becomes -1. Before Build
// count is 0 and the loop does nothing.
void MMSettingPane::ButtonSet::Light(int32_t index) {
  lit = index >= 0 && index < count ? index : -1;
  for (int32_t i = 0; i < count; ++i)
    if (auto* img = Btn[static_cast<size_t>(i)]->gameObject().GetComponent<engine::Image>())
      img->color = i == index ? AccentColour : ButtonColour;
}

// The controls are given no values here; InitAfterStartup does that. The callbacks capture this
// and read menu only when pressed.
void MMSettingPane::Build(float topBarHeight) {
  GameObject* page = &gameObject();
  const float top = topBarHeight + 80;
  GameObject* row = Row(page, "Music", 0, top);
  Caption(row, "~SettingMusic");
  musicSlider = VolumeSlider(row, [this](float v) { SetMusicVolume(v); });
  row = Row(page, "Effects", 1, top);
  Caption(row, "~SettingSFX");
  sfxSlider = VolumeSlider(row, [this](float v) { SetSFXVolume(v); });
  row = Row(page, "Voice", 2, top);
  Caption(row, "~MenuVoice");
  voiceSlider = VolumeSlider(row, [this](float v) { SetVoiceVolume(v); });
  row = Row(page, "Quality", 3, top);
  Caption(row, "~SettingQuality");
  ToggleBatteryNQuality = Choices(row, {"~SettingQ0", "~SettingQ1", "~SettingQ2"},
                                  [this](int32_t i) { SetBatteryQuality(i); });
  row = Row(page, "Vibration", 4, top);
  Caption(row, "~SettingVibration");
  ToggleVibration = Choices(row, {"~SettingOff", "~SettingOn"}, [this](int32_t i) { SetVibration(i); });
  row = Row(page, "CameraMotion", 5, top);
  Caption(row, "~SettingCamera");
  ToggleCameraMotion = Choices(row, {"~SettingOff", "~SettingOn"}, [this](int32_t i) { SetCameraMotion(i); });
  row = Row(page, "Notification", 6, top);
  Caption(row, "~SettingNotification");
  ToggleNotification = Choices(row, {"~SettingOff", "~SettingOn"}, [this](int32_t i) { SetNotification(i); });

  // The extra 24 sets the buttons apart from the settings: below a bar of 84, row 6 ends at 730
  // and this one starts at 762. The next row adds another 8.
  row = Row(page, "Buttons", 7, top + 24);
  engine::Label* l = nullptr;
  LanguageButton = Button("LanguageButton", row, ButtonColour, 28, [this] {
    if (menu) menu->Popup_Language();
  }, &l);
  RectOf(&LanguageButton->gameObject())->Place({0, 0.5f}, {240, RowH}, {0, 0}, {0, 0.5f});
  MMLocalisedText::Bind(l, "~MenuLanguage");
  // Full screen on a desktop (F11 does the same); the window keeps the choice.
  FullscreenButton = Button("FullscreenButton", row, ButtonColour, 28, [] {
    if (engine::SdlWindow* window = engine::SdlWindow::Current()) window->ToggleFullscreen();
  }, &l);
  RectOf(&FullscreenButton->gameObject())->Place({1, 0.5f}, {240, RowH}, {0, 0}, {1, 0.5f});
  MMLocalisedText::Bind(l, "~MenuFullscreen");
  row = Row(page, "More", 8, top + 32);
  CreditsButton = Button("CreditsButton", row, MutedColour, 28, [this] {
    if (menu) menu->Goto(MenuPane::CreditPane);
  }, &l);
  RectOf(&CreditsButton->gameObject())->Place({0.5f, 0.5f}, {240, RowH});
  MMLocalisedText::Bind(l, "~MenuCredits");
}

void MMSettingPane::InitAfterStartup() {
  const GameEngine* ge = GameEngine::Instance();
  // Without an engine the button is shown.
  if (LanguageButton) Show(&LanguageButton->gameObject(), !ge || ge->LanguageSelectionEnabled());
  ApplyGameSettingToUI();
}

void MMSettingPane::OnFadeInStart() { ApplyGameSettingToUI(); }

void MMSettingPane::ApplyGameSettingToUI() {
  const GameSettings* s = Settings();
  if (!s) return;
  // Set without notifying, so that a refresh does not run the volume setters and save the file.
  if (musicSlider) musicSlider->SetValueWithoutNotify(s->MusicVolume());
  if (sfxSlider) sfxSlider->SetValueWithoutNotify(s->SFXVolume());
  if (voiceSlider) voiceSlider->SetValueWithoutNotify(s->VoiceVolume());
  ToggleBatteryNQuality.Light(s->BatteryNQualityIndex());
  ToggleVibration.Light(s->VibrationIndex());
  ToggleCameraMotion.Light(s->CameraMotionIndex());
  ToggleNotification.Light(s->NotificationIndex());
}

// An unchanged value is dropped, so a slider that reports the same volume again costs no file
// write. The other two volumes work alike.
void MMSettingPane::SetMusicVolume(float v) {
  if (GameSettings* s = Settings(); s && s->MusicVolume() != v) {
    s->SetMusicVolume(v);
    SaveSettings();
  }
}

void MMSettingPane::SetSFXVolume(float v) {
  if (GameSettings* s = Settings(); s && s->SFXVolume() != v) {
    s->SetSFXVolume(v);
    SaveSettings();
  }
}

void MMSettingPane::SetVoiceVolume(float v) {
  if (GameSettings* s = Settings(); s && s->VoiceVolume() != v) {
    s->SetVoiceVolume(v);
    SaveSettings();
  }
}

void MMSettingPane::SetBatteryQuality(int32_t btnIndex) {
  GameSettings* s = Settings();
  // Three quality buttons exist, so only 0 to 2 is accepted.
  if (!s || btnIndex < 0 || btnIndex > 2) return;
  s->SetBatteryNQuality(btnIndex);
  SaveSettings();
  // Lit from the stored index and not from btnIndex, so the row shows what the settings kept.
  ToggleBatteryNQuality.Light(s->BatteryNQualityIndex());
  if (menu) menu->PlayConfirm();
}

// Button 0 is off and button 1 is on, in the order of the keys given in Build; camera motion and
// notifications follow the same rule.
void MMSettingPane::SetVibration(int32_t btnIndex) {
  GameSettings* s = Settings();
  if (!s) return;
  s->SetVibration(btnIndex == 1);
  SaveSettings();
  ToggleVibration.Light(s->VibrationIndex());
  if (menu) menu->PlayConfirm();
}

void MMSettingPane::SetCameraMotion(int32_t btnIndex) {
  GameSettings* s = Settings();
  if (!s) return;
  s->SetCameraMotion(btnIndex == 1);
  SaveSettings();
  ToggleCameraMotion.Light(s->CameraMotionIndex());
  if (menu) menu->PlayConfirm();
}

void MMSettingPane::SetNotification(int32_t btnIndex) {
  GameSettings* s = Settings();
  if (!s) return;
  s->SetNotificationConsentIndex(btnIndex == 1);
  SaveSettings();
  ToggleNotification.Light(s->NotificationIndex());
  if (menu) menu->PlayConfirm();
}

}  // namespace ug
