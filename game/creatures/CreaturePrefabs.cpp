// Builders of the creature objects the pools make at level load, one per creature
// template key of the prefab catalogue, and of the creature props.
//
// A creature object:
//   <key>            tag "Enemy", layer Creature; CreatureBase (or CreatureETaro),
//                    sphere collider, kinematic rigid body, fall-cry sound source,
//                    Animator with the creature controller, CreatureAnim
//     Model          what the shock wobble scales
//       Scaler       what the look variant scales; carries the model's renderer
//     HealthBar      billboard bar (hidden until the first hit)
//     SplashBlob     (the boss only) blobs thrown off when hit
// Built inactive: a wave shows it with Go.
#include "game/creatures/CreaturePrefabs.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/audio/AudioKeys.h"
#include "game/audio/GameAudio.h"
#include "game/creatures/CreatureAnim.h"
#include "game/creatures/CreatureBase.h"
#include "game/creatures/CreatureETaro.h"
#include "game/fx/GroveArt.h"
#include "game/fx/LevelArt.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEPrefabs.h"

namespace ug {

namespace {

// Walk cycle on the base layer; the flinches on the "Hit" layer, whose weight the
// animation driver raises during a hit.
constexpr const char* ControllerJson = R"({
  "parameters": [ {"name": "WalkSpeed", "type": "float", "default": 1},
                  {"name": "HitSpeed", "type": "float", "default": 1},
                  {"name": "HitLightRatio", "type": "float", "default": 0},
                  {"name": "HitHeavyRatio", "type": "float", "default": 0} ],
  "layers": [
    { "name": "Base", "defaultState": "Walk",
      "states": [ {"name": "Walk", "length": 1, "loop": true, "speedParameter": "WalkSpeed"} ] },
    { "name": "Hit", "weight": 0, "defaultState": "Idle",
      "states": [ {"name": "Idle", "length": 1, "loop": true},
                  {"name": "HitLight", "length": 1, "speedParameter": "HitSpeed"},
                  {"name": "HitHeavy", "length": 1, "speedParameter": "HitSpeed"} ],
      "transitions": [
        {"from": "Idle", "to": "HitLight", "conditions": [{"parameter": "HitLightRatio", "mode": "Greater", "threshold": 0}]},
        {"from": "Idle", "to": "HitHeavy", "conditions": [{"parameter": "HitHeavyRatio", "mode": "Greater", "threshold": 0}]},
        {"from": "HitLight", "to": "Idle", "hasExitTime": true, "exitTime": 1},
        {"from": "HitHeavy", "to": "Idle", "hasExitTime": true, "exitTime": 1} ] } ] })";

std::shared_ptr<const engine::AnimatorController> Controller() {
  static std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = engine::AnimatorController::FromJson(ControllerJson, CreatureAnimatorControllerName);
    engine::AnimatorController::Register(CreatureAnimatorControllerName, c);
    return c;
  }();
  return controller;
}

struct CreatureShape {
  const char* key;
  float radius;  // collider radius, model units
};

constexpr std::array<CreatureShape, 10> Shapes{{
    {"CreatureBeetle", 0.30f},
    {"CreatureAnt", 0.28f},
    {"CreatureSnail", 0.30f},
    {"CreatureCaterpillar", 0.28f},
    {"CreatureFrog", 0.30f},
    {"CreaturePillbug", 0.30f},
    {"CreatureWasp", 0.28f},
    {"CreatureMoth", 0.28f},
    {"CreatureStagBeetle", 0.38f},
    {"CreatureETaro", 0.60f},
}};

// Look variants 1..3: a little larger each.
constexpr std::array<float, 3> VariantScales{1.08f, 1.16f, 1.24f};

const std::array<const char*, 5> ElementNames{"None", "Earth", "Fire", "Water", "Special"};

