// Builders of the level's towers and bullets, by prefab catalogue key.
#include "game/combat/CombatPrefabs.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/combat/BoostTextSS.h"
#include "game/combat/Bullet.h"
#include "game/audio/AudioKeys.h"
#include "game/audio/GameAudio.h"
#include "game/combat/TowerCannon.h"
#include "game/combat/TowerChain.h"
#include "game/combat/TowerContainer.h"
#include "game/combat/TowerPeashooter.h"
#include "game/combat/TowerPoison.h"
#include "game/combat/TowerSlow.h"
#include "game/fx/GroveArt.h"
#include "game/fx/LevelArt.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEPrefabs.h"

namespace ug {

namespace {

engine::GameObject* Child(engine::GameObject& parent, const std::string& name, int layer = -1) {
  engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
  // A negative layer means "same as the parent". Zero cannot serve for that, because it is a real
  // layer, the one bullets use.
  go->SetLayer(layer >= 0 ? layer : parent.layer());
  return go;
}

// A glowing strip (trail, lightning) or spark material in a palette colour.
std::shared_ptr<engine::Material> Glow(const std::string& palette, engine::ShaderKind kind) {
  // With level art loaded, every kind except Particle gets the strip material. Without it, a bare
  // material of the requested kind is made that carries the palette only as its name.
  if (const GroveArt* art = LevelArt::Current()) {
    return kind == engine::ShaderKind::Particle ? art->ParticleMaterial(palette) : art->StripMaterial(palette);
  }
  auto m = std::make_shared<engine::Material>(kind);
  m->name = palette;
  return m;
}

engine::ParticleSystem* Particles(engine::GameObject& parent, const std::string& name, float rate,
                                  bool loop) {
  engine::GameObject* go = Child(parent, name);
  auto* p = go->AddComponent<engine::ParticleSystem>();
  // Effects stay silent unless the caller turns this back on, as the chain tower does for its idle
  // charge.
  p->playOnAwake = false;
  p->loop = loop;
  p->rateOverTime = rate;
  p->startLifetime = 0.6f;
  p->startSpeed = 0.3f;
  p->startSize = 0.04f;
  // The build effects emit 30 per second and live 0.6 seconds, so about 18 are alive at once, well
  // under this cap.
  p->maxParticles = 48;
  p->shapeAngle = 60.0f;
  p->SetSharedMaterial(Glow("glow", engine::ShaderKind::Particle));
  return p;
}

// The parts every tower shares; the tower component itself is added last by the
// caller, so that its set-up finds them all.
engine::GameObject* TowerFrame(engine::GameObject* parent, TowerKind kind, bool decimalBoost, GameAudio& clips) {
  const std::string kindName = TowerKindName(kind);
  engine::GameObject* root =
      engine::GameObject::Create("Tower" + kindName, parent ? &parent->transform() : nullptr);
  root->SetTag("Tower");
  root->SetLayer(TowerRangeLayer);
  // The kinematic body lets the range trigger meet creatures that carry none.
  auto* body = root->AddComponent<engine::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  // The range trigger sits on a child scaled by two: the tower sets its radius to half
  // the record's Range, so it reaches Range in the world, the distance the cannon and
  // the peashooter check their target against.
  engine::GameObject* rangeObject = Child(*root, "Range");
  rangeObject->transform().SetLocalScale(engine::Vector3(RangeObjectScale));
  auto* range = rangeObject->AddComponent<engine::SphereCollider>();
  range->isTrigger = true;
  // The trigger detects nothing until the tower gives it a radius and enables it. For a Range of 3
  // the radius is 1.5, which the object's scale of 2 brings back to 3.
  range->SetRadius(0);
  range->SetEnabled(false);
  root->AddComponent<engine::AudioSource>();
  // Read now so that no clip is loaded during play.
  for (const char* key : {AudioKeys::TowerBuild, AudioKeys::TowerUpgrade, AudioKeys::TowerSell, AudioKeys::TowerBoost})
    clips.Clip(key);
  // Registration has to come before the lookup by name in the next statement. It runs again for
  // each tower built.
  TowerBase::RegisterAnimatorController();
  root->AddComponent<engine::Animator>()->SetController(
      engine::AnimatorController::Find(TowerBase::AnimatorControllerName));

  // Builders further down find this child by the name "Container", so renaming it breaks the
  // cannon and chain towers. Its body and collider are for the fall of a sold tower and start
  // inert: kinematic, without gravity or collision detection, and with the collider disabled.
  engine::GameObject* container = Child(*root, "Container", TowerCollisionLayer);
  auto* fallBody = container->AddComponent<engine::Rigidbody>();
  fallBody->isKinematic = true;
  fallBody->useGravity = false;
  fallBody->detectCollisions = false;
  auto* fallCollider = container->AddComponent<engine::CapsuleCollider>();
  fallCollider->SetRadius(0.08f);
  fallCollider->SetHeight(0.25f);
  fallCollider->SetCenter(engine::Vector3(0, 0.12f, 0));
  fallCollider->SetEnabled(false);

  engine::GameObject* mesh = Child(*container, "Mesh");
  // Warm the art cache for every level so upgrades build no mesh during play.
  for (int lvl = 5; lvl >= 1; --lvl) {
    // Counting down makes level 1 the last look attached, which is the one a new tower starts
    // with.
    LevelArt::AttachTower(*mesh, kindName, lvl);
  }
  auto* tc = container->AddComponent<TowerContainer>();
  // The renderer is fetched after the loop above has attached the art to the mesh object.
  tc->TheMeshRenderer1 = mesh->GetComponent<engine::MeshRenderer>();
  for (int i = 0; i < 5; ++i) {
    tc->BuildParticles.push_back(Particles(*container, "BuildFX" + std::to_string(i), 30, false));
  }
  // Called once the renderer and the particle list are filled in, so keep it after both.
  tc->TakeMaterials();

  engine::GameObject* boost = Child(*root, "BoostText");
  boost->transform().SetLocalPosition(engine::Vector3(0, 0.35f, 0));
  // Only the area towers, slow and poison, ask for a decimal place in their boost text.
  boost->AddComponent<BoostTextSS>()->DecimalPoint = decimalBoost ? 1 : 0;
  boost->SetActive(false);
  return root;
}

// The tower component, playing its sounds from `clips`.
template <class T, class... Args>
T* AddTower(engine::GameObject& root, GameAudio& clips, Args&&... args) {
  T* tower = root.AddComponent<T>(std::forward<Args>(args)...);
  // The library is assigned after AddComponent returns, so code that runs while the component is
  // being added cannot use it yet.
  tower->clipLibrary = &clips;
  return tower;
}

engine::GameObject* BuildPeashooter(const LEPrefabs& prefabs, engine::GameObject* parent, GameAudio& clips) {
  engine::GameObject* root = TowerFrame(parent, TowerKind::Peashooter, false, clips);
  engine::GameObject* rotator = Child(*root, "Rotator");
  rotator->transform().SetLocalPosition(engine::Vector3(0, 0.28f, 0));
  // The rotator hangs on the root, not on the container, so it does not move with the container.
  // The registry is handed to the tower's constructor.
  AddTower<TowerPeashooter>(*root, clips, &prefabs)->RotatorGO = rotator;
  return root;
}

engine::GameObject* BuildCannon(engine::GameObject* parent, GameAudio& clips) {
  engine::GameObject* root = TowerFrame(parent, TowerKind::Cannon, false, clips);
  // Placed under the container so that the ball moves along with the tower's body.
  engine::GameObject* ball = Child(root->transform().Find("Container")->gameObject(), "Ball");
  ball->transform().SetLocalPosition(engine::Vector3(0, 0.26f, 0));
  LevelArt::Attach(*ball, "Bullet", "None", "Cannon");
  AddTower<TowerCannon>(*root, clips);
  return root;
}

engine::GameObject* BuildChain(engine::GameObject* parent, GameAudio& clips) {
  engine::GameObject* root = TowerFrame(parent, TowerKind::Chain, false, clips);
  engine::GameObject* container = &root->transform().Find("Container")->gameObject();
  engine::ParticleSystem* idle = Particles(*container, "IdleCharge", 8, true);
  idle->transform().SetLocalPosition(engine::Vector3(0, 0.3f, 0));
  // Overrides the default set by Particles. At 8 per second and 0.6 seconds of life, about five
  // sparks are alive at a time.
  idle->playOnAwake = true;
  AddTower<TowerChain>(*root, clips)->loopingSound.RandomLoopingAudioClip = clips.Clip(AudioKeys::TowerLoop("Chain"));
  return root;
}

template <class T>
engine::GameObject* BuildArea(engine::GameObject* parent, TowerKind kind, GameAudio& clips) {
  // The name, art and looping clip follow from kind while the behaviour comes from T. Nothing
  // checks that the two agree, so the caller must pass a matching pair.
  engine::GameObject* root = TowerFrame(parent, kind, true, clips);
  AddTower<T>(*root, clips)->loopingSound.RandomLoopingAudioClip = clips.Clip(AudioKeys::TowerLoop(TowerKindName(kind)));
  return root;
}

// Every bullet carries the three looks (pea, cannon ball, lightning) so that any bullet
// of the pool serves any tower.
engine::GameObject* BuildBullet(engine::GameObject* parent, const std::string& name,
                                std::shared_ptr<const ChainTuning> chain, GameAudio& clips) {
  engine::GameObject* root = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
  root->SetLayer(ProjectileLayer);
  auto* bullet = root->AddComponent<Bullet>();
  // The pointer was passed by value, so moving it here leaves the copy held by the registered
  // builder intact for the next bullet.
  bullet->SetChainTuning(std::move(chain));
  bullet->SFXTravel = Child(*root, "SFXTravel")->AddComponent<engine::AudioSource>();
  bullet->SFXImpact = Child(*root, "SFXImpact")->AddComponent<engine::AudioSource>();

  // One entry per tower level, as many as BulletData::LevelCount.
  const std::vector<float> scales{1.0f, 1.1f, 1.2f, 1.3f, 1.45f};
  // 0: pea with a trail.
  {
    BulletData d;
    // Each look's Id equals its position in BulletInternalData, and the Id also selects its sounds
    // below. Keep both in step when adding a look.
    d.Id = 0;
    d.GeomGO = Child(*root, "Pea");
    d.GeomGO->transform().SetLocalScale(engine::Vector3(0.5f));
    LevelArt::Attach(*d.GeomGO, "Bullet", "None", "Peashooter");
    // The trail sits on the pea's own object, so it follows the pea and is switched off together
    // with it.
    d.TrailRend = d.GeomGO->AddComponent<engine::TrailRenderer>();
    d.TrailRend->time = 0.4f;
    d.TrailRend->widthMultiplier = 0.04f;
    // A pale green wake behind the pea.
    auto trail = Glow("glow", engine::ShaderKind::Glow);
    trail->setColor({0.75f, 1.0f, 0.55f, 0.8f});
    d.TrailRend->SetSharedMaterial(std::move(trail));
    d.ScaleOffsets = scales;
    bullet->BulletInternalData.push_back(std::move(d));
  }
  // 1: cannon ball.
  {
    BulletData d;
    d.Id = 1;
    d.GeomGO = Child(*root, "Ball");
    d.GeomGO->transform().SetLocalScale(engine::Vector3(0.8f));
    LevelArt::Attach(*d.GeomGO, "Bullet", "None", "Cannon");
    // This look has neither trail nor line, so both pointers stay null and code that handles looks
    // in general has to allow for that.
    d.ScaleOffsets = scales;
    bullet->BulletInternalData.push_back(std::move(d));
  }
  // 2 (last): the chain's lightning line, laid out in world space.
  {
    // Bullet::Init takes the chain's line from the last look, so a new look must go in before this
    // one or chain shots lose their line.
    BulletData d;
    d.Id = 2;
    d.GeomGO = Child(*root, "Lightning");
    d.LineRend = d.GeomGO->AddComponent<engine::LineRenderer>();
    d.LineRend->widthMultiplier = 0.03f;
    d.LineRend->SetSharedMaterial(Glow("glow", engine::ShaderKind::Glow));
    d.ScaleOffsets = scales;
    bullet->BulletInternalData.push_back(std::move(d));
  }
  // Runs after all the looks are in the vector, so a single pass covers each of them. Clips are
  // fetched while the bullet is being built, not when it is fired.
  for (BulletData& d : bullet->BulletInternalData) {
    for (int level = 1; level <= AudioKeys::BulletLevels; ++level)
      d.SFXTravel.push_back(clips.Clip(AudioKeys::BulletTravel(d.Id, level)));
    // The order follows ImpactEffectiveness: index 0 is the effective hit, index 1 the ineffective
    // one.
    d.SFXImpact = {clips.Clip(AudioKeys::BulletImpact(d.Id, true)), clips.Clip(AudioKeys::BulletImpact(d.Id, false))};
    if (d.GeomGO) {
      // Looks start hidden, so a bullet waiting in the pool shows nothing until one is chosen.
      d.GeomGO->SetActive(false);
    }
  }
  return root;
}

}  // namespace

void RegisterCombatPrefabs(LEPrefabs& prefabs, LEEngineHost& host) { RegisterCombatPrefabs(prefabs, host, ChainTuning{}); }

void RegisterCombatPrefabs(LEPrefabs& prefabs, LEEngineHost& host, const ChainTuning& chain) {
  // The peashooter's display peas come from the same registry, which outlives it.
  prefabs.Register("TowerPeashooter", [&prefabs, &host](engine::GameObject* p) {
    // The clip library is asked for at each build, not at registration. Both references are kept
    // in the stored function, so registry and host must still exist whenever a tower is built.
    return BuildPeashooter(prefabs, p, host.ClipLibrary());
  });
  prefabs.Register("TowerSlow", [&host](engine::GameObject* p) {
    return BuildArea<TowerSlow>(p, TowerKind::Slow, host.ClipLibrary());
  });
  prefabs.Register("TowerCannon", [&host](engine::GameObject* p) { return BuildCannon(p, host.ClipLibrary()); });
  prefabs.Register("TowerPoison", [&host](engine::GameObject* p) {
    return BuildArea<TowerPoison>(p, TowerKind::Poison, host.ClipLibrary());
  });
  prefabs.Register("TowerChain", [&host](engine::GameObject* p) { return BuildChain(p, host.ClipLibrary()); });
  // Copies the caller's tuning once into shared ownership. The caller's object may then go away,
  // and the bullets of all three keys read the same values.
  auto tuning = std::make_shared<const ChainTuning>(chain);
  for (const char* key : {"BulletPeashooter", "BulletCannon", "BulletChain"}) {
    // The three keys build identical bullets that differ only in object name. The key is captured
    // as an owned string, so the stored function does not depend on the loop variable.
    prefabs.Register(key, [name = std::string(key), tuning, &host](engine::GameObject* p) {
      return BuildBullet(p, name, tuning, host.ClipLibrary());
    });
  }
}

}  // namespace ug
