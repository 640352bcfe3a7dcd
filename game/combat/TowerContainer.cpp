/*
 * Caches a tower's materials from its renderers and writes shader values through those cached
 * pointers, so the setters have no effect until TakeMaterials has run. A missing renderer or
 * material simply skips the matching write.
 */
#include "game/combat/TowerContainer.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace ug {

void TowerContainer::TakeMaterials() {
  TheMaterial1 = TheMaterial2 = LevelMaterial = nullptr;
  if (TheMeshRenderer1) {
    std::vector<engine::Material*> m = TheMeshRenderer1->materials();
    if (!m.empty()) {
      TheMaterial1 = m[0];
    }
    if (m.size() == 2) {
      TheMaterial2 = m[1];
    }
  }
  // Mesh 2 is asked only while the second slot is empty, which includes a mesh 1 with three or
  // more materials.
  if (!TheMaterial2 && TheMeshRenderer2) {
    TheMaterial2 = TheMeshRenderer2->material();
  }
  if (TheLevelIndicator) {
    LevelMaterial = TheLevelIndicator->material();
  }
}

void TowerContainer::SetLevel(int lvl) {
  const float f = static_cast<float>(lvl) / 5.0f;
  if (TheMaterial1) {
    TheMaterial1->SetFloat("_Level", f);
  }
  if (TheMaterial2) {
    TheMaterial2->SetFloat("_Level", f);
  }
  // The badge value counts from zero: level 3 gives 2 here but 0.6 on the tower, and levels 0 and
  // 1 both give 0.
  if (LevelMaterial) {
    LevelMaterial->SetFloat("_Level", static_cast<float>(std::clamp(lvl - 1, 0, 4)));
  }
}

void TowerContainer::SetPowerUp(bool on) {
  if (TheMaterial1) {
    TheMaterial1->SetFloat("_Powerup", on ? 1.0f : 0.0f);
  }
  if (TheMaterial2) {
    TheMaterial2->SetFloat("_Powerup", on ? 1.0f : 0.0f);
  }
}

void TowerContainer::SetNormalValue(float v) {
  if (LevelMaterial) {
    LevelMaterial->SetFloat("_Normal_Val", v);
  }
}

void TowerContainer::SetFade(float v) {
  if (TheMaterial1) {
    TheMaterial1->SetFloat("_Fade", v);
  }
  if (TheMaterial2) {
    TheMaterial2->SetFloat("_Fade", v);
  }
}

bool TowerContainer::PlayBuildParticle(int lvl) {
  if (lvl < 0 || lvl >= static_cast<int>(BuildParticles.size())) {
    return false;
  }
  engine::ParticleSystem* p = BuildParticles[static_cast<size_t>(lvl)];
  if (!p) {
    return false;
  }
  p->Play();
  return true;
}

}  // namespace ug
