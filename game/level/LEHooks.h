#pragma once
// What the level runner asks of the level's other objects. Creatures, towers,
// placement spots, pools, the avatar, the camera and some event families live in
// their own folders; each implements the narrow interface here that the runner
// needs, and registers itself with the runner (see LEManager::Attach*). The runner
// never depends on their full classes.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Maths.h"
#include "engine/core/OrderedMap.h"
#include "game/data/GDTypes.h"

namespace engine {
class GameObject;
class Collider;
}  // namespace engine

namespace ug {

struct GDCreatureItem;
struct GDTowerItem;
class CylinderNavGrid;
class LEWaveIconHooks;
class LE;
class LEManager;
class LE_WaveBase;
namespace Vantor {
struct VNTLinearSplineW;
}

// A creature as the runner sees it (CreatureBase implements it).
class LECreatureHooks {
 public:
  virtual ~LECreatureHooks() = default;
  // The creature's table record (HP, Points, Damage, ElementalType); null before use.
  virtual const GDCreatureItem* GetCreatureData() const = 0;
  // True while the creature is in its Active state.
  virtual bool IsStateActive() const = 0;
  virtual engine::Vector3 GetPosition() const = 0;
  virtual void SetCurse(float hp) = 0;
};

// A creature as the wave that releases it sees it (CreatureBase implements it).
class LEWaveCreatureHooks {
 public:
  virtual ~LEWaveCreatureHooks() = default;
  // Readies it to walk `path` for `wave`; a random wave also scales its speed and
  // gives its sideways line.
  virtual void InitialiseForWave(const GDCreatureItem& data, LE_WaveBase* wave,
                                 const Vantor::VNTLinearSplineW* path) = 0;
  virtual void InitialiseForWaveRandom(const GDCreatureItem& data, LE_WaveBase* wave,
                                       const Vantor::VNTLinearSplineW* path, float speedMultiplier,
                                       float lateralOffset) = 0;
  // Shows it and starts its march.
  virtual void Go() = 0;
  // Its marker on the wave progress display (null clears it).
  virtual void SetHUDIcon(LEWaveIconHooks* icon) = 0;
};

// A tower as the runner sees it (TowerBase implements it).
class LETowerHooks {
 public:
  virtual ~LETowerHooks() = default;
  // Forget the creature as a target.
  virtual void CreatureKilled(LECreatureHooks* cb) = 0;
};

// A tower placement spot (TowerPlacement implements it).
class LESpotHooks {
 public:
  virtual ~LESpotHooks() = default;
  virtual void OccupiedByAvatar(bool occupied) = 0;
  virtual void BuildTower(LETowerHooks* tower, const GDTowerItem& wd) = 0;
  virtual void UpgradeTower(const GDTowerItem& wd) = 0;
  virtual void BoostTower() = 0;
  virtual void SellTower() = 0;
  // What the avatar and the story events ask of a spot.
  virtual engine::Vector2 GetGridId() const = 0;
  virtual engine::Vector3 GetSpotPosition() const = 0;
  virtual engine::Vector3 GetSpotUp() const = 0;
  // True while no tower stands or is being built, upgraded or sold here.
  virtual bool IsEmpty() const = 0;
  // True while a tower stands here and no build, upgrade or sale runs.
  virtual bool IsReady() const = 0;
  // The standing tower's current record (null while its first build runs or when
  // the spot is empty).
  virtual const GDTowerItem* GetTowerData() const = 0;
  // A tower of wd.PrefabKey from the level's pool, built here; false when the spot is
  // not empty or the pool has none. Charges nothing.
  virtual bool BuildFromPool(const GDTowerItem& wd) = 0;
  // The avatar's range covers the spot: the flag is stored and handed to the tower.
  virtual void SetLanternPowerUp(bool b) = 0;
  virtual bool HasPowerUp() const = 0;
  virtual void MarkAsMoveHere(bool isOn) = 0;
  virtual bool HasMoveHere() const = 0;
  // The touch collider, or null.
  virtual engine::Collider* GetCollider() const = 0;
};

// The level's object pools (LEManagerPool implements it).
class LEPoolHooks {
 public:
  virtual ~LEPoolHooks() = default;
  virtual void PreloadTower(int count) = 0;
  virtual void PreloadBullet(int count) = 0;
  // Creature template key -> count measured over the standard waves, in first-seen order.
  virtual void PreloadCreature(const engine::OrderedMap<std::string, int32_t>& counts) = 0;
  virtual void PreloadDamageTextSS(int count) = 0;
  virtual int GetTotalCreaturePool() const = 0;
  // Binds the pool to its runner, which registers it (LEManager::AttachPool).
  virtual void AttachTo(LEManager* runner) = 0;
  // A free creature of the template, listed as active (it stays hidden until its
  // wave lets it Go), or null when all are out.
  virtual LEWaveCreatureHooks* RequestCreature(const std::string& prefabKey) = 0;
  // Back to the pool, hidden.
  virtual void ReturnCreature(LEWaveCreatureHooks* creature) = 0;
  // A free tower of the template, or null.
  virtual LETowerHooks* GetFreeTower(const std::string& prefabKey) = 0;
  // Back to the pool, hidden (a sold tower).
  virtual void ReturnTower(LETowerHooks* tower) = 0;
  // Whether the pool has a free tower of the template (nothing is taken).
  virtual bool HasFreeTower(const std::string& prefabKey) const = 0;
  virtual void ForEachActiveTower(const std::function<void(LETowerHooks&)>& visit) = 0;
  virtual void ForEachActiveCreature(const std::function<void(LECreatureHooks&)>& visit) = 0;
  // A floating mana or damage figure at a point of the level (nothing when none is free).
  virtual void AddManaTextSS(const engine::Vector3& pos, const engine::Vector3& norm, float mana) = 0;
  virtual void AddDamageTextSS(const engine::Vector3& pos, const engine::Vector3& norm, float damage) = 0;
  // The pool's own object and the bullets' parent (hidden during cutscenes); may be null.
  virtual engine::GameObject* PoolObject() = 0;
  virtual engine::GameObject* BulletPoolObject() = 0;
};

// The heroine (PlayerAvatarController implements it).
class LEAvatarHooks {
 public:
  virtual ~LEAvatarHooks() = default;
  virtual void LevelInitialise(CylinderNavGrid* grid) = 0;
  virtual void ShowOnScene() = 0;
  virtual void HideFromScene() = 0;
  // False when no route leads there (she stays stopped).
  virtual bool GotoTowerPlacement(LESpotHooks* tp) = 0;
  virtual float GetCummulativeDistanceTravelled() const = 0;
  // The spot the avatar stands on or walks to, or null.
  virtual LESpotHooks* GetCurrentTowerPlacement() const = 0;
  // Whether the avatar's range holds the spot (asked when a build or upgrade ends).
  // By default the spot's own flag, which the range keeps up to date.
  virtual bool IsTowerPlacementInList(const LESpotHooks* tp) const { return tp && tp->HasPowerUp(); }
  // Told of each arrival at a spot; null when the avatar sends no such notice (the
  // move-here challenge then watches her destination marker).
  virtual engine::Event<LESpotHooks*>* ArrivalNotices() { return nullptr; }
};

// The camera focus on the runner's object (CylinderCameraFocus implements it).
class LECameraFocusHooks {
 public:
  virtual ~LECameraFocusHooks() = default;
  virtual void SetCylinderCamera(engine::GameObject* camera) = 0;
  virtual void SetFocusPoint(const engine::Vector3& pos, bool animate) = 0;
};

// The orbiting level camera as the camera events change it (CylinderCameraController
// implements it).
class LEOrbitCameraHooks {
 public:
  // What the player's drags are kept within.
  struct Limits {
    float distance = 0;
    float rotationMin = 0, rotationMax = 0;
    float verticalMin = 0, verticalMax = 0;
    // How far a vertical drag may pull past the limits.
    float overscrollY = 0;
  };
  virtual ~LEOrbitCameraHooks() = default;
  virtual Limits GetLimits() const = 0;
  // Stores the limits and keeps the camera within them.
  virtual void SetLimits(const Limits& limits) = 0;
  virtual void SetCanRotate360(bool canRotate) = 0;
};

// The shaker of the level's camera (CameraShake implements it).
class LECameraShakeHooks {
 public:
  virtual ~LECameraShakeHooks() = default;
  virtual void ApplyShake(float power01) = 0;
};

// A wave event (LE_WaveBase implements it).
class LEWaveHooks {
 public:
  virtual ~LEWaveHooks() = default;
  // Standard waves at load: add the wave's creature counts per template key to the
  // level's counts and store its HP and point totals.
  virtual void MeasureCreatures(engine::OrderedMap<std::string, int32_t>& levelCounts) = 0;
  virtual float GetCreatureHPScore() const = 0;
  virtual float GetCreaturePointScore() const = 0;
  virtual int32_t GetPathId() const = 0;
};

// A wave announcer (LE_WaveAnnouncer implements it).
class LEAnnouncerHooks {
 public:
  virtual ~LEAnnouncerHooks() = default;
  virtual int32_t GetWaveIndex() const = 0;
  virtual void SetWaveIndex(int32_t index) = 0;
  virtual void AddWave(LE* wave) = 0;
  // Called after the waves are added (fills the path list).
  virtual void UpdateWaveInfo() = 0;
  // The next-wave button: finish.
  virtual void OnContinue() = 0;
};

// A cutscene event (LE_Cutscene implements it).
class LECutsceneHooks {
 public:
  virtual ~LECutsceneHooks() = default;
  virtual void DismissCutscene() = 0;
  virtual void FadeOutCutscene() = 0;
};

// An item unlock event shown on the reward screen (LE_ItemUnlock implements it).
class LEUnlockHooks {
 public:
  virtual ~LEUnlockHooks() = default;
  virtual ItemUnlockType GetItemType() const = 0;
  virtual int32_t GetItemId() const = 0;
  // The amount for Gold and Paper unlocks.
  virtual int32_t GetItemValue() const = 0;
};

}  // namespace ug
