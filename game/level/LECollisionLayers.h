#pragma once
// Which of the game's physics layers meet in a level. Only the pairs some listener or
// the push-out of a falling body needs are kept: creatures pass through one another and
// through spots, a spot's touch sphere meets only Ula's range, and a falling creature or
// tower meets only the trunk. Layers the game does not use keep the engine's default.
namespace engine {
class PhysicsWorld;
}

namespace ug {

struct LECollisionLayers {
  static constexpr int Avatar = 8;
  static constexpr int Creature = 9;
  static constexpr int TowerRange = 12;
  static constexpr int TrunkTouch = 13;
  static constexpr int TowerAndLocator = 14;
  static constexpr int TowerInfluence = 15;
  static constexpr int TowerCollision = 16;
  static constexpr int FallingCreature = 17;
  static constexpr int Projectile = 0;

  // Sets the game's layer pairs in the world's collision matrix (the same every call).
  static void Apply(engine::PhysicsWorld& world);
};

}  // namespace ug
