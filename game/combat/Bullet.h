#pragma once
// One shot of a targeting tower. It comes from the level's bullet pool, flies from the
// tower to its target on an arc and hits it (a direct hit on the target, or a splash on
// every creature in a radius), then goes back to the pool. A chain shot instead draws a
// lightning line from the tower through a chain of nearby creatures and damages them one
// after the other. The same object also serves, without flying, as a Peashooter's
// orbiting display projectile.
//
// The bullet is stepped on the fixed physics step and returns itself to the pool.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/scene/Component.h"
#include "game/combat/CombatLevel.h"
#include "game/data/GDAnimCurve.h"
#include "game/data/GDTower.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class LineRenderer;
class MeshRenderer;
class TrailRenderer;
}  // namespace engine

namespace ug {

class CombatCreature;
struct GDAssetAnimCurveData;

enum class ImpactEffectiveness : int32_t { Effective = 0, Ineffective = 1 };

// One look of a bullet (a mesh, a trail, a line for the chain), with per-level sizes
// and sounds.
struct BulletData {
  static constexpr int LevelCount = 5;

  int Id = 0;
  engine::GameObject* GeomGO = nullptr;
  engine::TrailRenderer* TrailRend = nullptr;
  engine::LineRenderer* LineRend = nullptr;
  std::vector<float> ScaleOffsets;
  // Travel clips per tower level; impact clips by ImpactEffectiveness.
  std::vector<std::shared_ptr<const engine::AudioClip>> SFXTravel;
  std::vector<std::shared_ptr<const engine::AudioClip>> SFXImpact;

  // Taken at set-up.
  engine::MeshRenderer* meshRenderer = nullptr;
  engine::Vector3 initialScale{1, 1, 1};
  float trailInitialWidth = 1;
  float lineInitialWidth = 1;

  void Init();
  void SetLevel(int lvl);
  void Disable();
  void HideBulletRenderer();
  void SetLineRendererWidthAndFade(float widthScale);
  float ScaleAt(int lvl) const;
};

struct BulletChainData {
  static constexpr int Capacity = 20;
  std::vector<CombatCreature*> HitCreatureList;
  int maxChain = 1;
  float chainRange = 0.01f;  // compared with squared distances
  engine::LineRenderer* lineRend = nullptr;
  std::vector<engine::Vector3> theLineCP;
  std::vector<engine::Vector3> linePoints;  // the points last given to the line

  BulletChainData();
  void SetFirstCreature(CombatCreature* cb, int chainCount, float chainRng);
  // Extends the chain from the creature added last: nearest alive creature in range,
  // not already in the chain, until maxChain creatures are held.
  void SetNextCreatureInChain(CombatLevel& level);
  CombatCreature* GetNearestCreature(CombatLevel& level, const engine::Vector3& iniPos,
                                     float distanceSq) const;
  // Lays the lightning line out from the tower through the chain.
  void PrepareLineRenderer(const engine::Vector3& barrelP, const engine::Vector3& barrelU);
};

// How a chain shot plays out: how fast its damage runs down the chain (creatures per
// second), how long its line stays after the shot, and the line's width over that time.
// Read once when a level session is composed, from the curve set "ChainTower", and given
// to every bullet its builders make.
struct ChainTuning {
  float duration = 1.2f;
  float damageDelay = 10.0f;
  std::optional<GDAnimCurve> fade;  // none: the line keeps its width

  // The catalogue's values where it has them, these defaults elsewhere (and without one).
  static ChainTuning From(const GDAssetAnimCurveData* curves);
};

class Bullet : public engine::Component {
 public:
  enum class State : int32_t { Free = 0, Travelling = 1, Impact = 2, PreCleanup = 3 };

