#include "game/fx/LevelView.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/GameObject.h"
#include "game/fx/GroveArt.h"

namespace ug {

using engine::GameObject;
using engine::MeshRenderer;
using engine::Vector3;

namespace {

constexpr float kFieldOfView = 42.0f;
constexpr float kPortraitAspect = 540.0f / 960.0f;
// The art's models were sized for a trunk of this radius.
constexpr float kArtTrunkRadius = 4.0f;

MeshRenderer* AddMesh(GameObject* go, engine::Mesh mesh, std::shared_ptr<engine::Material> material) {
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::make_shared<engine::Mesh>(std::move(mesh));
  r->SetSharedMaterial(std::move(material));
  return r;
}

// A strip between the path's edges, lifted a little off the bark; u runs 0..1 along it
// by distance, which is what "_Reveal" reads.
engine::Mesh PathMesh(const LevelViewPath& path) {
  engine::Mesh m;
  const size_t n = std::min({path.centre.size(), path.left.size(), path.right.size()});
  if (n < 2) {
    return m;
  }
  float total = 0.0f;
  for (size_t i = 1; i < n; ++i) {
    total += glm::length(path.centre[i] - path.centre[i - 1]);
  }
  float run = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) {
      run += glm::length(path.centre[i] - path.centre[i - 1]);
    }
    const Vector3 up = i < path.normal.size() ? path.normal[i] : Vector3(0, 0, 1);
    const Vector3 lift = up * 0.015f;
    const float u = total > 0.0f ? run / total : 0.0f;
    m.positions.push_back(path.left[i] + lift);
    m.positions.push_back(path.right[i] + lift);
    m.normals.push_back(up);
    m.normals.push_back(up);
    m.uvs.push_back({u, 0.0f});
    m.uvs.push_back({u, 1.0f});
  }
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const uint32_t a = i * 2;
    m.indices.insert(m.indices.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
  }
  m.MarkChanged();
  return m;
}

}  // namespace

float LevelView::ModelScaleFor(float trunkRadius) {
  // In proportion to the trunk: the level's camera rig looks at the bark from close by.
  return std::clamp(trunkRadius / kArtTrunkRadius, 0.2f, 1.0f);
}

void LevelView::FrameTrunk(const LevelViewSource& source, Vector3& position, Vector3& target) {
  // The side to look at: the mean outward direction of the spots and path points.
  Vector3 sum(0.0f);
  // Paths count most (every point of them), spots a little.
  for (const GameObject* s : source.spots) {
    if (!s) {
      continue;
    }
    Vector3 p = s->transform().position();
    p.y = 0.0f;
    if (glm::length(p) > 1e-4f) {
      sum += glm::normalize(p) * 2.0f;
    }
  }
  for (const LevelViewPath& path : source.paths) {
    for (Vector3 p : path.centre) {
      p.y = 0.0f;
      if (glm::length(p) > 1e-4f) {
        sum += glm::normalize(p);
      }
    }
  }
  const Vector3 facing = glm::length(sum) > 1e-3f ? glm::normalize(sum) : Vector3(0, 0, 1);
  const float h = source.trunkHeight;
  const float halfFov = glm::radians(kFieldOfView * 0.5f);
  // The whole height with a margin, and the trunk never wider than about half the screen.
  const float forHeight = (h * 0.6f) / std::tan(halfFov);
  const float forWidth = source.trunkRadius * 2.4f / (std::tan(halfFov) * kPortraitAspect);
  const float distance = std::max(forHeight, forWidth) + source.trunkRadius;
  // A little above the middle, looking slightly down: the ground shows at the foot.
  target = Vector3(0, source.trunkBaseY + h * 0.47f, 0);
  position = facing * distance + Vector3(0, source.trunkBaseY + h * 0.62f, 0);
}

