#include "game/combat/TowerRangeVisual.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/time/FrameClock.h"

namespace ug {

void TowerRangeVisual::Update() {
  auto* r = GetComponent<engine::MeshRenderer>();
  engine::Material* m = r ? r->material() : nullptr;
  if (!m) {
    return;
  }
  m->SetTextureOffset(engine::Material::MainTexId(),
                      engine::Vector2(0, static_cast<float>(engine::Time::time()) * ScrollSpeed));
}

}  // namespace ug