  static constexpr float TimeInImpact = 0.01f;
  static constexpr float TimeInPreCleanup = 0.2f;
  static constexpr float UpVectorInfluence = 0.6f;
  static constexpr int MAX_CHAIN_SLOT = 10;
  static constexpr uint32_t CreatureLayerMask = 512;
  static constexpr int SplashMaxColliders = 20;
  // Shock seconds of a chain hit by tower level 0 to 5.
  static constexpr std::array<float, 6> ShockByLevel{0.0f, 0.6f, 0.65f, 0.7f, 0.75f, 0.8f};

  Bullet() = default;
  Bullet(const Bullet& other);

  // The chain tuning its builder gives it (the defaults until then), shared by the
  // bullets of a session.
  void SetChainTuning(std::shared_ptr<const ChainTuning> tuning) { chainTuning_ = std::move(tuning); }
  const ChainTuning& Chain() const;

  // Once, when the pool (or a Peashooter) creates the bullet: sets up every visual and
  // the chain data on the last visual's line.
  void Init();
  // The level that lent the bullet (its tower's): where it goes back, whose creatures
  // a splash or chain finds. Without one it touches nothing.
  void SetCombatLevel(CombatLevel* level) { level_ = level; }
  CombatLevel& Level() const { return level_ ? *level_ : CombatLevel::None(); }
  // Starts a shot from barrelP (barrelU: the tower's up) at tgt.
  void FireAt(const engine::Vector3& barrelP, const engine::Vector3& barrelU, CombatCreature* tgt, float spd,
              const GDTowerItem& wd, bool isPowerUp, bool isBoost);
  // Shows the record's look without flying (Peashooter display projectile).
  void SetVisualDisplayOnly(const GDTowerItem& wd);
  void SetBulletVisual(int idx, int level);
  // The trail time of the display look (Peashooter growth).
  void SetTrailTime(float t);

  void FixedUpdate() override;
  // One physics step of dt seconds.
  void Step(float dt);
  void Cleanup();

  // True when a record makes a chain shot (SpecialType 300 to 398).
  static bool IsChainRecord(const GDTowerItem& wd);

  State GetState() const { return state; }
  bool IsChainBullet() const { return isChainBullet; }
  float TimeToTarget() const { return b_timeToTarget; }
  const BulletChainData& ChainData() const { return theBulletChainData; }
  int DamagedChainCount() const { return c_damagedCreatureIdx; }
  // The impact clip index played last (-1 before any).
  int LastImpactClip() const { return lastImpactClip_; }
  // The visual index shown last by SetBulletVisual (-1 before any).
  int ShownVisual() const { return shownVisual_; }

  // ---- template data (set by the builder) ----
  std::vector<BulletData> BulletInternalData;
  engine::AudioSource* SFXTravel = nullptr;
  engine::AudioSource* SFXImpact = nullptr;
  float RandomPitchRange = 0.1f;

 private:
  void SetupNormal(float spd);
  void SetupChain(int chainCount, float chainRange);
  void ImpactNormal();
  void ImpactDirect();
  void ImpactSplash();
  void StepChainDamage(float dt);
  void UpdateChainFade();
  bool ImpactSoundPlaying() const;
  void PlayImpactClip(int idx);
  BulletData* CurrentVisual();
  float RandomPitch() const;

  State state = State::Free;
  CombatLevel* level_ = nullptr;
  GDTowerItem weaponData;
  bool hasPowerUp = false;
  bool hasManaBoost = false;
  engine::Vector3 theBarrelPos{0, 0, 0};
  engine::Vector3 theBarrelUp{0, 0, 0};
  engine::Vector3 theTowerUp{0, 1, 0};
  float theTimer = 0;
  CombatCreature* theTarget = nullptr;
  float b_speed = 0;
  float b_distance = 0;
  float b_timeToTarget = 0;
  BulletChainData theBulletChainData;
  float c_damageDelay = 0;
  int c_damagedCreatureIdx = 0;
  bool isChainBullet = false;
  int lastImpactClip_ = -1;
  int shownVisual_ = -1;
  std::shared_ptr<const ChainTuning> chainTuning_;
};

}  // namespace ug