LevelViewParts LevelView::Build(const GroveArt& art, const LevelViewSource& source) {
  LevelViewParts parts;
  engine::Transform* parent = source.parent ? &source.parent->transform() : nullptr;
  const float R = source.trunkRadius;
  const float H = source.trunkHeight;

  // The trunk runs from below the ground to above the top of play, so its ends never show.
  GameObject* trunk = source.trunk ? source.trunk : GameObject::Create("Trunk", parent);
  GameObject* bark = GameObject::Create("TrunkArt", &trunk->transform());
  bark->transform().SetPosition(Vector3(0, source.trunkBaseY - 1.0f, 0));
  parts.trunk = AddMesh(bark, engine::ProceduralMesh::Cylinder(R, H + 3.0f, 48, 8), GroveArt::BarkMaterial());
  // Bark grain about as fine on every trunk: a whole number of wraps round it, each
  // repeat twice as tall as it is wide (the texture's shape).
  const float circumference = 2.0f * 3.14159265f * R;
  const float wraps = std::max(1.0f, std::round(circumference / 2.2f));
  parts.trunk->material()->SetFloat("_BarkWrap", wraps);
  parts.trunk->material()->SetFloat("_BarkLength", 2.0f * circumference / wraps);

  GameObject* ground = GameObject::Create("Ground", parent);
  ground->transform().SetPosition(Vector3(0, source.trunkBaseY - 0.12f, 0));
  // Flat things far and wide are unlit: the same look for less work per pixel.
  auto groundMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
  groundMaterial->setColor({0.35f, 0.58f, 0.28f, 1.0f});
  AddMesh(ground, engine::ProceduralMesh::Cylinder(R * 60.0f, 0.1f, 48, 1), groundMaterial);
  // A ring of roots where the trunk meets the ground.
  GameObject* roots = GameObject::Create("Roots", parent);
  roots->transform().SetPosition(Vector3(0, source.trunkBaseY - 0.1f, 0));
  auto rootMaterial = GroveArt::ModelMaterial();
  rootMaterial->setColor(art.PaletteColor("trunk") * engine::Color(0.42f, 0.30f, 0.20f, 1.0f));
  AddMesh(roots, engine::ProceduralMesh::Cone(R * 1.6f, 0.6f, 48), rootMaterial);

  // The crown: clumps of leaves over the top of play.
  auto leaves = GroveArt::ModelMaterial();
  leaves->setColor({0.47f, 0.74f, 0.36f, 1.0f});
  auto leavesDark = GroveArt::ModelMaterial();
  leavesDark->setColor({0.38f, 0.64f, 0.31f, 1.0f});
  const float crownY = source.trunkBaseY + H + 2.2f;
  const Vector3 clumps[] = {{0, 0.6f, 0},      {1.3f, 0, 0.4f},     {-1.2f, 0.1f, 0.5f}, {0.3f, -0.2f, 1.2f},
                            {-0.4f, 0, -1.2f}, {0.9f, 0.9f, -0.5f}, {-0.8f, 1.0f, -0.2f}};
  int clump = 0;
  for (const Vector3& c : clumps) {
    GameObject* go = GameObject::Create("Leaves", parent);
    go->transform().SetPosition(Vector3(0, crownY, 0) + c * R * 1.4f);
    go->transform().SetLocalScale(Vector3(1.0f, 0.8f, 1.0f));
    AddMesh(go, engine::ProceduralMesh::Sphere(R * (clump == 0 ? 2.4f : 1.7f), 14, 8),
            clump % 2 ? leavesDark : leaves);
    ++clump;
  }
  // Soft hills on the horizon.
  auto hills = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
  hills->setColor({0.62f, 0.80f, 0.70f, 1.0f});  // hazy with distance
  for (int i = 0; i < 9; ++i) {
    const float a = static_cast<float>(i) * 0.698f;
    GameObject* go = GameObject::Create("Hill", parent);
    go->transform().SetPosition(Vector3(std::sin(a), 0, std::cos(a)) * (R * 90.0f) +
                                Vector3(0, source.trunkBaseY - 5.0f, 0));
    go->transform().SetLocalScale(Vector3(1.0f, 0.22f + 0.08f * static_cast<float>(i % 3), 1.0f));
    AddMesh(go, engine::ProceduralMesh::Sphere(R * 22.0f, 14, 6), hills);
  }

  for (size_t p = 0; p < source.paths.size(); ++p) {
    GameObject* go = p < source.pathObjects.size() && source.pathObjects[p]
                         ? source.pathObjects[p]
                         : GameObject::Create("EnemyPath", parent);
    parts.paths.push_back(AddMesh(go, PathMesh(source.paths[p]), art.PathMaterial()));
  }

  const float scale = ModelScaleFor(R);
  auto ring = std::make_shared<engine::Mesh>(engine::ProceduralMesh::Ring(0.46f * scale, 0.9f * scale, 32));
  auto pad = std::make_shared<engine::Mesh>(engine::ProceduralMesh::Ring(0.0f, 0.7f * scale, 20));
  auto ringMaterial = art.SpotMaterial();
  auto padMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
  padMaterial->setColor({0.58f, 0.72f, 0.38f, 1.0f});  // moss, unlit so it reads on the shaded sides
  for (GameObject* spot : source.spots) {
    if (!spot) {
      continue;
    }
    GameObject* art0 = GameObject::Create("SpotArt", &spot->transform());
    art0->transform().SetLocalPosition(Vector3(0, 0.01f, 0));
    auto* padRenderer = art0->AddComponent<MeshRenderer>();
    padRenderer->mesh = pad;
    padRenderer->SetSharedMaterial(padMaterial);
    GameObject* glow = GameObject::Create("SpotGlow", &art0->transform());
    glow->transform().SetLocalPosition(Vector3(0, 0.03f, 0));
    auto* r = glow->AddComponent<MeshRenderer>();
    r->mesh = ring;
    r->SetSharedMaterial(ringMaterial);
    parts.spots.push_back(r);
  }

  GameObject* camObject = GameObject::Create("LevelViewCamera", parent);
  parts.camera = camObject->AddComponent<engine::SceneCamera>();
  parts.camera->camera.fieldOfView = kFieldOfView;
  parts.camera->camera.nearClipPlane = 0.1f;
  parts.camera->camera.farClipPlane = 400.0f;
  parts.camera->camera.backgroundColor = {0.55f, 0.76f, 0.88f, 1.0f};
  parts.camera->camera.depth = -10;
  Vector3 position, target;
  FrameTrunk(source, position, target);
  camObject->transform().SetPosition(position);
  camObject->transform().LookAt(target);
  camObject->AddComponent<LevelViewCamera>()->camera = parts.camera;
  return parts;
}

void LevelViewCamera::LateUpdate() {
  if (!camera) {
    return;
  }
  const int others = engine::SceneCamera::EnabledCount() - (camera->enabled() ? 1 : 0);
  if (camera->enabled() == (others == 0)) {
    return;
  }
  if (others > 0) {
    // The level's sky stays the sky whichever camera draws it, unless that camera
    // brings its own.
    const engine::Color engineDefault = engine::Camera().backgroundColor;
    for (engine::SceneCamera* c : engine::SceneCamera::AllEnabled()) {
      if (c != camera && !c->targetTexture && c->camera.backgroundColor == engineDefault) {
        c->camera.backgroundColor = camera->camera.backgroundColor;
      }
    }
  }
  camera->SetEnabled(others == 0);
}

}  // namespace ug
