#pragma once
// The shader property ids the game sets, resolved from their names once.
namespace ug {

struct ShaderParameter {
  static const int TreeDamage;                  // "_Damage"
  static const int CLinearTime;                 // "_CLTime"
  static const int CPingPongTime;               // "_CPTime"
  static const int CLTowerTime;                 // "_CLTowerTime"
  static const int CLTPTime;                    // "_CLTPTime"
  static const int CLTrailTime;                 // "_CLTrailTime"
  static const int CLHeartTime;                 // "_CLHeart"
  static const int CameraDistanceToTreeCenter;  // "_CamDistToTreeCen"
  static const int Ula_RangeIntensity;          // "_RangeVisibilty"
  static const int TowerPlacementFade;          // "_Fade"
  static const int TowerLevel;                  // "_Level"
  static const int TowerPowerUp;                // "_Powerup"
  static const int TowerLevelIndicator;         // "_Level"
  static const int TowerLevelNorm;              // "_Normal_Val"
  static const int TowerChainIdleChargeFade;    // "_Fade"
  static const int BulletChainFade;             // "_Fade"
  static const int LanternCrestUVOffset;        // "_Crests"
  static const int CreaturePathReveal;          // "_Reveal"
  static const int CreaturePathColor;           // "_TintColor"
  static const int CreatureHUD_HP;              // "_HealthRatio"
  static const int CreatureHUD_Poison;          // "_isPoisoned"
  static const int CreatureHUD_Slow;            // "_isSlowed"
  static const int CreatureHUD_HPSize;          // "_BillboardSize"
  static const int eTaro_RippleOffset;          // "_RippleOffset"
  static const int eTaro_RippleSpeed;           // "_RippleSpeed"
  static const int eTaro_RippleTexture;         // "_Ripple"
  static const int eTaro_Grow;                  // "_Grow"
  static const int eTaro_EmissiveIntensity;     // "_Emissive_Intensity"
  static const int eTaro_PulsePower;            // "_PulsePower"
};

}  // namespace ug
