#pragma once
// Shader property names resolved to integer ids, and the global shader
// parameters every material falls back to ("_Damage", the effect clocks, ...).
#include <string>
#include <string_view>

#include "engine/core/Maths.h"

namespace engine {

class Shader {
 public:
  // The same name always gives the same id within a run; ids start at 1.
  static int PropertyToID(std::string_view name);
  // Empty for an unknown id.
  static const std::string& PropertyName(int id);

  static void SetGlobalFloat(int id, float value);
  static void SetGlobalInt(int id, int value);
  static void SetGlobalColor(int id, Color value);
  static void SetGlobalFloat(std::string_view name, float value) { SetGlobalFloat(PropertyToID(name), value); }
  static void SetGlobalColor(std::string_view name, Color value) { SetGlobalColor(PropertyToID(name), value); }
  // 0 / black when never set.
  static float GetGlobalFloat(int id);
  static int GetGlobalInt(int id);
  static Color GetGlobalColor(int id);
  static bool HasGlobalFloat(int id);
  static bool HasGlobalInt(int id);
  static bool HasGlobalColor(int id);
  static void ClearGlobals();
  // Every id has its slot from PropertyToID on, so setting one never allocates; a
  // negative id names none (set: ignored, read: unset).
};

// The shader programs the backends know. Materials name one of them.
enum class ShaderKind {
  Lit = 0,       // diffuse + ambient lighting, _Color x _MainTex, optional vertex colour; lit
                 // from within by "_Level", "_Fade" (charge) and "_Emissive_Intensity" (pulsing
                 // "_PulsePower" times a second), swollen by "_Grow", rippled by "_RippleOffset"
  Bark,          // the trunk: procedural bark, darkened and cracked by the global "_Damage"
  Path,          // glowing strip revealed along u by "_Reveal", tinted by "_TintColor"
  Unlit,         // flat _Color x _MainTex
  Particle,      // soft round quads with vertex colour, faded by "_Fade"
  HealthBar,     // a camera-facing bar filled to "_HealthRatio", tinted by "_isSlowed" and
                 // "_isPoisoned", "_BillboardSize" times the mesh's size
  Glow,          // lines and trails: bright along the strip's middle, faded by "_Fade"
  Ring,          // a range ring (u round, v inwards from the rim), shown "_RangeVisibilty" much
  Spot,          // a placement spot's breathing halo on "_CLTPTime", put out by "_Fade" 0
  Count
};

enum class BlendMode { Opaque = 0, Alpha, Additive };

}  // namespace engine
