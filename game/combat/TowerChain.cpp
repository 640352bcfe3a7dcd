#include "game/combat/TowerChain.h"

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/combat/TowerContainer.h"

namespace ug {

void TowerChain::Awake() {
  TowerBaseTargetting::Awake();
  if (!ParticleRenderer && Container) {
    if (engine::Transform* t = Container->transform().Find("IdleCharge")) {
      ParticleRenderer = t->gameObject().GetComponent<engine::ParticleSystem>();
    }
  }
  // The idle charge's own material made now (the pool makes towers at load), not at
  // the first frame the tower stands.
  if (ParticleRenderer) {
    ParticleRenderer->material();
  }
}

void TowerChain::SetIdleCharge(float v) {
  idleCharge_ = v;
  if (ParticleRenderer) {
    if (engine::Material* m = ParticleRenderer->material()) {
      m->SetFloat("_Fade", v);
    }
  }
}

void TowerChain::Update() {
  if (!CommonUpdate()) {
    return;
  }
  SetIdleCharge(IdleChargeReady);
  loopingSound.Step(DeltaTime(), SoundSource);
  if (!IsReadyToFire()) {
    return;
  }
  targetCreature = GetActiveCreatureInRange();
  if (!targetCreature) {
    return;
  }
  Attack();
  SetIdleCharge(IdleChargeNotReady);
}

}  // namespace ug
