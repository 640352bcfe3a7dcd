#pragma once
// A creature as towers and bullets see it: what they read to pick a target and the
// damage and effect intake they call. The creature class implements it (it is also
// the runner's LECreatureHooks), so combat code never needs the full creature class.
#include "engine/core/Maths.h"
#include "game/level/LEHooks.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace ug {

struct GDTowerItem;
struct GDWeaponStruct;

class CombatCreature : public LECreatureHooks {
 public:
  // Alive: not defeated (it may still be falling or walking away).
  virtual bool IsAlive() const = 0;
  // The creature's object is in play (a pooled creature that left play is not).
  virtual bool IsShown() const = 0;
  // Outward surface normal at the creature's position.
  virtual engine::Vector3 Normal() const = 0;
  // Travel along its path, 0 at the start to 1 at the goal.
  virtual float GetTFOnPath() const = 0;

  virtual void TakeDamage(const GDTowerItem& wd, bool isPoweredUp, bool isBoosted, bool applyHitAnim) = 0;
  virtual void TakeSplashDamage(const GDTowerItem& wd, float damageScale, bool isPoweredUp, bool isBoosted,
                                const engine::Vector3& impactDir, bool applyHitAnim) = 0;
  virtual void ApplyEffect_Shock(float duration) = 0;
  // `ws` is the tower's own struct; the creature may keep a reference to it.
  virtual void ApplyEffect_Poison(const GDTowerItem& wd, GDWeaponStruct& ws) = 0;
  virtual void ApplyEffect_Slow(const GDTowerItem& wd, GDWeaponStruct& ws) = 0;

  // The creature owning a collider (on the collider's object or a parent), or null.
  static CombatCreature* FromCollider(const engine::Collider& collider);
  static CombatCreature* FromHooks(LECreatureHooks* hooks) { return dynamic_cast<CombatCreature*>(hooks); }
};

}  // namespace ug
