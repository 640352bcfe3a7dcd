/*
 * Keeps one process-wide list that maps class names to factories, and answers state name and tag
 * queries by comparing hashes instead of text.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace engine {

namespace {
// Built on first use, so a Register call made during another file's static initialisation finds a
// constructed list.
std::vector<std::pair<std::string, StateMachineBehaviour::Factory>>& Registry() {
  static std::vector<std::pair<std::string, StateMachineBehaviour::Factory>> registry;
  return registry;
}
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
  uint32_t h = StringHash32(stateName);
  // An info without a name matches nothing, even when a hash is equal.
  return name && (h == shortNameHash || h == fullPathHash);
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return name && StringHash32(tag) == tagHash; }

void StateMachineBehaviour::Register(std::string name, Factory factory) {
  for (auto& entry : Registry()) {
    // Registering a name again swaps its factory in place, keeping one entry per name.
    if (entry.first == name) {
      entry.second = std::move(factory);
      return;
    }
  }
  Registry().emplace_back(std::move(name), std::move(factory));
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(std::string_view name) {
  for (const auto& entry : Registry()) {
    if (entry.first == name) return entry.second();
  }
  return nullptr;
}

}  // namespace engine
