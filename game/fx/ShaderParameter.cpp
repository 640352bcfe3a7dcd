/*
 * Looks up each shader property name during static initialisation, so that code setting a value
 * passes an integer instead of a string. Static initialisers in other source files run in no fixed
 * order relative to these, so they must not read the ids. Several constants share one name and
 * therefore one id.
 */
#include "game/fx/ShaderParameter.h"

#include "engine/render/Shader.h"

namespace ug {

using engine::Shader;

const int ShaderParameter::TreeDamage = Shader::PropertyToID("_Damage");
const int ShaderParameter::CLinearTime = Shader::PropertyToID("_CLTime");
const int ShaderParameter::CPingPongTime = Shader::PropertyToID("_CPTime");
const int ShaderParameter::CLTowerTime = Shader::PropertyToID("_CLTowerTime");
const int ShaderParameter::CLTPTime = Shader::PropertyToID("_CLTPTime");
const int ShaderParameter::CLTrailTime = Shader::PropertyToID("_CLTrailTime");
const int ShaderParameter::CLHeartTime = Shader::PropertyToID("_CLHeart");
const int ShaderParameter::CameraDistanceToTreeCenter = Shader::PropertyToID("_CamDistToTreeCen");
// The string has to match the property name in the shader letter for letter, so its spelling can't
// be changed here alone.
const int ShaderParameter::Ula_RangeIntensity = Shader::PropertyToID("_RangeVisibilty");
// TowerPlacementFade, TowerChainIdleChargeFade and BulletChainFade all resolve "_Fade". On one
// material they address the same value, and the last one written wins.
const int ShaderParameter::TowerPlacementFade = Shader::PropertyToID("_Fade");
const int ShaderParameter::TowerLevel = Shader::PropertyToID("_Level");
const int ShaderParameter::TowerPowerUp = Shader::PropertyToID("_Powerup");
// Same property as TowerLevel, so the two constants are interchangeable to the shader.
const int ShaderParameter::TowerLevelIndicator = Shader::PropertyToID("_Level");
const int ShaderParameter::TowerLevelNorm = Shader::PropertyToID("_Normal_Val");
const int ShaderParameter::TowerChainIdleChargeFade = Shader::PropertyToID("_Fade");
const int ShaderParameter::BulletChainFade = Shader::PropertyToID("_Fade");
const int ShaderParameter::LanternCrestUVOffset = Shader::PropertyToID("_Crests");
const int ShaderParameter::CreaturePathReveal = Shader::PropertyToID("_Reveal");
const int ShaderParameter::CreaturePathColor = Shader::PropertyToID("_TintColor");
const int ShaderParameter::CreatureHUD_HP = Shader::PropertyToID("_HealthRatio");
const int ShaderParameter::CreatureHUD_Poison = Shader::PropertyToID("_isPoisoned");
const int ShaderParameter::CreatureHUD_Slow = Shader::PropertyToID("_isSlowed");
const int ShaderParameter::CreatureHUD_HPSize = Shader::PropertyToID("_BillboardSize");
const int ShaderParameter::eTaro_RippleOffset = Shader::PropertyToID("_RippleOffset");
const int ShaderParameter::eTaro_RippleSpeed = Shader::PropertyToID("_RippleSpeed");
const int ShaderParameter::eTaro_RippleTexture = Shader::PropertyToID("_Ripple");
const int ShaderParameter::eTaro_Grow = Shader::PropertyToID("_Grow");
const int ShaderParameter::eTaro_EmissiveIntensity = Shader::PropertyToID("_Emissive_Intensity");
const int ShaderParameter::eTaro_PulsePower = Shader::PropertyToID("_PulsePower");

}  // namespace ug
