/*
 * Keeps one record of device-level settings, converts it to and from JSON text, and passes volume
 * and quality changes on to callbacks. Writing and reading walk the same field list, so they agree
 * on the names. A bad value in the file costs only its own field. The callbacks are optional, and
 * a change made before one is set is stored but not sent, so the mixer setter has to be installed
 * before Load for the loaded volumes to reach it. Setters change memory only; Save writes the
 * file.
 */
#include "game/player/GameSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/JsonFields.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/time/WallClock.h"

namespace ug {

GameSettings* GameSettings::instance = nullptr;

namespace {

using Json = nlohmann::ordered_json;

// Visits every field with its name, in file order.
template <class P, class F>
void EachField(P& p, F&& f) {
  // The strings are the keys in the saved file, so renaming one makes existing files fall back to
  // that field's default.
  f("Difficulty", p.Difficulty);
  f("MusicVolume", p.MusicVolume);
  f("SFXVolume", p.SFXVolume);
  f("VoiceVolume", p.VoiceVolume);
  f("FrameRateIndex", p.FrameRateIndex);
  f("TextIndex", p.TextIndex);
  f("VoiceIndex", p.VoiceIndex);
  f("BatteryNQuality", p.BatteryNQuality);
  f("CameraMotion", p.CameraMotion);
  f("Vibration", p.Vibration);
  f("DefaultProfileToLoad", p.DefaultProfileToLoad);
  f("PromptedNotification", p.PromptedNotification);
  f("UserNotification", p.UserNotification);
  f("PromptedTargetAd", p.PromptedTargetAd);
  f("UserTargetAd", p.UserTargetAd);
  f("RemoteVersionString", p.RemoteVersionString);
  f("RemoteVersionPromptDismissed", p.RemoteVersionPromptDismissed);
}

// Every ReadValue overload leaves out untouched when it returns false; FromJson relies on this to
// keep the default.
bool ReadValue(const Json& j, int32_t& out) {
  if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    // 3.0 is taken as 3 and 3.5 is refused. The range test must precede the cast, because casting
    // an out-of-range double is undefined.
    if (d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) return false;
    out = static_cast<int32_t>(d);
    return true;
  }
  return false;
}

bool ReadValue(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d)) return false;
  out = static_cast<float>(d);
  return true;
}

bool ReadValue(const Json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}

