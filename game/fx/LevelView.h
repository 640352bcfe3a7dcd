#pragma once
// Dresses a level scene with the procedural art: bark on the trunk (reads the global
// "_Damage"), a glowing strip on every creature path object (its material carries
// "_Reveal" and "_TintColor", so the path reveal events drive it), a ring on every
// placement spot, the ground, and a fixed camera framing the trunk that steps aside
// as soon as any other camera is enabled (the level's own camera rig).
#include <vector>

#include "engine/core/Maths.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class MeshRenderer;
class SceneCamera;
}  // namespace engine

namespace ug {

class GroveArt;

// One creature path as drawn: points along it with its two edges and the surface normal.
struct LevelViewPath {
  std::vector<engine::Vector3> centre;
  std::vector<engine::Vector3> left;
  std::vector<engine::Vector3> right;
  std::vector<engine::Vector3> normal;
};

struct LevelViewSource {
  float trunkRadius = 1.0f;
  float trunkHeight = 8.0f;
  float trunkBaseY = 0.0f;
  engine::GameObject* trunk = nullptr;           // gets the bark (a new object when null)
  std::vector<engine::GameObject*> pathObjects;  // one per path, gets its strip
  std::vector<LevelViewPath> paths;
  std::vector<engine::GameObject*> spots;  // placement spots (position and up set)
  engine::GameObject* parent = nullptr;    // holds the ground and the camera
};

struct LevelViewParts {
  engine::MeshRenderer* trunk = nullptr;
  std::vector<engine::MeshRenderer*> paths;
  std::vector<engine::MeshRenderer*> spots;
  engine::SceneCamera* camera = nullptr;
};

class LevelView {
 public:
  static LevelViewParts Build(const GroveArt& art, const LevelViewSource& source);
  // Where the fixed camera stands and looks: in front of the side of the trunk that
  // carries most spots and paths, far enough to see the trunk's whole height in a
  // portrait screen.
  static void FrameTrunk(const LevelViewSource& source, engine::Vector3& position, engine::Vector3& target);
  // Model size used on a trunk of this radius.
  static float ModelScaleFor(float trunkRadius);
};

// The fixed camera: enabled only while no other camera is. A camera that takes over
// with the engine's default background gets the level's sky.
class LevelViewCamera : public engine::Component {
 public:
  engine::SceneCamera* camera = nullptr;
  void LateUpdate() override;
};

}  // namespace ug
