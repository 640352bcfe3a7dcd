#pragma once
// Builders for the objects a level makes from asset keys at load: creatures, towers,
// bullets, impacts, floating texts, the avatar. Each family registers a builder per
// key of the prefab catalogue (e.g. "TowerPeashooter", "BulletPeashooter") into the
// level session's registry (LELevelSession); the pools and the level scene call Create
// while the level loads, never during play.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"

namespace engine {
class GameObject;
}

namespace ug {

class LEPrefabs {
 public:
  // Builds one new object (with its components) as a child of `parent` (the scene
  // root when null) and returns it, or null when it cannot.
  using Builder = std::function<engine::GameObject*(engine::GameObject* parent)>;

  // A later registration of the same key replaces the earlier one.
  void Register(const std::string& key, Builder builder);
  bool Has(const std::string& key) const;
  // A new object for `key`, or null with the log line "No prefab builder for <key>".
  engine::GameObject* Create(const std::string& key, engine::GameObject* parent) const;
  // Registered keys in registration order.
  std::vector<std::string> Keys() const;

 private:
  engine::OrderedMap<std::string, Builder> builders_;
};

}  // namespace ug
