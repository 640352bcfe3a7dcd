#pragma once
// The visual part of a tower: its meshes and their materials, the level badge and the
// build particles (one per level index). The placement scales this object while the
// tower grows in; the tower writes its level, power-up and facing values here.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Material;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace ug {

class TowerContainer : public engine::Component {
 public:
  engine::MeshRenderer* TheMeshRenderer1 = nullptr;
  engine::MeshRenderer* TheMeshRenderer2 = nullptr;
  engine::MeshRenderer* TheLevelIndicator = nullptr;
  std::vector<engine::ParticleSystem*> BuildParticles;

  // Takes the materials from the renderers set above (call again after they change):
  // the first material of mesh 1; as second, the second of mesh 1 when it has exactly
  // two, else the first of mesh 2; the level material is the indicator's first.
  void TakeMaterials();
  void Awake() override { TakeMaterials(); }

  // "_Level": lvl / 5 on both tower materials, clamp(lvl - 1, 0, 4) on the badge.
  void SetLevel(int lvl);
  // "_Powerup" 1 or 0 on both tower materials.
  void SetPowerUp(bool on);
  // "_Normal_Val" on the badge material.
  void SetNormalValue(float v);
  // "_Fade" on both tower materials (the chain tower's idle charge).
  void SetFade(float v);
  // Plays BuildParticles[lvl] when the list has that entry; false otherwise.
  bool PlayBuildParticle(int lvl);

  engine::Material* TheMaterial1 = nullptr;
  engine::Material* TheMaterial2 = nullptr;
  engine::Material* LevelMaterial = nullptr;
};

}  // namespace ug
