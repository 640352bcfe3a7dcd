#pragma once
// Builders of the creature and creature-prop objects, by prefab catalogue key.
#include <string>

namespace engine {
class GameObject;
}

namespace ug {

class GameAudio;
class LEEngineHost;
class LEPrefabs;

// The animation controller every creature's Animator uses (registered by name).
inline constexpr const char* CreatureAnimatorControllerName = "Creature";

// A new inactive creature object for a creature template key, or null for another key.
// It plays its sounds from `clips` (read now); null: a silent creature.
engine::GameObject* BuildCreature(const std::string& key, engine::GameObject* parent, GameAudio* clips = nullptr);
// A new inactive prop object ("PropShell", "PropWing", "PropHorn"), or null.
engine::GameObject* BuildCreatureProp(const std::string& key, engine::GameObject* parent);
// Registers both families; the creatures play the clips of `host`, which outlives the
// registry.
void RegisterCreaturePrefabs(LEPrefabs& prefabs, LEEngineHost& host);

}  // namespace ug
