/*
 * Fills a scene with one of everything the art can build, then animates it. The constructor
 * creates the objects and keeps plain pointers to those it needs later; it deletes none of them,
 * so those pointers are good only while the objects exist. PathPoint defines the two routes, and
 * both the drawn strips and the walking creatures use it, so the two stay in line. Step advances
 * the creatures first and the bullets second, because each bullet aims at where its target stands
 * now.
 */
#include "game/fx/GroveShowcase.h"

#include <cmath>
#include <string>

#include "engine/render/LineRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/GameObject.h"

namespace ug {

using engine::GameObject;
using engine::Matrix4;
using engine::MeshRenderer;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kPi = 3.14159265358979f;

// Places an object by a full matrix (position and rotation; no scale).
void Place(GameObject* go, const Matrix4& m) {
  // The fourth column is the position. The upper 3x3 must be a pure rotation for quat_cast, which
  // OnTrunk's matrices satisfy.
  go->transform().SetPosition(Vector3(m[3]));
  go->transform().SetRotation(glm::quat_cast(glm::mat3(m)));
}

MeshRenderer* AddMesh(GameObject* go, std::shared_ptr<engine::Mesh> mesh,
                      std::shared_ptr<engine::Material> mat) {
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->SetSharedMaterial(std::move(mat));
  return r;
}
}  // namespace

Vector2 GroveShowcase::PathPoint(int p, float u) const {
  // Two paths winding up the front of the trunk, crossing once.
  const float start = p == 0 ? kPi - 1.3f : kPi + 1.3f;
  const float sweep = p == 0 ? 2.4f : -2.4f;
  const float angle = start + sweep * u + 0.25f * std::sin(u * 9.0f);
  const float height = -1.0f + u * (options_.trunkHeight - 4.0f);
  return {angle, height};
}