// The bar faces the camera wherever the creature turns and floats just over the body
// on screen, whichever way the bark under it faces: its object sits at the body's
// middle and the quad is raised along the camera's up. Its size is the mesh's times
// the material's "_BillboardSize" (1.5 at rest, up to 2 when hit). Both follow the
// size models are drawn at.
std::shared_ptr<engine::Mesh> BarMesh(const CreatureShape& shape) {
  const float scale = LevelArt::ModelScale();
  const float k = std::clamp(scale * 2.4f, 0.4f, 1.0f);
  const float lift = shape.radius * scale * 2.2f / CreatureBase::HPSize_Min;
  engine::Mesh quad = engine::ProceduralMesh::Quad(0.22f * k, 0.045f * k);
  for (engine::Vector3& p : quad.positions) {
    p.y += lift;
  }
  quad.MarkChanged();
  return std::make_shared<engine::Mesh>(std::move(quad));
}

std::shared_ptr<engine::Material> BarMaterial() {
  auto m = std::make_shared<engine::Material>(engine::ShaderKind::HealthBar);
  m->name = "HealthBar";
  m->blend = engine::BlendMode::Alpha;
  m->renderQueue = 3000;
  m->SetFloat("_HealthRatio", 1.0f);
  m->SetFloat("_isSlowed", 0.0f);
  m->SetFloat("_isPoisoned", 0.0f);
  m->SetFloat("_BillboardSize", CreatureBase::HPSize_Min);
  return m;
}

}  // namespace

engine::GameObject* BuildCreature(const std::string& key, engine::GameObject* parent, GameAudio* clips) {
  const CreatureShape* shape = nullptr;
  for (const CreatureShape& s : Shapes) {
    if (key == s.key) {
      shape = &s;
    }
  }
  if (!shape) {
    return nullptr;
  }
  const bool boss = key == "CreatureETaro";

  engine::GameObject* go = engine::GameObject::Create(key, parent ? &parent->transform() : nullptr);
  go->SetTag("Enemy");
  go->SetLayer(CreatureLayer::Creature);

  auto* collider = go->AddComponent<engine::SphereCollider>();
  collider->SetRadius(shape->radius);
  collider->SetCenter(engine::Vector3(0.0f, shape->radius, 0.0f));
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  auto* audio = go->AddComponent<engine::AudioSource>();
  if (clips) {
    audio->SetClip(clips->Clip(AudioKeys::CreatureFall));
    // Its sounds (and the boss's growls) read now, at the pool's set-up, not at their first play.
    for (const char* sound : {AudioKeys::CreatureStep, AudioKeys::CreatureHit, AudioKeys::CreatureGoal}) {
      clips->Clip(sound);
    }
    for (int stage = 1; boss && stage <= AudioKeys::BossStageCount; ++stage) {
      clips->Clip(AudioKeys::BossStage(stage));
    }
  }
  auto* animator = go->AddComponent<engine::Animator>();
  animator->SetController(Controller());
  auto* anim = go->AddComponent<CreatureAnim>();
  anim->theAnimator = animator;
  anim->hitLayerIdx = animator->GetLayerIndex(CreatureAnim::HitLayerName);

  engine::GameObject* model = engine::GameObject::Create("Model", &go->transform());
  engine::GameObject* scaler = engine::GameObject::Create("Scaler", &model->transform());

  engine::GameObject* bar = engine::GameObject::Create("HealthBar", &go->transform());
  bar->transform().SetLocalPosition(engine::Vector3(0.0f, shape->radius * LevelArt::ModelScale(), 0.0f));
  auto* barRenderer = bar->AddComponent<engine::MeshRenderer>();
  barRenderer->mesh = BarMesh(*shape);
  barRenderer->SetSharedMaterial(BarMaterial());
  barRenderer->SetEnabled(false);

  CreatureBase* cb = nullptr;
  if (boss) {
    auto* etaro = go->AddComponent<CreatureETaro>();
    engine::GameObject* blobs = engine::GameObject::Create("SplashBlob", &go->transform());
    blobs->transform().SetLocalPosition(engine::Vector3(0.0f, shape->radius, 0.0f));
    auto* ps = blobs->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->emissionEnabled = false;
    ps->rateOverTime = 0.0f;
    ps->shapeAngle = 60.0f;
    ps->startSpeed = 1.5f;
    ps->gravityModifier = 1.0f;
    ps->startLifetime = 0.8f;
    ps->maxParticles = 64;
    // Gobs of the boss's ember-red goo.
    auto goo = std::make_shared<engine::Material>(engine::ShaderKind::Particle);
    goo->blend = engine::BlendMode::Alpha;
    goo->depthWrite = false;
    goo->renderQueue = 3000;
    goo->setColor({0.95f, 0.35f, 0.15f, 1.0f});
    ps->SetSharedMaterial(std::move(goo));
    etaro->SplashBlob = ps;
    cb = etaro;
  } else {
    cb = go->AddComponent<CreatureBase>();
  }
  cb->theCollider = collider;
  cb->theRigidBody = body;
  cb->audioSource = audio;
  cb->clipLibrary = clips;
  cb->theCreatureAnim = anim;
  cb->healthBarRender = barRenderer;
  // The bar's own material instance is made now, at load, not on the first life's reset.
  barRenderer->material();
  cb->healthBarObject = bar;
  cb->ShockScaleTarget = model;
  cb->CreatureVariant.ObjectScaler = scaler;
  for (float s : VariantScales) {
    cb->CreatureVariant.VariantList.push_back({nullptr, engine::Vector3(s, s, s)});
  }

  // The model coloured for each element is built now, at load, so that dressing a
  // creature for its record during play only swaps a cached mesh.
  for (size_t e = 1; e < ElementNames.size(); ++e) {
    LevelArt::Attach(*scaler, key, ElementNames[e]);
  }
  if (engine::MeshRenderer* r = LevelArt::Attach(*scaler, key, ElementNames[0])) {
    cb->CreatureVariant.RendererList.push_back(r);
    cb->CreatureVariant.ElementLook = [scaler, modelKey = key](int32_t element) {
      const size_t i = element >= 0 && static_cast<size_t>(element) < ElementNames.size()
                           ? static_cast<size_t>(element)
                           : 0;
      LevelArt::Attach(*scaler, modelKey, ElementNames[i]);
    };
  }

  go->SetActive(false);
  return go;
}

