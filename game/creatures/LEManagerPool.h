#pragma once
// The level's object pools. Every creature, tower, bullet and floating text a level
// can need is created inactive while the level loads, then lent out and taken back:
// nothing of them is created during play. Creatures and towers are free while their
// object is inactive; bullets and texts while they sit in the inactive list.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/core/OrderedMap.h"
#include "engine/scene/Component.h"
#include "game/combat/CombatLevel.h"
#include "game/level/LEHooks.h"

namespace engine {
class GameObject;
}

namespace ug {

class CreatureBase;
class TowerBase;
class TowerPlacement;
class Bullet;
class DamageTextSS;
class LEManager;
class LEEngineHost;
class LEPrefabs;

// The runner knows it only as its LEPoolHooks; towers and bullets take their
// bullets from it as a CombatBulletPool.
class LEManagerPool : public engine::Component, public LEPoolHooks, public CombatBulletPool {
 public:
  static constexpr size_t TowerCapacity = 50;
  static constexpr size_t CreatureCapacity = 50;
  static constexpr size_t BulletCapacity = 80;
  static constexpr size_t DamageTextCapacity = 50;

  LEManagerPool();

  // Registers the pool with the runner on its object or a parent (when not yet).
  void Awake() override;
  // Binds the pool to a runner and registers with it.
  void AttachTo(LEManager* manager) override;
  // The runner's pool when it is one of these (tools, tests and the headless
  // session read its typed lists), else null.
  static LEManagerPool* Of(const LEManager* runner);

  // ---- creatures ----
  // The first free creature of the key (still inactive until its wave calls Go), or null.
  CreatureBase* RequestCreatureFromPool(const std::string& key);
  void ReturnCreatureToPool(CreatureBase* cb);

  // ---- towers ----
  // The first free tower of the key, or null. `tp` is the spot it will stand on.
  TowerBase* RequestTowerFromPool(const std::string& key, TowerPlacement* tp);
  void ReturnTowerToPool(TowerBase* tb);

  // ---- bullets ----
  // The last free bullet, or null with "Out of Bullet in Pool - need to preload more".
  Bullet* RequestBullet() override;
  void ReturnBullet(Bullet* b) override;

  // ---- floating texts (nothing shown when none is free) ----
  void AddDamageTextSS(CreatureBase* cb, float damage);
  void AddManaTextSS(CreatureBase* cb, float mana);
  void ReturnDamageTextSS(DamageTextSS* dtss);

  // ---- lists ----
  const std::vector<CreatureBase*>& GetActiveCreatures() const { return activeCreatures; }
  const std::vector<TowerBase*>& GetActiveTowers() const { return activeTowers; }
  const engine::OrderedMap<std::string, std::vector<CreatureBase*>>& GetCreaturePool() const {
    return allCreatures;
  }
  const engine::OrderedMap<std::string, std::vector<TowerBase*>>& GetTowerPool() const { return allTowers; }
  const std::vector<Bullet*>& GetActiveBullets() const { return activeBullet; }
  const std::vector<Bullet*>& GetInactiveBullets() const { return inactiveBullet; }
  const std::vector<DamageTextSS*>& GetActiveDamageTexts() const { return activeDamageText; }
  const std::vector<DamageTextSS*>& GetInactiveDamageTexts() const { return inactiveDamageText; }
  // Forget the creature as a target on every active tower.
  void RemoveCreatureFromTowerTargetList(CreatureBase* cb);

  // ---- LEPoolHooks ----
  void PreloadTower(int count) override;
  void PreloadBullet(int count) override;
  void PreloadCreature(const engine::OrderedMap<std::string, int32_t>& counts) override;
  void PreloadDamageTextSS(int count) override;
  int GetTotalCreaturePool() const override { return totalPreloadedCreatures; }
  LEWaveCreatureHooks* RequestCreature(const std::string& prefabKey) override;
  void ReturnCreature(LEWaveCreatureHooks* creature) override;
  LETowerHooks* GetFreeTower(const std::string& prefabKey) override;
  void ReturnTower(LETowerHooks* tower) override;
  bool HasFreeTower(const std::string& prefabKey) const override;
  void ForEachActiveTower(const std::function<void(LETowerHooks&)>& visit) override;
  void ForEachActiveCreature(const std::function<void(LECreatureHooks&)>& visit) override;
  void AddManaTextSS(const engine::Vector3& pos, const engine::Vector3& norm, float mana) override;
  void AddDamageTextSS(const engine::Vector3& pos, const engine::Vector3& norm, float damage) override;
  engine::GameObject* PoolObject() override;
  engine::GameObject* BulletPoolObject() override { return BulletPool; }

  // ---- scene-set ----
  engine::GameObject* BulletPool = nullptr;
  engine::Color ColorDmgText{1.0f, 0.35f, 0.25f, 1.0f};
  engine::Color ColorManaText{0.45f, 0.80f, 1.0f, 1.0f};
  // The camera the floating texts face (the level's main camera when null).
  engine::GameObject* TextCamera = nullptr;

  // The builders the pool is filled from: those given, else the runner's session's
  // (none without either).
  void SetPrefabs(const LEPrefabs* prefabs) { prefabs_ = prefabs; }
  const LEPrefabs& Prefabs() const;
  // The engine core it asks for the catalogue: the one given, else the runner's.
  void SetHost(LEEngineHost* host) { host_ = host; }

 private:
  DamageTextSS* TakeFreeText();
  LEEngineHost& Host() const;

  LEManager* theManager = nullptr;
  const LEPrefabs* prefabs_ = nullptr;
  LEEngineHost* host_ = nullptr;
  std::vector<TowerBase*> activeTowers;
  engine::OrderedMap<std::string, std::vector<TowerBase*>> allTowers;
  std::vector<CreatureBase*> activeCreatures;
  engine::OrderedMap<std::string, std::vector<CreatureBase*>> allCreatures;
  int totalPreloadedCreatures = 0;
  std::vector<Bullet*> activeBullet;
  std::vector<Bullet*> inactiveBullet;
  std::vector<DamageTextSS*> activeDamageText;
  std::vector<DamageTextSS*> inactiveDamageText;
  // Snapshots the ForEachActive* visits walk, one per nesting depth, kept so that a
  // visit during play reuses their storage.
  std::vector<std::vector<TowerBase*>> towerSnapshots_;
  std::vector<std::vector<CreatureBase*>> creatureSnapshots_;
  size_t towerVisitDepth_ = 0, creatureVisitDepth_ = 0;
};

}  // namespace ug
