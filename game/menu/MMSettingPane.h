#pragma once
// The settings pane: music, effects and voice volumes, quality, vibration, camera motion and
// notifications, the language popup and full screen. Every change goes into the settings
// and is written to the settings file at once, and takes effect while the pane is open
// (volumes through the mixer, quality through the engine; vibration and camera motion are
// read where they are used).
#include <array>
#include <cstdint>

#include "game/menu/MMPane.h"

namespace engine {
class Button;
class Image;
class Label;
class Slider;
}  // namespace engine

namespace ug {

class MMSettingPane : public MMPane {
 public:
  static constexpr const char* ClassName = "MMSettingPane";

  // A row of choice buttons; the one of the current index is lit.
  struct ButtonSet {
    std::array<engine::Button*, 3> Btn{};
    int32_t count = 0;
    int32_t lit = -1;  // the lit button, -1 when none
    // Lights button `index` and dims the others; an index outside the set lights none.
    void Light(int32_t index);
  };

  engine::Slider* musicSlider = nullptr;
  engine::Slider* sfxSlider = nullptr;
  engine::Slider* voiceSlider = nullptr;
  engine::Button* LanguageButton = nullptr;
  engine::Button* FullscreenButton = nullptr;
  engine::Button* CreditsButton = nullptr;  // opens the credits pane
  ButtonSet ToggleBatteryNQuality;
  ButtonSet ToggleVibration;
  ButtonSet ToggleCameraMotion;
  ButtonSet ToggleNotification;

  // Builds the pane's controls under its own object (a full-screen pane below the top bar).
  void Build(float topBarHeight);

  void InitAfterStartup() override;
  void OnFadeInStart() override;
  // Reads every control back from the settings.
  void ApplyGameSettingToUI();

  void SetMusicVolume(float v);
  void SetSFXVolume(float v);
  void SetVoiceVolume(float v);
  void SetBatteryQuality(int32_t btnIndex);
  void SetVibration(int32_t btnIndex);
  void SetCameraMotion(int32_t btnIndex);
  void SetNotification(int32_t btnIndex);
};

}  // namespace ug
