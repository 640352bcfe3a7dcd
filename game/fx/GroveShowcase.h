#pragma once
// A busy grove built from the procedural art in the current world: the trunk,
// glowing creature paths, placement spots, towers at their levels, creatures of
// every kind and element marching up the paths, bullets with trails, the heroine
// with her range ring, and a fixed camera that frames the trunk. Used for render
// checks, the benchmark and screenshots until levels draw themselves.
#include <vector>

#include "engine/core/Maths.h"
#include "game/fx/GroveArt.h"

namespace engine {
class GameObject;
class MeshRenderer;
class SceneCamera;
}  // namespace engine

namespace ug {

class GroveShowcase {
 public:
  struct Options {
    int creatures = 40;
    int towers = 15;
    int bullets = 30;
    float trunkRadius = 4.0f;
    float trunkHeight = 30.0f;
  };

  GroveShowcase(const GroveArt& art, const Options& options);
  // Moves creatures along their paths and bullets towards their targets.
  void Step(float dt);

  engine::SceneCamera* camera() const { return camera_; }
  engine::GameObject* trunk() const { return trunk_; }
  engine::MeshRenderer* path(int i) const { return paths_[static_cast<size_t>(i)]; }
  int creatureCount() const { return static_cast<int>(creatures_.size()); }
  int towerCount() const { return static_cast<int>(towers_.size()); }
  // Where creature i stands now (world).
  engine::Vector3 CreaturePosition(int i) const;

  // (angle, height) along path `p` at u in 0..1.
  engine::Vector2 PathPoint(int p, float u) const;

 private:
  struct Walker {
    engine::GameObject* object;
    int path;
    float u;
    float speed;
  };
  struct Shot {
    engine::GameObject* object;
    engine::Vector3 from;
    int target;
    float t;
  };
  Options options_;
  engine::SceneCamera* camera_ = nullptr;
  engine::GameObject* trunk_ = nullptr;
  std::vector<engine::MeshRenderer*> paths_;
  std::vector<Walker> creatures_;
  std::vector<engine::GameObject*> towers_;
  std::vector<engine::Vector3> towerTips_;
  std::vector<Shot> bullets_;
};

}  // namespace ug
