/*
 * Runs a pooled shot from firing to its return to the level. FireAt stores the weapon record and
 * target, picks the visual and enters Travelling; Step then moves it through Impact and
 * PreCleanup, and Cleanup makes it Free again. A normal shot follows its target on an arc and
 * deals direct or splash damage on landing, while a chain shot draws a line through several
 * creatures and damages them one after another. Init has to run before the first FireAt, because
 * level scaling multiplies the sizes it records.
 */
#include "game/combat/Bullet.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/combat/CombatCreature.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/data/GDCreature.h"

namespace ug {

// Reads the chain settings from the ChainTower curve set. Without the set the built-in values
// stand, and a curve with no keys does not replace the fade.
ChainTuning ChainTuning::From(const GDAssetAnimCurveData* curves) {
  ChainTuning t;
  const AssetData_AnimCurveSet* set = curves ? curves->GetAsset("ChainTower") : nullptr;
  if (!set) {
    return t;
  }
  if (const GDAnimCurve* c = set->GetCurve(0); c && !c->keys.empty()) {
    t.fade = *c;
  }
  t.duration = set->GetFloat(0, t.duration);
  t.damageDelay = set->GetFloat(1, t.damageDelay);
  return t;
}

// ---------------------------------------------------------------- BulletData

void BulletData::Init() {
  // Records the unscaled sizes. SetLevel multiplies these rather than the current ones, so reusing
  // a bullet never compounds its scale.
  meshRenderer = GeomGO ? GeomGO->GetComponent<engine::MeshRenderer>() : nullptr;
  initialScale = GeomGO ? GeomGO->transform().localScale() : engine::Vector3(1, 1, 1);
  trailInitialWidth = TrailRend ? TrailRend->widthMultiplier : 1.0f;
  lineInitialWidth = LineRend ? LineRend->widthMultiplier : 1.0f;
}

float BulletData::ScaleAt(int lvl) const {
  if (ScaleOffsets.empty()) {
    return 1.0f;
  }
  // Levels outside the table use its nearest end: with three entries, level 5 reads index 2 and
  // level -1 reads index 0.
  return ScaleOffsets[static_cast<size_t>(std::clamp(lvl, 0, static_cast<int>(ScaleOffsets.size()) - 1))];
}

void BulletData::SetLevel(int lvl) {
  const float s = ScaleAt(lvl);
  if (TrailRend) {
    TrailRend->widthMultiplier = trailInitialWidth * s;
  }
  if (LineRend) {
    LineRend->widthMultiplier = lineInitialWidth * s;
  }
  if (GeomGO) {
    GeomGO->transform().SetLocalScale(initialScale * s);
    GeomGO->SetActive(true);
  }
  if (meshRenderer) {
    meshRenderer->SetEnabled(true);
  }
}

void BulletData::Disable() {
  if (GeomGO) {
    GeomGO->SetActive(false);
  }
}

void BulletData::HideBulletRenderer() {
  // Lasts until the next SetLevel, which enables the renderer again.
  if (meshRenderer) {
    meshRenderer->SetEnabled(false);
  }
}

void BulletData::SetLineRendererWidthAndFade(float widthScale) {
  if (!LineRend) {
    return;
  }
  if (engine::Material* m = LineRend->material()) {
    m->SetFloat("_Fade", widthScale);
  }
}

// ---------------------------------------------------------------- BulletChainData

BulletChainData::BulletChainData() {
  // Room for the longest chain: each creature adds three control points, and at most five line
  // points, to the one at the barrel. Chains stop at Capacity, so building them in play does not
  // grow these lists.
  HitCreatureList.reserve(Capacity);
  theLineCP.reserve(Capacity * 3 + 1);
  linePoints.reserve(Capacity * 5 + 1);
}

void BulletChainData::SetFirstCreature(CombatCreature* cb, int chainCount, float chainRng) {
  HitCreatureList.clear();
  if (cb) {
    HitCreatureList.push_back(cb);
  }
  maxChain = chainCount;
  chainRange = chainRng;
}

CombatCreature* BulletChainData::GetNearestCreature(CombatLevel& level, const engine::Vector3& iniPos,
                                                    float distanceSq) const {
  CombatCreature* best = nullptr;
  float bestD2 = 0;
  level.ForEachActiveCreature([&](CombatCreature& c) {
    if (!c.IsAlive()) {
      return;
    }
    // Creatures already in the chain are passed over, so none is struck twice by one shot.
    if (std::find(HitCreatureList.begin(), HitCreatureList.end(), &c) != HitCreatureList.end()) {
      return;
    }
    const float d2 = engine::Vec3::SqrMagnitude(c.GetPosition() - iniPos);
    if (d2 >= distanceSq) {
      return;
    }
    if (!best || d2 < bestD2) {
      best = &c;
      bestD2 = d2;
    }
  });
  return best;
}

void BulletChainData::SetNextCreatureInChain(CombatLevel& level) {
  // Each hop is searched from the creature added last, not from the tower. The chain ends at
  // maxChain, at Capacity or when no creature qualifies; with no first creature it stays empty.
  while (!HitCreatureList.empty() && static_cast<int>(HitCreatureList.size()) < maxChain &&
         static_cast<int>(HitCreatureList.size()) < Capacity) {
    CombatCreature* next = GetNearestCreature(level, HitCreatureList.back()->GetPosition(), chainRange);
    if (!next) {
      break;
    }
    HitCreatureList.push_back(next);
  }
}

namespace {

// A point between a and b that bulges out along the surface normals.
engine::Vector3 Bulge(float t, const engine::Vector3& a, const engine::Vector3& na, const engine::Vector3& b,
                      const engine::Vector3& nb) {
  if (t == 0) {
    return a;
  }
  if (t == 1) {
    return b;
  }
  // The bulge is 0 at both ends and peaks at 0.25 of the blended normal halfway; at t = 0.3 it is
  // 0.21 and at 0.6 it is 0.24.
  const float h = 0.25f - (t - 0.5f) * (t - 0.5f);
  return engine::Vec3::LerpUnclamped(a, b, t) + engine::Vec3::LerpUnclamped(na, nb, t) * h;
}

engine::Vector3 Bezier(const engine::Vector3& p0, const engine::Vector3& c0, const engine::Vector3& c1,
                       const engine::Vector3& p1, float t) {
  const float u = 1 - t;
  return p0 * (u * u * u) + c0 * (3 * u * u * t) + c1 * (3 * u * t * t) + p1 * (t * t * t);
}

}  // namespace

void BulletChainData::PrepareLineRenderer(const engine::Vector3& barrelP, const engine::Vector3& barrelU) {
  theLineCP.clear();
  linePoints.clear();
  if (!HitCreatureList.empty()) {
    theLineCP.push_back(barrelP);
    engine::Vector3 prev = barrelP, prevN = barrelU;
    // Each creature adds two bulged handles and its own position, so neighbouring curve segments
    // share an end point and the line has no gaps.
    for (CombatCreature* c : HitCreatureList) {
      const engine::Vector3 p = c->GetPosition(), n = c->Normal();
      theLineCP.push_back(Bulge(0.3f, prev, prevN, p, n));
      theLineCP.push_back(Bulge(0.6f, prev, prevN, p, n));
      theLineCP.push_back(p);
      prev = p;
      prevN = n;
    }
    if (HitCreatureList.size() == 1) {
      linePoints = theLineCP;
    } else {
      linePoints.push_back(theLineCP[0]);
      // A step of three moves to the next segment. Two creatures give 7 control points, hence two
      // segments and 1 + 2 * 5 = 11 line points.
      for (size_t s = 0; s + 3 < theLineCP.size(); s += 3) {
        for (float t : {0.2f, 0.4f, 0.6f, 0.8f}) {
          linePoints.push_back(Bezier(theLineCP[s], theLineCP[s + 1], theLineCP[s + 2], theLineCP[s + 3], t));
        }
        linePoints.push_back(theLineCP[s + 3]);
      }
    }
  }
  // Also runs for an empty chain, so the line of an earlier shot does not remain.
  if (lineRend) {
    lineRend->SetPositions(linePoints);
  }
}

// ---------------------------------------------------------------- Bullet

Bullet::Bullet(const Bullet& other)
    : engine::Component(other),
      BulletInternalData(other.BulletInternalData),
      SFXTravel(other.SFXTravel),
      SFXImpact(other.SFXImpact),
      RandomPitchRange(other.RandomPitchRange),
      chainTuning_(other.chainTuning_) {}

const ChainTuning& Bullet::Chain() const {
  // One shared set of defaults serves all bullets that were given no tuning.
  static const ChainTuning defaults;
  return chainTuning_ ? *chainTuning_ : defaults;
}

void Bullet::Init() {
  for (BulletData& d : BulletInternalData) {
    d.Init();
  }
  // The chain line is taken from the last visual entry; UpdateChainFade fades that same entry, so
  // the two have to agree.
  theBulletChainData.lineRend = BulletInternalData.empty() ? nullptr : BulletInternalData.back().LineRend;
  state = State::Free;
}

bool Bullet::IsChainRecord(const GDTowerItem& wd) {
  return wd.SpecialType >= 300 && wd.SpecialType <= 398;
}

BulletData* Bullet::CurrentVisual() {
  // An id outside the list gives null, which callers have to check before using the visual.
  const int idx = weaponData.BulletVisualId;
  if (idx < 0 || idx >= static_cast<int>(BulletInternalData.size())) {
    return nullptr;
  }
  return &BulletInternalData[static_cast<size_t>(idx)];
}

float Bullet::RandomPitch() const {
  return engine::Random::Range(1.0f - RandomPitchRange, 1.0f + RandomPitchRange);
}

void Bullet::SetBulletVisual(int idx, int level) {
  // Visits every entry, so the visual of an earlier shot is switched off; an index outside the
  // list leaves them all disabled.
  for (int i = 0; i < static_cast<int>(BulletInternalData.size()); ++i) {
    if (i == idx) {
      BulletInternalData[static_cast<size_t>(i)].SetLevel(level);
    } else {
      BulletInternalData[static_cast<size_t>(i)].Disable();
    }
  }
  shownVisual_ = idx;
}

void Bullet::SetVisualDisplayOnly(const GDTowerItem& wd) {
  // Stored first because SetTrailTime finds the visual through weaponData.
  weaponData = wd;
  SetBulletVisual(wd.BulletVisualId, wd.Level - 1);
  SetTrailTime(0.4f);
}

void Bullet::SetTrailTime(float t) {
  if (BulletData* d = CurrentVisual(); d && d->TrailRend) {
    d->TrailRend->time = t;
  }
}

void Bullet::FireAt(const engine::Vector3& barrelP, const engine::Vector3& barrelU, CombatCreature* tgt,
                    float spd, const GDTowerItem& wd, bool isPowerUp, bool isBoost) {
  theTarget = tgt;
  // The record and target have to be in place before the set-up calls below, which read the target
  // and look up the visual.
  weaponData = wd;
  theBarrelPos = barrelP;
  theTowerUp = barrelU;
  hasPowerUp = isPowerUp;
  hasManaBoost = isBoost;
  lastImpactClip_ = -1;
  SetBulletVisual(wd.BulletVisualId, wd.Level - 1);
  isChainBullet = IsChainRecord(wd);
  if (isChainBullet) {
    // The last two digits give the chain length, first target included: 304 allows four creatures,
    // if MAX_CHAIN_SLOT is not lower.
    SetupChain(std::min(wd.SpecialType % 100, MAX_CHAIN_SLOT), wd.SpecialValue);
  } else {
    SetupNormal(spd);
  }
  state = State::Travelling;
  gameObject().SetActive(true);
  if (BulletData* d = CurrentVisual(); d && SFXTravel && SFXTravel->isActiveAndEnabled()) {
    const int lvl = wd.Level - 1;
    if (lvl >= 0 && lvl < static_cast<int>(d->SFXTravel.size()) && d->SFXTravel[static_cast<size_t>(lvl)]) {
      SFXTravel->SetClip(d->SFXTravel[static_cast<size_t>(lvl)]);
      SFXTravel->loop = false;
      SFXTravel->Play();
      SFXTravel->SetPitch(RandomPitch());
    }
  }
}

void Bullet::SetupNormal(float spd) {
  b_speed = spd;
  // Distance is measured once, at firing, and fixes both flight time and arc height. A target 6
  // units away at speed 3 is reached in 2 seconds, even if it moves meanwhile.
  b_distance = theTarget ? engine::Vec3::Distance(theBarrelPos, theTarget->GetPosition()) : 0.0f;
  theBarrelUp = theTowerUp * UpVectorInfluence * b_distance;
  theTimer = 0;
  // A speed of zero would never arrive: land at once instead.
  b_timeToTarget = b_speed > 0 ? b_distance / b_speed : 0.0f;
  transform().SetPosition(theBarrelPos);
}

void Bullet::SetupChain(int chainCount, float chainRange) {
  theBarrelUp = theTowerUp;
  theTimer = 0;
  c_damageDelay = 0;
  c_damagedCreatureIdx = 0;
  theBulletChainData.SetFirstCreature(theTarget, chainCount, chainRange);
  transform().SetPosition(theBarrelPos);
}

void Bullet::FixedUpdate() {
  Step(engine::Time::fixedDeltaTime());
}

// Advances the state machine by dt seconds. Time is added before the state is examined, and a zero
// step or a Free bullet changes nothing.
void Bullet::Step(float dt) {
  if (dt <= 0 || state == State::Free) {
    return;
  }
  theTimer += dt;
  if (isChainBullet) {
    switch (state) {
      case State::Travelling:
        // Travelling takes a single step for a chain: the creatures are chosen and the line is
        // built here, and neither is recomputed as the creatures move.
        theBulletChainData.SetNextCreatureInChain(Level());
        theBulletChainData.PrepareLineRenderer(theBarrelPos, theBarrelUp);
        theTimer = 0;
        state = State::Impact;
        c_damageDelay = 0;
        break;
      case State::Impact:
        StepChainDamage(dt);
        UpdateChainFade();
        break;
      case State::PreCleanup:
        UpdateChainFade();
        // The timer is not reset on entering this state, so the duration counts from the drawing
        // of the line and includes the time spent dealing damage.
        if (theTimer >= Chain().duration && !ImpactSoundPlaying()) {
          Cleanup();
        }
        break;
      case State::Free:
        break;
    }
    return;
  }
  switch (state) {
    case State::Travelling:
      // Testing arrival first also protects the division below: that branch is reached only when
      // b_timeToTarget is above zero.
      if (theTimer >= b_timeToTarget) {
        ImpactNormal();
        theTimer = 0;
        state = State::Impact;
      } else if (theTarget && theTarget->IsShown()) {
        const float c = std::clamp(theTimer / b_timeToTarget, 0.0f, 1.0f);
        // Aims at the target's present position, so the shot homes in. The sine lifts it by
        // nothing at either end and by the full theBarrelUp halfway. If the target is hidden the
        // bullet stops moving, but its timer still runs to impact.
        transform().SetPosition(engine::Vec3::LerpUnclamped(theBarrelPos, theTarget->GetPosition(), c) +
                                theBarrelUp * std::sin(c * engine::Mathf::PI));
      }
      break;
    case State::Impact:
      // Waits for the impact sound as well, since Cleanup deactivates the object that holds this
      // bullet.
      if (theTimer > TimeInImpact && !ImpactSoundPlaying()) {
        theTimer = 0;
        state = State::PreCleanup;
      }
      break;
    case State::PreCleanup:
      if (theTimer > TimeInPreCleanup) {
        Cleanup();
      }
      break;
    case State::Free:
      break;
  }
}

void Bullet::StepChainDamage(float dt) {
  // The setting acts as a rate, in creatures per second: at 10, the first is hit after a tenth of
  // a second and the others follow a tenth apart.
  c_damageDelay += Chain().damageDelay * dt;
  const int count = static_cast<int>(theBulletChainData.HitCreatureList.size());
  // A long step can pass several whole numbers, and the loop then hits all those creatures at
  // once; the cap at count keeps the index inside the list.
  const int k = std::min(static_cast<int>(std::floor(c_damageDelay)), count);
  CombatLevel& level = Level();
  const int lvl = std::clamp(weaponData.Level, 0, static_cast<int>(ShockByLevel.size()) - 1);
  for (; c_damagedCreatureIdx < k; ++c_damagedCreatureIdx) {
    CombatCreature* c = theBulletChainData.HitCreatureList[static_cast<size_t>(c_damagedCreatureIdx)];
    // A creature no longer shown is skipped, but the index still moves on, so the chain can
    // finish.
    if (!c || !c->IsShown()) {
      continue;
    }
    level.SpawnImpactForward(weaponData.BulletVisualId, c->GetPosition(), c->Normal());
    c->TakeDamage(weaponData, hasPowerUp, hasManaBoost, false);
    c->ApplyEffect_Shock(ShockByLevel[static_cast<size_t>(lvl)]);
  }
  // An empty chain passes this test on its first step and goes straight to fading out.
  if (c_damagedCreatureIdx >= count) {
    state = State::PreCleanup;
  }
}

void Bullet::UpdateChainFade() {
  const std::optional<GDAnimCurve>& fade = Chain().fade;
  if (!fade || BulletInternalData.empty()) {
    return;
  }
  // Evaluated at the time since the line was drawn, in both Impact and PreCleanup, so the fade
  // runs on without a jump.
  BulletInternalData.back().SetLineRendererWidthAndFade(fade->Evaluate(theTimer));
}

bool Bullet::ImpactSoundPlaying() const {
  return SFXImpact && SFXImpact->isPlaying();
}

void Bullet::PlayImpactClip(int idx) {
  lastImpactClip_ = idx;
  BulletData* d = CurrentVisual();
  if (!d || !SFXImpact || !SFXImpact->isActiveAndEnabled()) {
    return;
  }
  if (idx < 0 || idx >= static_cast<int>(d->SFXImpact.size()) || !d->SFXImpact[static_cast<size_t>(idx)]) {
    return;
  }
  SFXImpact->SetClip(d->SFXImpact[static_cast<size_t>(idx)]);
  SFXImpact->loop = false;
  SFXImpact->Play();
  SFXImpact->SetPitch(RandomPitch());
}

void Bullet::ImpactNormal() {
  if (state == State::Free) {
    return;
  }
  theTimer = 0;
  if (weaponData.Splash != 0) {
    ImpactSplash();
  } else {
    ImpactDirect();
  }
}

void Bullet::ImpactDirect() {
  const engine::Vector3 pos = transform().position();
  // The effect is spawned before the target is checked, so a shot whose target has gone still
  // shows an impact but deals no damage and plays no clip.
  Level().SpawnImpactForward(weaponData.BulletVisualId, pos, transform().up());
  if (!theTarget || !theTarget->IsShown()) {
    return;
  }
  theTarget->TakeDamage(weaponData, hasPowerUp, hasManaBoost, true);
  if (BulletData* d = CurrentVisual()) {
    d->Disable();
  }
  const GDCreatureItem* data = theTarget->GetCreatureData();
  // A multiplier of exactly 0.8 counts as ineffective, and a creature without data counts as
  // effective.
  const bool effective = !data || data->DirectHitMultiplier > 0.8f;
  PlayImpactClip(
      static_cast<int>(effective ? ImpactEffectiveness::Effective : ImpactEffectiveness::Ineffective));
}

void Bullet::ImpactSplash() {
  const engine::Vector3 pos = transform().position();
  const float radius = weaponData.Splash;
  CombatLevel& level = Level();
  const engine::Vector3 normal = theTarget && theTarget->IsShown() ? theTarget->Normal() : transform().up();
  level.SpawnImpactUp(weaponData.BulletVisualId, pos, normal);
  // One pointer captured: the callback fits inside std::function and allocates nothing.
  struct Splash {
    Bullet* bullet;
    engine::Vector3 pos;
    float r2;
  } const splash{this, pos, radius * radius};
  // The callback holds a pointer to a local, so it may only be called before CreaturesWithinRange
  // returns.
  level.CreaturesWithinRange(pos, radius, [s = &splash](CombatCreature& c) {
    const engine::Vector3 delta = c.GetPosition() - s->pos;
    const float d2 = engine::Vec3::SqrMagnitude(delta);
    // Damage falls with the square of the distance, never below a tenth. With radius 2, a creature
    // 1 unit away takes 1 - 1/4 = 0.75 of it.
    const float scale = std::clamp(s->r2 > 0 ? 1.0f - d2 / s->r2 : 1.0f, 0.1f, 1.0f);
    // A creature exactly at the centre gets a zero direction, which avoids dividing by zero.
    const engine::Vector3 dir = d2 > 0 ? delta / std::sqrt(d2) : engine::Vector3(0, 0, 0);
    const Bullet& b = *s->bullet;
    c.TakeSplashDamage(b.weaponData, scale, b.hasPowerUp, b.hasManaBoost, dir, true);
  });
  if (BulletData* d = CurrentVisual()) {
    d->Disable();
  }
  PlayImpactClip(0);
}

void Bullet::Cleanup() {
  if (state == State::Free) {
    return;
  }
  gameObject().SetActive(false);
  state = State::Free;
  theTarget = nullptr;
  theBulletChainData.HitCreatureList.clear();
  // Comes last, so the level receives a bullet that is already inactive, Free and without creature
  // pointers. The check at the top keeps a second call from returning it twice.
  Level().ReturnBullet(this);
}

}  // namespace ug
