#include "game/level/LEPrefabs.h"

#include "engine/core/Log.h"
#include "engine/core/OrderedMap.h"

namespace ug {

namespace {
engine::OrderedMap<std::string, LEPrefabs::Builder>& Registry() {
  static engine::OrderedMap<std::string, LEPrefabs::Builder> registry;
  return registry;
}
}  // namespace

void LEPrefabs::Register(const std::string& key, Builder builder) { Registry()[key] = std::move(builder); }

bool LEPrefabs::Has(const std::string& key) {
  RegisterLevelPrefabs();
  return Registry().find(key) != Registry().end();
}

engine::GameObject* LEPrefabs::Create(const std::string& key, engine::GameObject* parent) {
  RegisterLevelPrefabs();
  auto it = Registry().find(key);
  if (it == Registry().end() || !it->second) {
    engine::LogError("No prefab builder for " + key);
    return nullptr;
  }
  return it->second(parent);
}

std::vector<std::string> LEPrefabs::Keys() {
  RegisterLevelPrefabs();
  std::vector<std::string> keys;
  for (const auto& entry : Registry()) keys.push_back(entry.first);
  return keys;
}

void LEPrefabs::ClearForTests() {
  // Registers the game's builders first, so a later lazy registration cannot bring
  // them back over a test's own.
  RegisterLevelPrefabs();
  Registry().clear();
}

}  // namespace ug
