#include "engine/platform/RemoteSettings.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

namespace engine {

LocalRemoteSettings::LocalRemoteSettings(std::filesystem::path folder) : folder_(std::move(folder)) {
  const auto path = folder_ / "remote-settings.json";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  std::ifstream in(path);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const nlohmann::json doc = ParseJson(text).value_or(nlohmann::json::value_t::discarded);
  if (!doc.is_object()) {
    LogWarning("Remote settings: remote-settings.json is not a JSON object, using defaults");
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.value().is_string()) {
      values_[it.key()] = it.value().get<std::string>();
    } else {
      LogWarning("Remote settings: value of \"" + it.key() + "\" is not a string, ignored");
    }
  }
  loadedFromFile_ = true;
}

std::string LocalRemoteSettings::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void LocalRemoteSettings::SubscribeCompleted(CompletionHandler handler) {
  handlers_.push_back(std::move(handler));
}

void LocalRemoteSettings::Update() {
  if (completed_) return;
  completed_ = true;
  // A local file counts as "updated from the server"; nothing changes between runs.
  const bool updated = loadedFromFile_;
  const int response = loadedFromFile_ ? 200 : 0;
  auto handlers = handlers_;
  for (auto& h : handlers) h(updated, updated, response);
}

}  // namespace engine