engine::GameObject* BuildCreatureProp(const std::string& key, engine::GameObject* parent) {
  std::shared_ptr<engine::Mesh> mesh;
  engine::Color color(0.6f, 0.5f, 0.35f, 1.0f);
  if (key == "PropShell") {
    mesh = std::make_shared<engine::Mesh>(engine::ProceduralMesh::Sphere(0.2f, 16, 8));
    color = engine::Color(0.72f, 0.55f, 0.35f, 1.0f);
  } else if (key == "PropWing") {
    mesh = std::make_shared<engine::Mesh>(engine::ProceduralMesh::Box(engine::Vector3(0.35f, 0.01f, 0.18f)));
    color = engine::Color(0.85f, 0.9f, 0.95f, 0.6f);
  } else if (key == "PropHorn") {
    mesh = std::make_shared<engine::Mesh>(engine::ProceduralMesh::Cone(0.06f, 0.3f, 12));
    color = engine::Color(0.25f, 0.15f, 0.1f, 1.0f);
  } else {
    return nullptr;
  }
  engine::GameObject* go = engine::GameObject::Create(key, parent ? &parent->transform() : nullptr);
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  auto m = LevelArt::Current() ? std::make_shared<engine::Material>(*GroveArt::ModelMaterial())
                               : std::make_shared<engine::Material>(engine::ShaderKind::Lit);
  m->setColor(color);
  r->SetSharedMaterial(std::move(m));
  go->SetActive(false);
  return go;
}

void RegisterCreaturePrefabs(LEPrefabs& prefabs, LEEngineHost& host) {
  Controller();
  for (const CreatureShape& s : Shapes) {
    const std::string key = s.key;
    prefabs.Register(key, [key, &host](engine::GameObject* parent) {
      return BuildCreature(key, parent, &host.ClipLibrary());
    });
  }
  for (const char* k : {"PropShell", "PropWing", "PropHorn"}) {
    const std::string key = k;
    prefabs.Register(key, [key](engine::GameObject* parent) { return BuildCreatureProp(key, parent); });
  }
}

}  // namespace ug
