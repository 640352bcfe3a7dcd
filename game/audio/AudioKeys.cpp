/*
 * Spells the catalogue keys that carry a number or a bullet look, and lists them together with the
 * fixed ones. The list is filled through the same builders that callers use, so a listed key and a
 * requested one cannot differ in spelling.
 */
#include "game/audio/AudioKeys.h"

namespace ug::AudioKeys {

namespace {

const char* const kBulletLooks[] = {"Pea", "Cannon", "Chain"};

const char* BulletLook(int visualId) {
  // Clamped to the array: -1 gives "Pea" and 7 gives "Chain".
  return kBulletLooks[visualId < 0 ? 0 : visualId > 2 ? 2 : visualId];
}

}  // namespace

std::string BossStage(int stage) { return "BossStage_" + std::to_string(stage); }

std::string BulletTravel(int visualId, int level) {
  return std::string("BulletTravel_") + BulletLook(visualId) + "_" + std::to_string(level);
}

std::string BulletImpact(int visualId, bool effective) {
  return std::string("BulletImpact_") + BulletLook(visualId) + (effective ? "_Effective" : "_Ineffective");
}

std::string TowerLoop(const std::string& towerKind) { return "TowerLoop_" + towerKind; }

std::string EndStar(int star) { return "EndStar_" + std::to_string(star); }

const std::vector<std::string>& All() {
  // Filled on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k{TowerBuild, TowerUpgrade, TowerSell, TowerBoost, NoVoice, HeartBeat,
                               CreatureStep, CreatureHit, CreatureFall, CreatureGoal, Click,
                               EndCount, EndRank, EndWin, EndLose, RewardItem, ThemeClip, Menu1Clip,
                               // the HUD's clips
                               "acTowerMenuUp", "acTowerButtonPreview", "acTowerButtonConfirm", "acButtonConfirm",
                               "acButtonDenied", "acNextWave",
                               // the menu's sounds, in the order of its sound list
                               "PaneTransitionIn", "ButtonConfirmed", "ButtonDenied", "RewardNormal", "RewardGood",
                               "RewardExcellent"};
    for (int s = 1; s <= BossStageCount; ++s) k.push_back(BossStage(s));
    // Seven keys per look, 21 in all: five travel levels and two impacts. The bound follows the
    // size of kBulletLooks; a larger one would be clamped and repeat the "Chain" keys.
    for (int v = 0; v < 3; ++v) {
      for (int l = 1; l <= BulletLevels; ++l) k.push_back(BulletTravel(v, l));
      k.push_back(BulletImpact(v, true));
      k.push_back(BulletImpact(v, false));
    }
    for (const char* t : {"Slow", "Poison", "Chain"}) k.push_back(TowerLoop(t));
    for (int s = 1; s <= EndStarCount; ++s) k.push_back(EndStar(s));
    return k;
  }();
  return keys;
}

}  // namespace ug::AudioKeys
