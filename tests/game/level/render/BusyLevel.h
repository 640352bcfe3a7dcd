/*
 * Fills an opened level scene with a fixed, repeatable crowd and then animates it without running
 * any game rules. The constructor places towers on the spots, spreads creatures along the paths,
 * then pairs each bullet with one tower and one creature by index. Step moves the creatures first
 * and the bullets after them, because a bullet's end point is its creature's current position.
 * Kinds, levels, paths and speeds all come from the loop index, so equal counts on the same level
 * give the same scene.
 */
#pragma once
// A level scene at its busiest, dressed as the level's builders dress their objects
// (LevelArt::Attach): creatures of every kind and element marching up the paths,
// towers of the five kinds at their levels on the spots, bullets with trails flying
// from towers to creatures, and the heroine with her range ring. The render
// benchmark's scene.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/fx/GroveArt.h"
#include "game/fx/LevelArt.h"
#include "game/level/LESpecificData.h"

namespace ugtest {

// Keeps plain pointers to the objects it creates and has no destructor that removes them, so they
// must stay alive while Step is called.
class BusyLevel {
 public:
  // Upper limits rather than promises: towers stop at the number of spots, and a level without
  // paths gets no creatures.
  struct Counts {
    int creatures = 40;
    int towers = 15;
    int bullets = 30;
  };

  // On the level scene of `level` (its spots and paths).
  BusyLevel(const ug::LESpecificData& level, const Counts& counts) : data_(*level.sceneData) {
    const char* kinds[] = {"Peashooter", "Slow", "Cannon", "Poison", "Chain"};
    std::vector<engine::GameObject*> spots;
    for (engine::GameObject* g : level.TheTowerGroup)
      for (engine::Transform* t : g->transform().children()) spots.push_back(&t->gameObject());
    for (int i = 0; i < counts.towers && i < static_cast<int>(spots.size()); ++i) {
      engine::GameObject* tower =
          engine::GameObject::Create("Tower", &spots[static_cast<size_t>(i)]->transform());
      tower->SetTag("Tower");
      // The kind changes with every tower and the level after every five: tower 7 is a Cannon of
      // level 2, and tower 15 starts again at a level 1 Peashooter.
      ug::LevelArt::AttachTower(*tower, kinds[i % 5], 1 + (i / 5) % 3);
      towers_.push_back(tower);
    }
    const char* creatures[] = {"CreatureAnt",   "CreatureBeetle",  "CreatureCaterpillar",
                               "CreatureFrog",  "CreatureMoth",    "CreatureWasp",
                               "CreatureSnail", "CreaturePillbug", "CreatureStagBeetle"};
    const char* elements[] = {"Earth", "Fire", "Water", "Special", "None"};
    const int paths = static_cast<int>(data_.CreaturePaths.size());
    for (int i = 0; i < counts.creatures && paths > 0; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Creature");
      go->SetTag("Enemy");
      const bool boss = i == counts.creatures - 1 && counts.creatures >= 10;
      if (boss) {
        ug::LevelArt::Attach(*go, "CreatureETaro", "Special");
      } else {
        // 7 shares no factor with 9, nor 3 with 5, so the strides visit every kind and element,
        // and a pairing repeats only after 45 creatures.
        ug::LevelArt::Attach(*go, creatures[(i * 7) % 9], elements[(i * 3) % 5]);
      }
      // Creatures go out in rows, one per path, and a row shares its starting fraction. With 40
      // creatures on 2 paths, number 39 is in row 19 and starts at 0.04 + 0.9 * 19 * 2 / 40 =
      // 0.895.
      walkers_.push_back({go, i % paths,
                          0.04f + 0.9f * static_cast<float>(i / paths) * paths / counts.creatures,
                          (i % 3 - 1) * 0.5f, 0.03f + 0.004f * static_cast<float>(i % 4)});
    }
    const ug::GroveArt* art = ug::LevelArt::Current();
    // Bullets index both lists by remainder, so neither may be empty; a tower also proves that
    // spots.back() exists.
    if (art && !towers_.empty() && !walkers_.empty()) {
      auto trailMaterial = art->GlowMaterial("glow");
      trailMaterial->blend = engine::BlendMode::Additive;
      for (int i = 0; i < counts.bullets; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Bullet");
        ug::LevelArt::Attach(*go, "Bullet");
        auto* trail = go->AddComponent<engine::TrailRenderer>();
        trail->SetSharedMaterial(trailMaterial);
        trail->time = 0.2f;
        trail->startWidth = 0.08f;
        shots_.push_back({go, i % static_cast<int>(towers_.size()), i % static_cast<int>(walkers_.size()),
                          static_cast<float>(i % 10) / 10.0f});
      }
      // The heroine on the last free spot with her range ring.
      engine::GameObject* spot = spots.back();
      engine::GameObject* ula = engine::GameObject::Create("Ula", &spot->transform());
      ula->SetTag("Player");
      ug::LevelArt::Attach(*ula, "Ula");
      engine::GameObject* ring = engine::GameObject::Create("UlaRange", &spot->transform());
      ring->transform().SetLocalPosition({0, 0.04f, 0});
      auto* r = ring->AddComponent<engine::MeshRenderer>();
      const float s = ug::LevelArt::ModelScale();
      r->mesh = std::make_shared<engine::Mesh>(engine::ProceduralMesh::Ring(2.4f * s, 2.6f * s, 64));
      r->SetSharedMaterial(art->GlowMaterial("range"));
    }
    // A zero step puts creatures and bullets in their places before the first frame.
    Step(0.0f);
  }

  // Creatures walk (looping), bullets fly from their tower to their creature.
  void Step(float dt) {
    for (Walker& w : walkers_) {
      const auto& spline = data_.CreaturePaths[static_cast<size_t>(w.path)].Spline;
      w.u += w.speed * dt;
      // One subtraction is enough only while a step covers less than a full lap.
      if (w.u > 1.0f) w.u -= 1.0f;
      engine::Vector3 pos, up, fwd;
      spline.Interpolate({w.lateral, w.u * spline.TotalLength()}, pos, up, fwd);
      w.object->transform().SetPosition(pos);
      w.object->transform().SetRotation(glm::quatLookAt(-fwd, up));
    }
    for (Shot& s : shots_) {
      // A flight lasts a third of a second.
      s.t += dt * 3.0f;
      if (s.t > 1.0f) s.t -= 1.0f;
      const engine::Vector3 from = towers_[static_cast<size_t>(s.tower)]->transform().position() +
                                   towers_[static_cast<size_t>(s.tower)]->transform().up() * 0.4f;
      const engine::Vector3 to = walkers_[static_cast<size_t>(s.target)].object->transform().position();
      s.object->transform().SetPosition(glm::mix(from, to, s.t));
    }
  }

  int creatures() const { return static_cast<int>(walkers_.size()); }
  int towers() const { return static_cast<int>(towers_.size()); }
  int bullets() const { return static_cast<int>(shots_.size()); }

 private:
  struct Walker {
    engine::GameObject* object;
    int path;
    // Fraction of the path's length already walked, from 0 to 1.
    float u;
    float lateral;
    float speed;
  };
  struct Shot {
    engine::GameObject* object;
    int tower;
    int target;
    float t;
  };
  // A reference, so the level's scene data must outlive this object.
  const ug::LevelSceneData& data_;
  std::vector<Walker> walkers_;
  std::vector<engine::GameObject*> towers_;
  std::vector<Shot> shots_;
};

}  // namespace ugtest
