#include "game/level/LECollisionLayers.h"

#include "engine/physics/PhysicsWorld.h"

namespace ug {

namespace {

using L = LECollisionLayers;

constexpr int GameLayers[] = {L::Avatar,          L::Creature,       L::TowerRange,     L::TrunkTouch,
                              L::TowerAndLocator, L::TowerInfluence, L::TowerCollision, L::FallingCreature};

struct Pair {
  int a, b;
};
// The pairs that meet; every other pair of game layers is ignored.
constexpr Pair Meets[] = {
    {L::Creature, L::TowerRange},             // tower range triggers see creatures
    {L::Creature, L::Avatar},                 // a creature touching Ula stops her walk
    {L::Creature, L::TowerInfluence},         // ... also reported through her range, which rides on her body
    {L::TowerAndLocator, L::TowerInfluence},  // spots inside Ula's range take the lantern power-up
    {L::FallingCreature, L::TrunkTouch},      // a falling creature is pushed out of the trunk
    {L::TowerCollision, L::TrunkTouch},       // so is a falling tower
    {L::TowerCollision, L::TowerCollision},   // and falling towers out of one another
};

}  // namespace

void LECollisionLayers::Apply(engine::PhysicsWorld& world) {
  for (const int a : GameLayers) {
    for (const int b : GameLayers) {
      world.IgnoreLayerCollision(a, b, true);
    }
  }
  for (const Pair& p : Meets) {
    world.IgnoreLayerCollision(p.a, p.b, false);
  }
  // Bullets fly through spots.
  world.IgnoreLayerCollision(L::Projectile, L::TowerAndLocator, true);
}

}  // namespace ug
