#pragma once
// How game data asks the remote-settings service for a string. The start-up code
// hands in the service; until then every key answers its default.
#include <functional>
#include <string>

namespace ug {

using GDRemoteStringGetter = std::function<std::string(const std::string& key, const std::string& defaultValue)>;

inline GDRemoteStringGetter GDDefaultRemoteStrings() {
  return [](const std::string&, const std::string& defaultValue) { return defaultValue; };
}

}  // namespace ug
