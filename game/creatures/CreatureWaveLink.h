#pragma once
// The creature's calls out to its wave, the wave-progress marker and the pool's
// floating texts, in one place. Without a wave (tools, tests) a creature reports
// straight to the level runner.
#include <cstdint>

namespace ug {

class CreatureBase;
class LEWaveIconHooks;
class LE_WaveBase;

struct CreatureWaveLink {
  static void Win(LE_WaveBase* wave, CreatureBase* cb);
  static void Lose(LE_WaveBase* wave, CreatureBase* cb);
  static void AnimFinished(LE_WaveBase* wave, CreatureBase* cb);
  static int32_t WaveId(const LE_WaveBase* wave);
  static void IconSetTFX(LEWaveIconHooks* icon, float tf);
  static void IconWinning(LEWaveIconHooks* icon);
  static void IconLosing(LEWaveIconHooks* icon);
  static void ManaText(CreatureBase* cb, float mana);
  static void DamageText(CreatureBase* cb, float amount);
};

}  // namespace ug
