/*
 * Assembles the avatar and her lanterns from plain scene objects. BuildAvatar makes the root with
 * its physics parts first, then the tracking node and the range with its ring, and last the
 * controller that is linked to them. Only the avatar's builder is registered by name here;
 * BuildAvatarLantern is there to be called directly.
 */
#include "game/avatar/AvatarPrefabs.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/avatar/AvatarLevelRig.h"
#include "game/avatar/PlayerAvatarController.h"
#include "game/avatar/PlayerAvatarLantern.h"
#include "game/avatar/PlayerAvatarRange.h"
#include "game/fx/GroveArt.h"
#include "game/fx/LevelArt.h"
#include "game/level/LEPrefabs.h"

namespace ug {

namespace {

constexpr int TowerInfluenceLayer = 15;  // LayerIdMask TowerInfluence 32768: the range sphere

std::shared_ptr<engine::Material> RingMaterial() {
  // The level's art supplies the material when there is one. Without it each call makes a new one,
  // see-through and visible from both sides.
  if (const GroveArt* art = LevelArt::Current()) {
    return art->RangeMaterial();
  }
  auto m = std::make_shared<engine::Material>(engine::ShaderKind::Ring);
  m->name = "range";
  m->blend = engine::BlendMode::Alpha;
  m->depthWrite = false;
  m->cullBackFaces = false;
  m->renderQueue = 3000;
  return m;
}

std::shared_ptr<engine::Mesh> RingMesh() {
  // One mesh shared by every ring: a band from 0.94 to 1.0, its outer edge on the range sphere's
  // radius.
  static std::shared_ptr<engine::Mesh> mesh = std::make_shared<engine::Mesh>(
      engine::ProceduralMesh::Ring(AvatarRangeRadius * 0.94f, AvatarRangeRadius));
  return mesh;
}

}  // namespace

engine::GameObject* BuildAvatar(engine::GameObject* parent) {
  // A null parent gives an avatar without a parent transform.
  engine::GameObject* ula = engine::GameObject::Create("Ula", parent ? &parent->transform() : nullptr);
  ula->SetTag("Player");
  ula->SetLayer(AvatarLayer);
  auto* body = ula->AddComponent<engine::Rigidbody>();
  // Kinematic and without gravity, so her position comes from code and not from forces.
  body->isKinematic = true;
  body->useGravity = false;
  auto* capsule = ula->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.15f);
  capsule->SetHeight(0.8f);
  // Half the height, so the capsule spans 0 to 0.8 above the origin and her feet stand on it.
  capsule->SetCenter(engine::Vector3(0.0f, 0.4f, 0.0f));
  auto* anim = ula->AddComponent<engine::Animator>();

  engine::GameObject* tracking = engine::GameObject::Create("LanternTracking", &ula->transform());
  tracking->transform().SetLocalPosition(engine::Vector3(0.0f, 0.9f, 0.0f));

  // An object of its own, because the range needs another layer than the body. The ring hangs
  // below it, so scaling this object resizes sphere and ring together.
  engine::GameObject* rangeObject = engine::GameObject::Create("Range", &ula->transform());
  rangeObject->SetLayer(TowerInfluenceLayer);
  auto* sphere = rangeObject->AddComponent<engine::SphereCollider>();
  sphere->isTrigger = true;
  sphere->SetRadius(AvatarRangeRadius);
  auto* range = rangeObject->AddComponent<PlayerAvatarRange>();
  range->sCollider = sphere;

  engine::GameObject* ring = engine::GameObject::Create("RangeRing", &rangeObject->transform());
  // Lifted slightly, so the ring does not lie in the same plane as ground at her feet.
  ring->transform().SetLocalPosition(engine::Vector3(0.0f, 0.02f, 0.0f));
  auto* ringRenderer = ring->AddComponent<engine::MeshRenderer>();
  ringRenderer->mesh = RingMesh();
  ringRenderer->SetSharedMaterial(RingMaterial());
  // Starts hidden; the sphere works whether or not the ring is shown.
  ringRenderer->SetEnabled(false);

  // The links below are set once AddComponent has returned, so nothing that runs inside that call
  // may rely on them.
  auto* avatar = ula->AddComponent<PlayerAvatarController>();
  avatar->AvatarRange = range;
  avatar->AvatarAnimCtrl = anim;
  avatar->LanternTrackingTrans = &tracking->transform();
  avatar->theAgent.MovementType = MoveType::LinearOffset;

  LevelArt::Attach(*ula, "Ula");
  return ula;
}

engine::GameObject* BuildAvatarLantern(const GDLanternItem& item, engine::GameObject* parent) {
  // Only the Id is taken from the item, as the object's name: Id 12 gives "12".
  engine::GameObject* go =
      engine::GameObject::Create(std::to_string(item.Id), parent ? &parent->transform() : nullptr);
  go->AddComponent<PlayerAvatarLantern>();
  engine::GameObject* glow = engine::GameObject::Create("Glow", &go->transform());
  // The scale sits on the child, so the lantern's root keeps its own.
  glow->transform().SetLocalScale(engine::Vector3(0.6f, 0.6f, 0.6f));
  glow->AddComponent<PlayerAvatarLanternTgt>();
  LevelArt::Attach(*glow, "Bullet");
  return go;
}

void RegisterAvatarPrefabs(LEPrefabs& prefabs) {
  prefabs.Register("Ula", [](engine::GameObject* parent) { return BuildAvatar(parent); });
}

}  // namespace ug
