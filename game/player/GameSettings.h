#pragma once
// The player's device-level choices, kept apart from the progress save in the JSON file
// "settings.sav" in the writable data folder: volumes, text and voice language, quality,
// camera motion, vibration, the answers to the consent questions and the state of the
// newer-version prompt.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace ug {

struct SettingParam {
  int32_t Difficulty = 1;
  float MusicVolume = 1;
  float SFXVolume = 1;
  float VoiceVolume = 1;
  float FrameRateIndex = 1;
  int32_t TextIndex = -1;
  int32_t VoiceIndex = -1;
  int32_t BatteryNQuality = 1;
  int32_t CameraMotion = 1;
  int32_t Vibration = 1;
  int32_t DefaultProfileToLoad = 0;
  bool PromptedNotification = false;
  int32_t UserNotification = 1;
  bool PromptedTargetAd = false;
  int32_t UserTargetAd = 0;
  std::string RemoteVersionString;
  int32_t RemoteVersionPromptDismissed = 0;

  bool operator==(const SettingParam&) const = default;
};

class GameSettings {
 public:
  // Lowest level a volume is applied at; volume 0 would otherwise be minus infinity.
  static constexpr float MinVolumeDb = -80.0f;
  // Sets an exposed mixer parameter ("MusicVolume", "SFXVolume", "VoiceVolume") in decibels.
  using MixerSetter = std::function<void(const std::string& parameter, float decibels)>;

  // Becomes `instance`; the app's own version is what remote versions are compared with.
  GameSettings(const std::filesystem::path& dataFolder, std::string appVersion);
  ~GameSettings();
  GameSettings(const GameSettings&) = delete;
  GameSettings& operator=(const GameSettings&) = delete;

  static GameSettings* instance;
  static GameSettings* Instance() { return instance; }

  SettingParam settings;
  std::string SaveFilename;
  int64_t LastVersionUpdatePromptTime = 0;  // engine seconds; not saved

  void SetMasterMixer(MixerSetter mixer) { masterMixer = std::move(mixer); }
  // Applies a quality level through the engine.
  void SetQualityApplier(std::function<void(int32_t)> apply) { applyQuality_ = std::move(apply); }

  // True when the file was read. A missing or unparsable file keeps the defaults; a field
  // that is missing or of the wrong kind keeps its default (both logged). Then both
  // volumes are applied.
  bool Load();
  // Writes the file atomically; false (old file intact) on failure.
  bool Save();

  int32_t TextIndex() const { return settings.TextIndex; }
  int32_t VoiceIndex() const { return settings.VoiceIndex; }
  int32_t Difficulty() const { return settings.Difficulty; }
  float MusicVolume() const { return settings.MusicVolume; }
  float SFXVolume() const { return settings.SFXVolume; }
  float VoiceVolume() const { return settings.VoiceVolume; }
  float FrameRateIndex() const { return settings.FrameRateIndex; }
  int32_t DefaultProfileToLoad() const { return settings.DefaultProfileToLoad; }
  int32_t BatteryNQualityIndex() const { return settings.BatteryNQuality; }
  int32_t CameraMotionIndex() const { return settings.CameraMotion; }
  int32_t VibrationIndex() const { return settings.Vibration; }
  int32_t NotificationIndex() const { return settings.UserNotification; }
  int32_t TargetAdIndex() const { return settings.UserTargetAd; }
  bool CameraMotion() const { return settings.CameraMotion == 1; }
  bool Vibration() const { return settings.Vibration == 1; }
  bool CanUseNotification() const { return settings.UserNotification == 1; }
  bool CanUseTargetAd() const { return settings.UserTargetAd == 1; }
  int32_t BatteryNQualityResFactor() const;

  void SetMusicVolume(float vol);
  void SetSFXVolume(float vol);
  void SetVoiceVolume(float vol);
  void ApplyMusicVolume(float v);
  void ApplySFXVolume(float v);
  void ApplyVoiceVolume(float v);
  static float VolumeToDecibels(float v);
  void SetLanguageIndex(int32_t textIdx, int32_t voiceIdx);
  void SetBatteryNQuality(int32_t qIndex);
  void SetVibration(bool isOn) { settings.Vibration = isOn ? 1 : 0; }
  void SetCameraMotion(bool isOn) { settings.CameraMotion = isOn ? 1 : 0; }
  void SetFrameRateIndex(float value) { settings.FrameRateIndex = value; }
  bool CanPromptAdConsent() const { return !settings.PromptedTargetAd; }
  bool CanPromptNotificationConsent() const { return !settings.PromptedNotification; }
  void SetTargetAdConsentIndex(bool isYes);
  void SetNotificationConsentIndex(bool isYes);
  bool IsRemoteVersionNewer(const std::string& remoteVersion) const;
  static bool IsVersionNewer(const std::string& localVersion, const std::string& remoteVersion);
  bool CanPrompVersionUpdate(const std::string& remoteVer);
  void UpdateVersionDismissedNow();

  // The JSON text of a record, and a record from JSON text (defaults for what is missing).
  static std::string ToJson(const SettingParam& p);
  static bool FromJson(const std::string& text, SettingParam& out);

 private:
  std::string appVersion_;
  MixerSetter masterMixer;
  std::function<void(int32_t)> applyQuality_;
};

}  // namespace ug