bool ReadValue(const Json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

// For a float this wins over the template below, as a non-template overload is preferred on an
// equal match.
Json WriteValue(float v) { return engine::FloatForJson(v); }
template <class T>
Json WriteValue(const T& v) {
  return v;
}

// A version part as an int; anything that does not parse counts as 0.
int32_t VersionPart(std::string s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(s.begin());
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  // from_chars does not accept a leading plus sign, so it is dropped here.
  if (!s.empty() && s.front() == '+') s.erase(s.begin());
  int32_t v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole part must be consumed: "12" gives 12, but "3b" and a number too large for int32_t
  // give 0.
  if (ec != std::errc() || ptr != s.data() + s.size() || s.empty()) return 0;
  return v;
}

std::vector<std::string> SplitDots(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The loop runs one step past the last character to push the final part, so "1.2." gives "1",
  // "2" and "", and an empty string gives one empty part.
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == '.') {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

}  // namespace

GameSettings::GameSettings(const std::filesystem::path& dataFolder, std::string appVersion)
    : SaveFilename((dataFolder / "settings.sav").string()), appVersion_(std::move(appVersion)) {
  instance = this;
}

GameSettings::~GameSettings() {
  // If a later object has already taken over as instance, destroying this one must not clear it.
  if (instance == this) instance = nullptr;
}

std::string GameSettings::ToJson(const SettingParam& p) {
  Json j = Json::object();
  // ordered_json keeps insertion order, so the text follows the order of EachField.
  EachField(p, [&](const char* name, const auto& value) { j[name] = WriteValue(value); });
  return j.dump(2);
}

bool GameSettings::FromJson(const std::string& text, SettingParam& out) {
  const Json j = engine::ParseJson<Json>(text).value_or(Json::value_t::discarded);
  if (j.is_discarded() || !j.is_object()) {
    engine::LogWarning("settings.sav is not a JSON object; using the default settings");
    out = SettingParam{};
    return false;
  }
  // Reading into a fresh record means a skipped field gets its default rather than whatever out
  // held before.
  SettingParam p;
  EachField(p, [&](const char* name, auto& value) {
    auto it = j.find(name);
    if (it == j.end()) {
      engine::LogWarning(std::string("settings.sav has no ") + name + "; using its default");
    } else if (!ReadValue(*it, value)) {
      engine::LogWarning(std::string("settings.sav has an unusable ") + name + "; using its default");
    }
  });
  out = p;
  return true;
}

bool GameSettings::Load() {
  bool read = false;
  if (engine::Exists(SaveFilename)) {
    if (auto text = engine::ReadTextFile(SaveFilename)) {
      read = FromJson(*text, settings);
    } else {
      engine::LogWarning("settings.sav could not be read; using the default settings");
    }
  }
  // Runs even without a file, and calls Apply directly because the Set methods would skip a value
  // that equals the stored one.
  ApplyMusicVolume(settings.MusicVolume);
  ApplySFXVolume(settings.SFXVolume);
  ApplyVoiceVolume(settings.VoiceVolume);
  return read;
}

bool GameSettings::Save() {
  if (!engine::WriteTextFileAtomic(SaveFilename, ToJson(settings))) {
    engine::LogError("settings.sav could not be written");
    return false;
  }
  return true;
}

int32_t GameSettings::BatteryNQualityResFactor() const {
  switch (settings.BatteryNQuality) {
    case 0: return 3;
    case 1: return 2;
    // Any index other than 0 and 1, negative ones included, gives factor 1.
    default: return 1;
  }
}

float GameSettings::VolumeToDecibels(float v) {
  // Written as a negated test so that NaN also ends at the floor. Above zero, 1 gives 0 dB, 0.5
  // about -6 dB, and 0.0001 or less gives -80 dB.
  if (!(v > 0.0f)) return MinVolumeDb;
  return std::max(20.0f * std::log10(v), MinVolumeDb);
}

void GameSettings::SetMusicVolume(float vol) {
  if (vol == settings.MusicVolume) return;
  settings.MusicVolume = vol;
  ApplyMusicVolume(vol);
}

void GameSettings::SetSFXVolume(float vol) {
  if (vol == settings.SFXVolume) return;
  settings.SFXVolume = vol;
  ApplySFXVolume(vol);
}

void GameSettings::SetVoiceVolume(float vol) {
  if (vol == settings.VoiceVolume) return;
  settings.VoiceVolume = vol;
  ApplyVoiceVolume(vol);
}

void GameSettings::ApplyMusicVolume(float v) {
  if (masterMixer) masterMixer("MusicVolume", VolumeToDecibels(v));
}

void GameSettings::ApplySFXVolume(float v) {
  if (masterMixer) masterMixer("SFXVolume", VolumeToDecibels(v));
}

void GameSettings::ApplyVoiceVolume(float v) {
  if (masterMixer) masterMixer("VoiceVolume", VolumeToDecibels(v));
}

void GameSettings::SetLanguageIndex(int32_t textIdx, int32_t voiceIdx) {
  settings.TextIndex = textIdx;
  settings.VoiceIndex = voiceIdx;
}

void GameSettings::SetBatteryNQuality(int32_t qIndex) {
  settings.BatteryNQuality = qIndex;
  // Unlike the volume setters there is no equality check, so setting the same index again still
  // calls the applier.
  if (applyQuality_) applyQuality_(qIndex);
}

void GameSettings::SetTargetAdConsentIndex(bool isYes) {
  // A refusal counts as an answer too, so CanPromptAdConsent turns false either way.
  settings.PromptedTargetAd = true;
  settings.UserTargetAd = isYes ? 1 : 0;
}

void GameSettings::SetNotificationConsentIndex(bool isYes) {
  settings.PromptedNotification = true;
  settings.UserNotification = isYes ? 1 : 0;
}

bool GameSettings::IsVersionNewer(const std::string& localVersion, const std::string& remoteVersion) {
  const auto local = SplitDots(localVersion);
  const auto remote = SplitDots(remoteVersion);
  // Both versions need three parts, so "1.2" against "1.3.0" gives false; parts after the third
  // are ignored.
  if (local.size() < 3 || remote.size() < 3) return false;
  // Each place on its own: any remote number above the local one in the same place.
  for (size_t i = 0; i < 3; ++i)
    if (VersionPart(remote[i]) > VersionPart(local[i])) return true;
  return false;
}

bool GameSettings::IsRemoteVersionNewer(const std::string& remoteVersion) const {
  return IsVersionNewer(appVersion_, remoteVersion);
}

// Asking changes state: an unseen version is recorded, its dismissal count restarts, the time is
// stamped and the answer is yes at once. Asking again straight away therefore gives false.
bool GameSettings::CanPrompVersionUpdate(const std::string& remoteVer) {
  const int64_t now = engine::WallClock::EngineSecondsNow();
  if (settings.RemoteVersionString != remoteVer) {
    settings.RemoteVersionString = remoteVer;
    settings.RemoteVersionPromptDismissed = 0;
    LastVersionUpdatePromptTime = now;
    return true;
  }
  // The third dismissal ends the prompts for this version; a different version string starts over.
  if (settings.RemoteVersionPromptDismissed > 2) return false;
  // The wait must exceed 86400 seconds, one day; exactly 86400 is still too soon.
  return now - LastVersionUpdatePromptTime > 86400;
}

void GameSettings::UpdateVersionDismissedNow() {
  settings.RemoteVersionPromptDismissed += 1;
  // Restarts the one-day wait from the dismissal rather than from when the prompt was allowed.
  LastVersionUpdatePromptTime = engine::WallClock::EngineSecondsNow();
}

}  // namespace ug
