#pragma once
// The chain tower: each shot picks its target afresh and sends lightning from it to
// the creatures nearby. Its idle charge glows while it waits.
#include "game/combat/TowerBaseTargetting.h"
#include "game/combat/TowerLoopingSound.h"

namespace engine {
class ParticleSystem;
}

namespace ug {

class TowerChain : public TowerBaseTargetting {
 public:
  static constexpr float IdleChargeReady = 1.0f;
  static constexpr float IdleChargeNotReady = 0.2f;

  TowerChain() : TowerBaseTargetting(TowerKind::Chain) {}

  void Awake() override;
  void Update() override;
  // The "_Fade" value last written to the idle charge.
  float IdleCharge() const { return idleCharge_; }

  engine::ParticleSystem* ParticleRenderer = nullptr;
  TowerLoopingSound loopingSound;

 private:
  void SetIdleCharge(float v);
  float idleCharge_ = IdleChargeReady;
};

}  // namespace ug
