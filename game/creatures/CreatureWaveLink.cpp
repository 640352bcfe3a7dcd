/*
 * Routes what happens to a creature to whichever receiver exists. Win and Lose go to the wave if
 * there is one and otherwise to the level runner, never to both. The marker and text calls do
 * nothing when their receiver is null, so callers need no checks of their own.
 */
#include "game/creatures/CreatureWaveLink.h"

#include "engine/scene/GameObject.h"
#include "game/creatures/CreatureBase.h"
#include "game/level/LEManager.h"

#include "game/level/LEHUDHooks.h"
#include "game/level/LE_WaveBase.h"

namespace ug {

void CreatureWaveLink::Win(LE_WaveBase* wave, CreatureBase* cb) {
  if (wave) {
    wave->CreatureWin(cb);
    return;
  }
  if (LEManager* m = cb ? cb->Runner() : nullptr) {
    m->CreatureWin(cb);
  }
}

void CreatureWaveLink::Lose(LE_WaveBase* wave, CreatureBase* cb) {
  if (wave) {
    wave->CreatureLose(cb);
    return;
  }
  if (LEManager* m = cb ? cb->Runner() : nullptr) {
    m->CreatureLose(cb);
  }
}

// With no wave the creature is simply hidden, and an inactive object is what LEManagerPool counts
// as free. On that path cb must not be null.
void CreatureWaveLink::AnimFinished(LE_WaveBase* wave, CreatureBase* cb) {
  if (wave) {
    wave->CreatureAnimFinished(cb);
    return;
  }
  cb->gameObject().SetActive(false);
}

int32_t CreatureWaveLink::WaveId(const LE_WaveBase* wave) {
  return wave ? wave->Id() : 0;
}

void CreatureWaveLink::IconSetTFX(LEWaveIconHooks* icon, float tf) {
  if (icon) {
    icon->SetTFX(tf);
  }
}

void CreatureWaveLink::IconWinning(LEWaveIconHooks* icon) {
  if (icon) {
    icon->SetIsWinning();
  }
}

void CreatureWaveLink::IconLosing(LEWaveIconHooks* icon) {
  if (icon) {
    icon->SetIsLosing();
  }
}

// A null creature, one without a runner, or a runner without a pool shows no text.
void CreatureWaveLink::ManaText(CreatureBase* cb, float mana) {
  if (LEPoolHooks* pool = cb && cb->Runner() ? cb->Runner()->lemPool : nullptr) {
    pool->AddManaTextSS(cb->GetPosition(), cb->Normal(), mana);
  }
}

void CreatureWaveLink::DamageText(CreatureBase* cb, float amount) {
  if (LEPoolHooks* pool = cb && cb->Runner() ? cb->Runner()->lemPool : nullptr) {
    pool->AddDamageTextSS(cb->GetPosition(), cb->Normal(), amount);
  }
}

}  // namespace ug
