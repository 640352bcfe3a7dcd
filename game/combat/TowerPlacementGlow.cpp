/*
 * Moves a halo's fade linearly towards 0 or 1 and writes it to the material only when it has
 * changed.
 */
#include "game/combat/TowerPlacementGlow.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/combat/TowerPlacement.h"

namespace ug {

void TowerPlacementGlow::LateUpdate() {
  Step(engine::Time::unscaledDeltaTime());
}

void TowerPlacementGlow::Step(float dt) {
  if (!halo) {
    return;
  }
  const bool buildable = spot && spot->IsEmpty() && spot->gameObject().activeInHierarchy();
  const float target = buildable ? 1.0f : 0.0f;
  const float before = fade_;
  // The first step jumps straight to the target. Later ones move by FadeSpeed * dt, so 0.1 s adds
  // 0.3, clamped to stop exactly on the target.
  fade_ = fade_ < 0 ? target
                    : (fade_ < target ? std::min(target, fade_ + FadeSpeed * dt)
                                      : std::max(target, fade_ - FadeSpeed * dt));
  if (fade_ != before) {
    halo->material()->SetFloat("_Fade", fade_);
    if (halo->enabled() != (fade_ > 0)) {
      halo->SetEnabled(fade_ > 0);
    }
  }
}

}  // namespace ug
