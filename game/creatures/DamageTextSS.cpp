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

GDAnimCurve Curve(std::initializer_list<std::pair<float, float>> points) {
  GDAnimCurve c;
  for (const auto& [t, v] : points) {
    c.keys.push_back(GDCurveKey{t, v, 0, 0});
  }
  return c;
}

bool curvesLoaded = false;

// Built-in looks, used until the curve sets are loaded.
const GDAnimCurve DefaultDmgScrPosY = Curve({{0, 0}, {0.3f, 40}, {1, 60}});
const GDAnimCurve DefaultDmgScale = Curve({{0, 0.5f}, {0.15f, 1.3f}, {0.4f, 1}, {1, 0.9f}});
const GDAnimCurve DefaultDmgAlpha = Curve({{0, 1}, {0.6f, 1}, {1, 0}});
const GDAnimCurve DefaultManaScrPosY = Curve({{0, 0}, {1, 50}});
const GDAnimCurve DefaultManaScale = Curve({{0, 0.6f}, {0.2f, 1.1f}, {1, 1}});
const GDAnimCurve DefaultManaAlpha = Curve({{0, 1}, {0.7f, 1}, {1, 0}});
constexpr float DefaultDuration = 0.75f, DefaultRandomXYRng = 0.05f, DefaultRandomXYScale = 1.5f;

}  // namespace

GDAnimCurve DamageTextSS::GV_DMG_ScrPosY = DefaultDmgScrPosY;
GDAnimCurve DamageTextSS::GV_DMG_Scale = DefaultDmgScale;
GDAnimCurve DamageTextSS::GV_DMG_Alpha = DefaultDmgAlpha;
GDAnimCurve DamageTextSS::GV_Mana_ScrPosY = DefaultManaScrPosY;
GDAnimCurve DamageTextSS::GV_Mana_Scale = DefaultManaScale;
GDAnimCurve DamageTextSS::GV_Mana_Alpha = DefaultManaAlpha;
float DamageTextSS::GV_DMG_Duration = DefaultDuration;
float DamageTextSS::GV_DMG_RandomXYRng = DefaultRandomXYRng;
float DamageTextSS::GV_DMG_RandomXYScale = DefaultRandomXYScale;

void DamageTextSS::ResetCurves() {
  GV_DMG_ScrPosY = DefaultDmgScrPosY;
  GV_DMG_Scale = DefaultDmgScale;
  GV_DMG_Alpha = DefaultDmgAlpha;
  GV_Mana_ScrPosY = DefaultManaScrPosY;
  GV_Mana_Scale = DefaultManaScale;
  GV_Mana_Alpha = DefaultManaAlpha;
  GV_DMG_Duration = DefaultDuration;
  GV_DMG_RandomXYRng = DefaultRandomXYRng;
  GV_DMG_RandomXYScale = DefaultRandomXYScale;
}

void DamageTextSS::LoadCurves(const GDAssetAnimCurveData& curves) {
  curvesLoaded = true;
  if (const AssetData_AnimCurveSet* set = curves.GetAsset("DamageText")) {
    if (const GDAnimCurve* c = set->GetCurve(0)) {
      GV_DMG_ScrPosY = *c;
    }
    if (const GDAnimCurve* c = set->GetCurve(1)) {
      GV_DMG_Scale = *c;
    }
    if (const GDAnimCurve* c = set->GetCurve(2)) {
      GV_DMG_Alpha = *c;
    }
    GV_DMG_Duration = set->GetFloat(0, GV_DMG_Duration);
    GV_DMG_RandomXYRng = set->GetFloat(1, GV_DMG_RandomXYRng);
    GV_DMG_RandomXYScale = set->GetFloat(2, GV_DMG_RandomXYScale);
  }
  if (const AssetData_AnimCurveSet* set = curves.GetAsset("ManaText")) {
    if (const GDAnimCurve* c = set->GetCurve(0)) {
      GV_Mana_ScrPosY = *c;
    }
    if (const GDAnimCurve* c = set->GetCurve(1)) {
      GV_Mana_Scale = *c;
    }
    if (const GDAnimCurve* c = set->GetCurve(2)) {
      GV_Mana_Alpha = *c;
    }
  }
}

void DamageTextSS::Init(engine::GameObject* cam) {
  if (!curvesLoaded) {
    if (const GDAssetAnimCurveData* curves = LEEngineHost::Above(*this).GetAnimCurveCatalogue()) {
      LoadCurves(*curves);
    }
  }
  scale = 0;
  position = engine::Vector3(0, 0, 0);
  theCamera = cam;
  Apply();
}

void DamageTextSS::Set(const engine::Vector3& pos, const engine::Vector3& norm, float dmg,
                       const engine::Color& c, bool isDmgTxt) {
  timer = 0;
  damage = static_cast<int>(std::floor(dmg));
  text = std::to_string(damage);
  isDamageText = isDmgTxt;
  position = pos + 0.15f * norm;
  const GDAnimCurve& scaleCurve = isDamageText ? GV_DMG_Scale : GV_Mana_Scale;
  const GDAnimCurve& riseCurve = isDamageText ? GV_DMG_ScrPosY : GV_Mana_ScrPosY;
  const GDAnimCurve& alphaCurve = isDamageText ? GV_DMG_Alpha : GV_Mana_Alpha;
  scale = scaleCurve.Evaluate(0);
  screenOffsetY = riseCurve.Evaluate(0);
  color = c;
  color.a = alphaCurve.Evaluate(0);
  const float jitter = GV_DMG_RandomXYRng * GV_DMG_RandomXYScale;
  position.x += engine::Random::Range(-jitter, jitter);
  position.y += engine::Random::Range(-jitter, jitter);
  gameObject().SetActive(true);
  Apply();
}

void DamageTextSS::Update() {
  Step(engine::Time::unscaledDeltaTime());
}

void DamageTextSS::Step(float unscaledDt) {
  if (unscaledDt <= 0) {
    return;
  }
  timer += unscaledDt;
  if (timer > GV_DMG_Duration) {
    gameObject().SetActive(false);
    if (pool) {
      pool->ReturnDamageTextSS(this);
    }
    return;
  }
  scale = (isDamageText ? GV_DMG_Scale : GV_Mana_Scale).Evaluate(timer);
  screenOffsetY = (isDamageText ? GV_DMG_ScrPosY : GV_Mana_ScrPosY).Evaluate(timer);
  color.a = (isDamageText ? GV_DMG_Alpha : GV_Mana_Alpha).Evaluate(timer);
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
