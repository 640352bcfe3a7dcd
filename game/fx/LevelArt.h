#pragma once
// Dresses level objects with the procedural art. Builders of creatures, towers,
// bullets and the avatar call Attach on their objects at level load; when no art is
// in use (headless runs and most tests) Attach does nothing, so gameplay code never
// depends on drawing.
#include <memory>
#include <string>

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace ug {

class GroveArt;

class LevelArt {
 public:
  // The art used from now on (null: none). The caller keeps it alive.
  static void Use(const GroveArt* art);
  static const GroveArt* Current();
  // Size of attached models relative to their definitions (levels are drawn on a
  // thinner trunk than the definitions were made for). 1 until set.
  static void SetModelScale(float scale);
  static float ModelScale();

  // Adds a renderer of model `modelKey` coloured for `element` (and tower `kind` where
  // it applies) to `go`, or replaces the mesh of the one Attach added before. Null
  // when no art is in use. Meshes are built once per key, element and kind.
  static engine::MeshRenderer* Attach(engine::GameObject& go, const std::string& modelKey,
                                      const std::string& element = "None", const std::string& kind = "");
  // A tower model of `kind` at `level` (base, body and level bands).
  static engine::MeshRenderer* AttachTower(engine::GameObject& go, const std::string& kind, int level);
  // Forgets the cached meshes (after the art changes).
  static void ClearCache();
};

}  // namespace ug
