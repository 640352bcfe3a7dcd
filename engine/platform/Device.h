#pragma once
// Device information, opening a link in the system browser, vibration.
#include <filesystem>
#include <string>

namespace engine {

struct DeviceInfo {
  std::string model;
  std::string name;
  std::string uniqueId;        // generated once and kept in the data folder
  std::string systemLanguage;  // "English", "Japanese", "Korean", "ChineseSimplified", "ChineseTraditional", ...
  std::string platform;
  std::string appVersion;
  std::string productName;
};

// Reads what the desktop knows about itself; the unique id is created on first use and
// stored as "device-id" in `dataFolder`.
DeviceInfo QueryDeviceInfo(const std::filesystem::path& dataFolder, const std::string& appVersion,
                           const std::string& productName);

// Maps a POSIX locale name ("ja_JP.UTF-8", "zh_TW", "C") to a system language name.
std::string SystemLanguageFromLocale(const std::string& locale);

// Opens an http(s) link in the system browser; other schemes are refused.
bool OpenURL(const std::string& url);

// A short rumble on the first haptic device; does nothing when there is none.
void Vibrate();

}  // namespace engine
