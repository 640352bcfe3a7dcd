/*
 * Plays one pooled floating number from the moment it is set until it hides itself. Init picks the
 * tuning and camera once, Set then fills in a new number and restarts the timer, and Update feeds
 * Step, which reads the curves and hands the text back when its time is up. Set and Step leave
 * their results in the fields, and Apply copies position and scale to the transform; the colour
 * and the screen offset are read through the getters.
 */
#include "game/creatures/DamageTextSS.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/creatures/LEManagerPool.h"

namespace ug {

namespace {

// Builds a curve from (time, value) pairs, given in rising time, with zero for the other two
// numbers of each key.
GDAnimCurve Curve(std::initializer_list<std::pair<float, float>> points) {
  GDAnimCurve c;
  for (const auto& [t, v] : points) {
    c.keys.push_back(GDCurveKey{t, v, 0, 0});
  }
  return c;
}

// Built-in looks, where the catalogue has no curve sets.
const GDAnimCurve DefaultDmgScrPosY = Curve({{0, 0}, {0.3f, 40}, {1, 60}});
const GDAnimCurve DefaultDmgScale = Curve({{0, 0.5f}, {0.15f, 1.3f}, {0.4f, 1}, {1, 0.9f}});
const GDAnimCurve DefaultDmgAlpha = Curve({{0, 1}, {0.6f, 1}, {1, 0}});
const GDAnimCurve DefaultManaScrPosY = Curve({{0, 0}, {1, 50}});
const GDAnimCurve DefaultManaScale = Curve({{0, 0.6f}, {0.2f, 1.1f}, {1, 1}});
const GDAnimCurve DefaultManaAlpha = Curve({{0, 1}, {0.7f, 1}, {1, 0}});
constexpr float DefaultDuration = 0.75f, DefaultRandomXYRng = 0.05f, DefaultRandomXYScale = 1.5f;

}  // namespace

// Starts from the built-in looks and replaces each entry the catalogue has, one by one: a
// "DamageText" set holding just curve 0 changes the rise and keeps the built-in scale and alpha. A
// null catalogue leaves all the defaults.
FloatingTextTuning FloatingTextTuning::From(const GDAssetAnimCurveData* curves) {
  FloatingTextTuning t{&DefaultDmgScrPosY,  &DefaultDmgScale,  &DefaultDmgAlpha,
                       &DefaultManaScrPosY, &DefaultManaScale, &DefaultManaAlpha,
                       DefaultDuration,     DefaultRandomXYRng, DefaultRandomXYScale};
  auto take = [](const AssetData_AnimCurveSet& set, int idx, const GDAnimCurve*& into) {
    if (const GDAnimCurve* c = set.GetCurve(idx)) {
      into = c;
    }
  };
  if (const AssetData_AnimCurveSet* set = curves ? curves->GetAsset("DamageText") : nullptr) {
    take(*set, 0, t.dmgScrPosY);
    take(*set, 1, t.dmgScale);
    take(*set, 2, t.dmgAlpha);
    // The duration and the random offset are read from this set alone, yet they apply to mana
    // texts too.
    t.duration = set->GetFloat(0, t.duration);
    t.randomXYRng = set->GetFloat(1, t.randomXYRng);
    t.randomXYScale = set->GetFloat(2, t.randomXYScale);
  }
  if (const AssetData_AnimCurveSet* set = curves ? curves->GetAsset("ManaText") : nullptr) {
    take(*set, 0, t.manaScrPosY);
    take(*set, 1, t.manaScale);
    take(*set, 2, t.manaAlpha);
  }
  return t;
}

void DamageTextSS::Init(engine::GameObject* cam) {
  tuning_ = FloatingTextTuning::From(LEEngineHost::Above(*this).GetAnimCurveCatalogue());
  scale = 0;
  position = engine::Vector3(0, 0, 0);
  theCamera = cam;
  Apply();
}

void DamageTextSS::Set(const engine::Vector3& pos, const engine::Vector3& norm, float dmg,
                       const engine::Color& c, bool isDmgTxt) {
  timer = 0;
  // Rounds down, so 12.9 shows as 12 and 0.4 as 0.
  damage = static_cast<int>(std::floor(dmg));
  text = std::to_string(damage);
  isDamageText = isDmgTxt;
  // Lifts the text off the surface along the normal.
  position = pos + 0.15f * norm;
  const GDAnimCurve& scaleCurve = *(isDamageText ? tuning_.dmgScale : tuning_.manaScale);
  const GDAnimCurve& riseCurve = *(isDamageText ? tuning_.dmgScrPosY : tuning_.manaScrPosY);
  const GDAnimCurve& alphaCurve = *(isDamageText ? tuning_.dmgAlpha : tuning_.manaAlpha);
  scale = scaleCurve.Evaluate(0);
  screenOffsetY = riseCurve.Evaluate(0);
  color = c;
  color.a = alphaCurve.Evaluate(0);
  // With the built-in values this is 0.05 * 1.5 = 0.075, so x and y each shift by up to 0.075
  // either way and texts at one spot do not fully overlap; z is left alone.
  const float jitter = tuning_.randomXYRng * tuning_.randomXYScale;
  position.x += engine::Random::Range(-jitter, jitter);
  position.y += engine::Random::Range(-jitter, jitter);
  gameObject().SetActive(true);
  Apply();
}

void DamageTextSS::Update() {
  Step(engine::Time::unscaledDeltaTime());
}

void DamageTextSS::Step(float unscaledDt) {
  // A frame without elapsed time changes nothing, not even the transform.
  if (unscaledDt <= 0) {
    return;
  }
  timer += unscaledDt;
  // The timer counts seconds and the curves are read at those seconds, not at a fraction of the
  // duration. A text exactly at its duration still plays this frame.
  if (timer > tuning_.duration) {
    // Hidden before it goes back, because the pool's return moves the pointer between lists and
    // does not touch the object. Without a pool the text just stays hidden.
    gameObject().SetActive(false);
    if (pool) {
      pool->ReturnDamageTextSS(this);
    }
    return;
  }
  scale = (isDamageText ? tuning_.dmgScale : tuning_.manaScale)->Evaluate(timer);
  screenOffsetY = (isDamageText ? tuning_.dmgScrPosY : tuning_.manaScrPosY)->Evaluate(timer);
  color.a = (isDamageText ? tuning_.dmgAlpha : tuning_.manaAlpha)->Evaluate(timer);
  Apply();
}

void DamageTextSS::Apply() {
  engine::Transform& t = transform();
  t.SetPosition(position);
  t.SetLocalScale(engine::Vector3(scale, scale, scale));
  // Faces the camera.
  if (theCamera) {
    t.SetRotation(theCamera->transform().rotation());
  }
}

engine::GameObject* DamageTextSS::Build(engine::GameObject* parent) {
  engine::GameObject* go = engine::GameObject::Create(PrefabKey, parent ? &parent->transform() : nullptr);
  go->AddComponent<DamageTextSS>();
  return go;
}

}  // namespace ug
