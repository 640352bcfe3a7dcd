/*
 * Answers settings from string values read once out of a JSON file, and announces completion a
 * single time. The constructor fills the value map, lookups fall back to the caller's default, and
 * the first Update tells the subscribed handlers whether a file was loaded. Handlers must
 * therefore be subscribed before that first Update.
 */
#include "engine/platform/RemoteSettings.h"

#include <algorithm>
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
  // An entry that is not a string is skipped alone; the others still load, and the file counts as
  // loaded even if none remain.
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

int LocalRemoteSettings::SubscribeCompleted(CompletionHandler handler) {
  // The entry and the returned id use the same number because the increment comes after both, so
  // the first subscriber gets 1.
  handlers_.emplace_back(nextId_, std::move(handler));
  return nextId_++;
}

void LocalRemoteSettings::UnsubscribeCompleted(int id) {
  std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void LocalRemoteSettings::Update() {
  // The flag is set before the handlers run, so a handler that calls Update again returns here.
  if (completed_) return;
  completed_ = true;
  // A local file counts as "updated from the server"; nothing changes between runs.
  const bool updated = loadedFromFile_;
  const int response = loadedFromFile_ ? 200 : 0;
  // A handler may end another's subscription (its owner going): each is looked up again.
  const auto handlers = handlers_;
  for (const auto& [id, handler] : handlers) {
    const auto still = [id = id](const auto& h) { return h.first == id; };
    if (std::any_of(handlers_.begin(), handlers_.end(), still)) handler(updated, updated, response);
  }
}

}  // namespace engine
