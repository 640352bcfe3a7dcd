/*
 * Keeps builder functions by asset key: Register fills the map, and Create looks up a key and runs
 * its builder, so registration has to come first.
 */
#include "game/level/LEPrefabs.h"

#include "engine/core/Log.h"

namespace ug {

void LEPrefabs::Register(const std::string& key, Builder builder) {
  builders_[key] = std::move(builder);
}

bool LEPrefabs::Has(const std::string& key) const {
  return builders_.find(key) != builders_.end();
}

engine::GameObject* LEPrefabs::Create(const std::string& key, engine::GameObject* parent) const {
  auto it = builders_.find(key);
  // A key registered with an empty builder fails here, although Has answers true for it.
  if (it == builders_.end() || !it->second) {
    engine::LogError("No prefab builder for " + key);
    return nullptr;
  }
  return it->second(parent);
}

std::vector<std::string> LEPrefabs::Keys() const {
  std::vector<std::string> keys;
  for (const auto& entry : builders_) keys.push_back(entry.first);
  return keys;
}

}  // namespace ug