GroveShowcase::GroveShowcase(const GroveArt& art, const Options& options) : options_(options) {
  const float R = options.trunkRadius;
  auto model = GroveArt::ModelMaterial();

  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->SetTag("MainCamera");
  camera_ = camObject->AddComponent<engine::SceneCamera>();
  camera_->camera.fieldOfView = 50.0f;
  camera_->camera.backgroundColor = {0.53f, 0.74f, 0.86f, 1.0f};
  // Angle pi on the trunk faces -Z, so the camera stands on that side; paths, spots and towers are
  // laid out around that angle.
  camObject->transform().SetPosition({0, 13.5f, -27.0f});
  camObject->transform().LookAt(Vector3(0, 10.5f, 0));

  trunk_ = GameObject::Create("Trunk");
  trunk_->SetTag("Trunk");
  trunk_->transform().SetPosition({0, -4, 0});
  AddMesh(trunk_,
          std::make_shared<engine::Mesh>(engine::ProceduralMesh::Cylinder(R, options.trunkHeight + 8, 64, 8)),
          GroveArt::BarkMaterial());

  // Ground: a wide dark-green disc at the trunk's foot.
  GameObject* ground = GameObject::Create("Ground");
  // A material of its own, so the green tint doesn't spread to the models that share `model`.
  auto groundMat = GroveArt::ModelMaterial();
  groundMat->setColor({0.32f, 0.5f, 0.26f, 1});
  ground->transform().SetPosition({0, -4, 0});
  AddMesh(ground, std::make_shared<engine::Mesh>(engine::ProceduralMesh::Cylinder(40, 0.2f, 48, 1)),
          groundMat);

  for (int p = 0; p < 2; ++p) {
    // 121 samples make 120 segments. The points are already in trunk coordinates round the origin,
    // so the path object itself needs no position.
    std::vector<Vector2> pts;
    for (int i = 0; i <= 120; ++i) {
      pts.push_back(PathPoint(p, static_cast<float>(i) / 120.0f));
    }
    GameObject* go = GameObject::Create("EnemyPath");
    go->SetTag("EnemyPath");
    paths_.push_back(
        AddMesh(go, std::make_shared<engine::Mesh>(GroveArt::PathStrip(R, pts, 0.9f)), art.PathMaterial()));
  }

  // Spots and towers in a loose grid over the front of the trunk.
  const char* kinds[] = {"Peashooter", "Slow", "Cannon", "Poison", "Chain"};
  auto spotMesh = std::make_shared<engine::Mesh>(engine::ProceduralMesh::Ring(0.55f, 0.75f, 32));
  auto spotMat = art.SpotMaterial();
  // Three more spots than towers, so the last three stay empty.
  for (int i = 0; i < options.towers + 3; ++i) {
    const int row = i / 4, col = i % 4;
    // Odd rows shift by 0.3 radians to break up the columns: i = 5 is row 1, column 1, at pi -
    // 0.95 + 0.63 + 0.3 = pi - 0.02 and height 5.7.
    const float angle = kPi - 0.95f + 0.63f * static_cast<float>(col) + (row % 2 ? 0.3f : 0.0f);
    const float height = 1.5f + 4.2f * static_cast<float>(row);
    GameObject* spot = GameObject::Create("TowerPlacement");
    spot->SetTag("TowerPlacement");
    Place(spot, GroveArt::OnTrunk(R + 0.03f, angle, height));
    AddMesh(spot, spotMesh, spotMat);
    if (i >= options.towers) {
      continue;
    }
    GameObject* tower = GameObject::Create(std::string("Tower") + kinds[i % 5]);
    tower->SetTag("Tower");
    Place(tower, GroveArt::OnTrunk(R, angle, height));
    // The kind changes with every tower and the level with every fifth: i = 7 is a level 2 Cannon.
    // Fifteen towers cover five kinds at three levels.
    AddMesh(tower, std::make_shared<engine::Mesh>(art.BuildTower(kinds[i % 5], 1 + (i / 5) % 3)), model);
    towers_.push_back(tower);
    // Kept in step with towers_, index for index. The tip lies 1.2 out from the bark along the
    // normal, and bullets start there.
    towerTips_.push_back(Vector3(GroveArt::OnTrunk(R + 1.2f, angle, height)[3]));
  }

  const char* creatures[] = {"CreatureAnt",   "CreatureBeetle",  "CreatureCaterpillar",
                             "CreatureFrog",  "CreatureMoth",    "CreatureWasp",
                             "CreatureSnail", "CreaturePillbug", "CreatureStagBeetle"};
  const char* elements[] = {"Earth", "Fire", "Water", "Special", "None"};
  // Nine creatures in five elements make 45 meshes, built once and shared by all walkers that use
  // them.
  std::vector<std::shared_ptr<engine::Mesh>> bodies;
  for (const char* c : creatures) {
    for (const char* e : elements) {
      bodies.push_back(std::make_shared<engine::Mesh>(art.BuildModel(c, e)));
    }
  }
  for (int i = 0; i < options.creatures; ++i) {
    GameObject* go = GameObject::Create("Creature");
    go->SetTag("Enemy");
    go->SetLayer(9);
    // In a crowd of ten or more, the last creature gets the special model.
    const bool boss = i == options.creatures - 1 && options.creatures >= 10;
    auto mesh = boss ? std::make_shared<engine::Mesh>(art.BuildModel("CreatureETaro", "Special"))
                     : bodies[static_cast<size_t>((i * 7) % static_cast<int>(bodies.size()))];
    AddMesh(go, mesh, model);
    // Alternates the paths and spreads the starts along them. Creature 20 of 40 starts at u = 0.03
    // + 0.45 = 0.48 on path 0 with speed 0.016.
    creatures_.push_back(
        {go, i % 2,
         std::fmod(0.03f + 0.9f * static_cast<float>(i) / static_cast<float>(std::max(1, options.creatures)),
                   1.0f),
         0.012f + 0.002f * static_cast<float>(i % 3)});
  }

  // The heroine on a spot with her range ring.
  GameObject* ula = GameObject::Create("Ula");
  ula->SetTag("Player");
  Place(ula, GroveArt::OnTrunk(R, kPi + 0.32f, 6.6f));
  AddMesh(ula, std::make_shared<engine::Mesh>(art.BuildModel("Ula")), model);
  GameObject* ring = GameObject::Create("UlaRange");
  // Same angle and height as the heroine, lifted 0.06 so that the ring doesn't lie in the bark's
  // surface.
  Place(ring, GroveArt::OnTrunk(R + 0.06f, kPi + 0.32f, 6.6f));
  AddMesh(ring, std::make_shared<engine::Mesh>(engine::ProceduralMesh::Ring(2.6f, 2.8f, 64)),
          art.RangeMaterial());

  auto bulletMesh = std::make_shared<engine::Mesh>(art.BuildModel("Bullet"));
  auto trailMat = art.StripMaterial("glow");
  // StripMaterial returns a new alpha-blended material on each call, so switching this one to
  // additive affects just these trails.
  trailMat->blend = engine::BlendMode::Additive;
  // Both lists must be non-empty, since their sizes are the divisors of the modulo operations
  // below.
  for (int i = 0; i < options.bullets && !towers_.empty() && !creatures_.empty(); ++i) {
    GameObject* go = GameObject::Create("Bullet");
    AddMesh(go, bulletMesh, GroveArt::ModelMaterial());
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    trail->SetSharedMaterial(trailMat);
    trail->time = 0.25f;
    trail->startWidth = 0.18f;
    const size_t from = static_cast<size_t>(i) % towers_.size();
    bullets_.push_back({go, towerTips_[from], i % options.creatures, static_cast<float>(i % 10) / 10.0f});
    go->transform().SetPosition(towerTips_[from]);
  }
  // Creatures have no position until a step places them, so a step of zero time puts them on their
  // paths without advancing anything.
  Step(0.0f);
}

// The index isn't checked, so it must be from 0 to creatureCount() - 1. The answer is the position
// set by the latest Step.
Vector3 GroveShowcase::CreaturePosition(int i) const {
  return creatures_[static_cast<size_t>(i)].object->transform().position();
}

void GroveShowcase::Step(float dt) {
  const float R = options_.trunkRadius;
  for (Walker& w : creatures_) {
    w.u += w.speed * dt;
    // Past the top a creature starts again at the foot, keeping the distance it overshot.
    if (w.u > 1.0f) {
      w.u -= 1.0f;
    }
    const Vector2 a = PathPoint(w.path, w.u), b = PathPoint(w.path, std::min(1.0f, w.u + 0.01f));
    // Heading from the path's direction on the unrolled surface (x along the circumference).
    const float heading = std::atan2((b.x - a.x) * R, b.y - a.y);
    Place(w.object, GroveArt::OnTrunk(R + 0.02f, a.x, a.y, -heading));
  }
  for (Shot& s : bullets_) {
    // A flight takes 0.4 of dt's unit. One subtraction is enough to bring t back into 0..1 as long
    // as dt is no more than 0.4.
    s.t += dt * 2.5f;
    if (s.t > 1.0f) {
      s.t -= 1.0f;
    }
    // Interpolating to the target's current position bends the shot after a moving creature; the
    // 0.3 lifts the aim above the point where it stands.
    const Vector3 to = CreaturePosition(s.target) + Vector3(0, 0.3f, 0);
    s.object->transform().SetPosition(glm::mix(s.from, to, s.t));
  }
}

}  // namespace ug
