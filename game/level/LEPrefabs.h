#pragma once
// Builders for the objects a level makes from asset keys at load: creatures, towers,
// bullets, impacts, floating texts, the avatar. Each family registers a builder per
// key of the prefab catalogue (e.g. "TowerPeashooter", "BulletPeashooter"); the
// pools and the level scene call Create while the level loads, never during play.
#include <functional>
#include <string>
#include <vector>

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
  static void Register(const std::string& key, Builder builder);
  static bool Has(const std::string& key);
  // A new object for `key`, or null with the log line "No prefab builder for <key>".
  static engine::GameObject* Create(const std::string& key, engine::GameObject* parent);
  // Registered keys in registration order.
  static std::vector<std::string> Keys();
  // Empties the registry; the game's builders are not registered again.
  static void ClearForTests();
};

// Registers the builders of every family of the game (once; later calls do nothing).
// Has, Create and Keys call it first.
void RegisterLevelPrefabs();

}  // namespace ug
