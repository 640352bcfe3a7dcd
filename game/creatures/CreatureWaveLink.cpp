#include "game/creatures/CreatureWaveLink.h"

#include "engine/scene/GameObject.h"
#include "game/creatures/CreatureBase.h"
#include "game/level/LEManager.h"

#if __has_include("game/level/LE_WaveBase.h")
#include "game/level/LE_WaveBase.h"
#define UG_CREATURE_HAS_WAVE 1
#endif
#if __has_include("game/level/LEManagerPool.h")
#include "game/level/LEManagerPool.h"
#define UG_CREATURE_HAS_POOL 1
#endif
#if __has_include("game/hud/HUD_WaveProgressIcon.h")
#include "game/hud/HUD_WaveProgressIcon.h"
#define UG_CREATURE_HAS_ICON 1
#endif

namespace ug {

void CreatureWaveLink::Win(LE_WaveBase* wave, CreatureBase* cb) {
#ifdef UG_CREATURE_HAS_WAVE
  if (wave) {
    wave->CreatureWin(cb);
    return;
  }
#else
  (void)wave;
#endif
  if (LEManager* m = LEManager::Instance()) m->CreatureWin(cb);
}

void CreatureWaveLink::Lose(LE_WaveBase* wave, CreatureBase* cb) {
#ifdef UG_CREATURE_HAS_WAVE
  if (wave) {
    wave->CreatureLose(cb);
    return;
  }
#else
  (void)wave;
#endif
  if (LEManager* m = LEManager::Instance()) m->CreatureLose(cb);
}

void CreatureWaveLink::AnimFinished(LE_WaveBase* wave, CreatureBase* cb) {
#ifdef UG_CREATURE_HAS_WAVE
  if (wave) {
    wave->CreatureAnimFinished(cb);
    return;
  }
#else
  (void)wave;
#endif
  cb->gameObject().SetActive(false);
}

int32_t CreatureWaveLink::WaveId(const LE_WaveBase* wave) {
#ifdef UG_CREATURE_HAS_WAVE
  return wave ? wave->Id() : 0;
#else
  (void)wave;
  return 0;
#endif
}

void CreatureWaveLink::IconSetTFX(HUD_WaveProgressIcon* icon, float tf) {
#ifdef UG_CREATURE_HAS_ICON
  if (icon) icon->SetTFX(tf);
#else
  (void)icon;
  (void)tf;
#endif
}

void CreatureWaveLink::IconWinning(HUD_WaveProgressIcon* icon) {
#ifdef UG_CREATURE_HAS_ICON
  if (icon) icon->SetIsWinning();
#else
  (void)icon;
#endif
}

void CreatureWaveLink::IconLosing(HUD_WaveProgressIcon* icon) {
#ifdef UG_CREATURE_HAS_ICON
  if (icon) icon->SetIsLosing();
#else
  (void)icon;
#endif
}

void CreatureWaveLink::ManaText(CreatureBase* cb, float mana) {
#ifdef UG_CREATURE_HAS_POOL
  if (LEManagerPool* pool = LEManager::Pool()) pool->AddManaTextSS(cb, mana);
#else
  (void)cb;
  (void)mana;
#endif
}

void CreatureWaveLink::DamageText(CreatureBase* cb, float amount) {
#ifdef UG_CREATURE_HAS_POOL
  if (LEManagerPool* pool = LEManager::Pool()) pool->AddDamageTextSS(cb, amount);
#else
  (void)cb;
  (void)amount;
#endif
}

}  // namespace ug
