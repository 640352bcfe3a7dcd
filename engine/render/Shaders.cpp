/*
 * Supplies the GLSL ES text that the renderer compiles, one fragment stage per shader kind plus a
 * separate pair for the UI. Mesh kinds share a vertex prelude whose five outputs each mesh
 * fragment stage declares again, so a change to those names or types has to be made in all of them
 * or programs stop linking. Vertex and Fragment choose by ShaderKind and are meant to be called
 * with the same kind. The returned pointers refer to storage that lasts as long as the program, so
 * callers don't free them.
 */
#include "engine/render/Shaders.h"

#include <string>

namespace engine::Shaders {

// Uniforms named like material properties ("_Color", "_Damage", ...) are filled
// from the material, else from the global shader parameters. "ug_" uniforms are
// the renderer's own. "_X_ST" holds texture X's scale (xy) and offset (zw).

namespace {

// What every mesh vertex stage takes in and hands on.
constexpr const char* kVertexPrelude = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 ug_Model;
uniform mat4 ug_ViewProj;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_rawUv;
out vec4 v_color;
)";

// Meshes where they are modelled, except that a body can swell ("_Grow", in steps of
// a twelfth of its size about its origin) and ripple along its normals ("_RippleOffset"
// deep, "_RippleSpeed" waves per second on the effects clock); both are 0 on
// everything but the boss.
constexpr const char* kMeshBody = R"(uniform mat3 ug_NormalMatrix;
uniform vec4 _MainTex_ST;
uniform float _Grow;
uniform float _RippleOffset;
uniform float _RippleSpeed;
uniform float _CLTime;
void main() {
  vec3 p = a_position * (1.0 + max(_Grow, 0.0) / 12.0);
  float wave = sin(dot(a_position, vec3(23.0, 31.0, 17.0)) + _CLTime * _RippleSpeed * 6.2831853);
  p += a_normal * (_RippleOffset * 0.018 * wave);
  vec4 world = ug_Model * vec4(p, 1.0);
  v_worldPos = world.xyz;
  v_normal = normalize(ug_NormalMatrix * a_normal);
  vec4 st = _MainTex_ST;
  if (st.x == 0.0 && st.y == 0.0) st = vec4(1.0, 1.0, st.zw);
  v_uv = a_uv * st.xy + st.zw;
  v_rawUv = a_uv;
  v_color = a_color;
  gl_Position = ug_ViewProj * world;
}
)";

// A mesh in the XY plane turned to face the camera about the object's origin.
constexpr const char* kBillboardBody = R"(uniform vec3 ug_CameraRight;
uniform vec3 ug_CameraUp;
uniform float _BillboardSize;
void main() {
  float size = _BillboardSize > 0.0 ? _BillboardSize : 1.0;
  vec3 centre = (ug_Model * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
  vec3 world = centre + (ug_CameraRight * a_position.x + ug_CameraUp * a_position.y) * size;
  v_worldPos = world;
  v_normal = normalize(cross(ug_CameraUp, ug_CameraRight));
  v_uv = a_uv;
  v_rawUv = a_uv;
  v_color = a_color;
  gl_Position = ug_ViewProj * vec4(world, 1.0);
}
)";

// Joined once, on the first call; the prelude goes first because it holds the #version line, which
// GLSL ES 3.00 wants at the very start. In the body, _Grow 3 scales by 1 + 3/12 = 1.25. A
// _MainTex_ST scale of 0, 0 (a uniform never set) counts as 1, 1, else the whole mesh would sample
// a single point.
const std::string& MeshVertexSource() {
  static const std::string source = std::string(kVertexPrelude) + kMeshBody;
  return source;
}

// Only the model matrix's image of the origin is used, so the object's rotation and scale have no
// effect and _BillboardSize alone sets the size (1 when it is 0 or unset). The mesh's z is
// ignored.
const std::string& BillboardVertexSource() {
  static const std::string source = std::string(kVertexPrelude) + kBillboardBody;
  return source;
}

// The fill runs over the inside of the frame, not the whole quad: t = (u - 0.035) / 0.93, so a
// ratio of 0.25 fills up to u = 0.2675. At 0 nothing is filled, since the inner test is strict.
// Tints apply in order, each by half: slowed and poisoned together leave a quarter health colour,
// a quarter blue and half violet.
const char* kHealthBar = R"(#version 300 es
precision highp float;
in vec3 v_worldPos; in vec3 v_normal; in vec2 v_uv; in vec2 v_rawUv; in vec4 v_color;
uniform float _HealthRatio;
uniform float _isSlowed;
uniform float _isPoisoned;
out vec4 fragColor;
void main() {
  // A dark frame round a dark well, filled from the left to the health left: green when
  // full, yellow at half, red when nearly gone; frost blue while slowed, violet while
  // poisoned.
  vec2 uv = v_rawUv;
  float r = clamp(_HealthRatio, 0.0, 1.0);
  const vec2 edge = vec2(0.035, 0.2);
  bool inner = all(greaterThan(uv, edge)) && all(lessThan(uv, 1.0 - edge));
  float t = (uv.x - edge.x) / (1.0 - 2.0 * edge.x);
  vec3 fill = mix(vec3(0.9, 0.12, 0.08), vec3(0.98, 0.82, 0.12), smoothstep(0.15, 0.5, r));
  fill = mix(fill, vec3(0.25, 0.88, 0.3), smoothstep(0.5, 0.85, r));
  fill = mix(fill, vec3(0.35, 0.65, 1.0), 0.5 * step(0.5, _isSlowed));
  fill = mix(fill, vec3(0.62, 0.25, 0.85), 0.5 * step(0.5, _isPoisoned));
  fill *= 0.8 + 0.35 * uv.y;
  vec3 c = inner ? (t <= r ? fill : vec3(0.16, 0.12, 0.12)) : vec3(0.03, 0.03, 0.04);
  fragColor = vec4(c, 0.92);
}
)";

// ug_LightDir points the way the light travels, hence the minus signs, and has to be of unit
// length. The wrap term is 1 facing the light, 0.1 side-on and 0 facing away. Each effect adds to
// the lit colour and vanishes when its uniform is 0. For example, _Level 0.6 adds 0.6 * 0.45 =
// 0.27 of the base colour where it is fully pale. _PulsePower 0 gives cos(0) = 1, a steady full
// beat.
const char* kLit = R"(#version 300 es
precision highp float;
in vec3 v_worldPos; in vec3 v_normal; in vec2 v_uv; in vec2 v_rawUv; in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform float _Powerup;
uniform float _Level;
uniform float _Fade;
uniform float _Emissive_Intensity;
uniform float _PulsePower;
uniform float _CLTime;
uniform vec3 ug_LightDir;
uniform vec3 ug_CameraPos;
uniform vec4 ug_LightColor;
uniform vec4 ug_Ambient;
out vec4 fragColor;
void main() {
  vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
  vec3 n = normalize(v_normal);
  float diff = max(dot(n, -ug_LightDir), 0.0);
  float wrap = diff * 0.8 + 0.2 * (dot(n, -ug_LightDir) * 0.5 + 0.5);
  vec3 view = normalize(ug_CameraPos - v_worldPos);
  float rim = pow(1.0 - max(dot(n, view), 0.0), 3.0);
  vec3 lit = base.rgb * (ug_Ambient.rgb + ug_LightColor.rgb * wrap) + rim * 0.25 * base.rgb;
  lit += _EmissionColor.rgb + _Powerup * vec3(0.35, 0.3, 0.1) * rim * 3.0;
  // A tower's level (0.2 per level) lights its pale parts, its bands and accents, from within.
  float pale = smoothstep(0.55, 0.85, max(base.r, max(base.g, base.b)));
  lit += base.rgb * pale * clamp(_Level, 0.0, 1.0) * 0.45;
  // A charged chain tower crackles blue-white at its edges.
  lit += vec3(0.45, 0.7, 1.0) * clamp(_Fade, 0.0, 1.0) * (0.12 + rim * 0.9);
  // The boss glows ember-red, beating _PulsePower times a second (0 = steady).
  float beat = 0.6 + 0.4 * cos(_CLTime * _PulsePower * 6.2831853);
  lit += vec3(1.0, 0.32, 0.08) * (clamp(_Emissive_Intensity, 0.0, 40.0) / 40.0) * beat * (0.5 + rim);
  fragColor = vec4(lit, base.a);
}
)";

// The texture's height coordinate comes from world y, so stacked trunk pieces line up but a trunk
// moved up or down slides through its bark. At the default length, y = 12 is 1.5 repeats. The
// crack glow is multiplied by the damage a second time because a bright green channel alone can
// pass the threshold: 0 + 0.3 - 0.1 = 0.2 is above 0.15.
const char* kBark = R"(#version 300 es
precision highp float;
in vec3 v_worldPos; in vec3 v_normal; in vec2 v_uv; in vec2 v_rawUv; in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Damage;
uniform float _BarkWrap;
uniform float _BarkLength;
uniform vec3 ug_LightDir;
uniform vec4 ug_LightColor;
uniform vec4 ug_Ambient;
out vec4 fragColor;
void main() {
  // The bark texture wraps _BarkWrap times round the trunk (once when unset) and
  // repeats every _BarkLength units up it (8 when unset).
  float wrap = _BarkWrap > 0.0 ? _BarkWrap : 1.0;
  float len = _BarkLength > 0.0 ? _BarkLength : 8.0;
  vec4 t = texture(_MainTex, vec2(v_rawUv.x * wrap, v_worldPos.y / len));
  vec3 bark = t.rgb * _Color.rgb;
  // Damage dries the bark and opens glowing cracks (alpha of the texture).
  float dmg = clamp(_Damage, 0.0, 1.0);
  float crack = t.a * smoothstep(0.15, 0.6, dmg + t.g * 0.3 - 0.1);
  bark = mix(bark, bark * vec3(0.6, 0.52, 0.5), dmg * 0.6);
  float diff = max(dot(normalize(v_normal), -ug_LightDir), 0.0) * 0.75 + 0.25;
  vec3 lit = bark * (ug_Ambient.rgb + ug_LightColor.rgb * diff) + crack * vec3(1.0, 0.35, 0.1) * dmg * 1.4;
  fragColor = vec4(lit, 1.0);
}
)";

// With _Reveal 0.5 the strip is fully shown up to u = 0.48 and gone at 0.5. The front is off below
// 0.001 and fades out from 0.97 to 1, so neither an unstarted nor a finished path keeps a bright
// tip. The flow pattern moves 4 / 40 = 0.1 of u per second towards the end.
const char* kPath = R"(#version 300 es
precision highp float;
in vec3 v_worldPos; in vec3 v_normal; in vec2 v_uv; in vec2 v_rawUv; in vec4 v_color;
uniform vec4 _TintColor;
uniform float _Reveal;
uniform float _CLTime;
out vec4 fragColor;
void main() {
  // Revealed from the start of the strip (u = 0) to _Reveal, with a bright front
  // while it grows; soft edges, a brighter centre line and faded ends.
  float u = v_rawUv.x;
  float shown = 1.0 - smoothstep(_Reveal - 0.02, _Reveal, u);
  float across = 1.0 - abs(v_rawUv.y * 2.0 - 1.0);
  float core = smoothstep(0.0, 0.7, across);
  float line = smoothstep(0.7, 1.0, across);
  float ends = smoothstep(0.0, 0.015, u) * (1.0 - smoothstep(0.985, 1.0, u));
  float flow = 0.75 + 0.25 * sin((u * 40.0 - _CLTime * 4.0));
  float front = smoothstep(0.06, 0.0, abs(u - _Reveal)) * step(0.001, _Reveal) *
                (1.0 - smoothstep(0.97, 1.0, _Reveal)) * core;
  vec3 c = _TintColor.rgb * (core * flow * 0.75 + line * 0.5 + front * 1.5);
  fragColor = vec4(c, clamp((core * shown * _TintColor.a + front * 0.5) * ends, 0.0, 1.0) * v_color.a);
}
)";

const char* kUnlit = R"(#version 300 es
precision highp float;
in vec3 v_worldPos; in vec3 v_normal; in vec2 v_uv; in vec2 v_rawUv; in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv) * _Color * v_color; }
)";

// Here _Fade scales the alpha, so 0 hides the particle, whereas in kLit 0 only removes the
// crackle. d is 0 at the quad's centre and 1 at the middle of each side.
const char* kParticle = R"(#version 300 es
precision highp float;
in vec3 v_worldPos; in vec3 v_normal; in vec2 v_uv; in vec2 v_rawUv; in vec4 v_color;
uniform vec4 _Color;
uniform float _Fade;
out vec4 fragColor;
void main() {
  // A soft round spot with a brighter core, faded out by "_Fade" (1 = fully there).
  float d = length(v_rawUv * 2.0 - 1.0);
  float a = smoothstep(1.0, 0.2, d);
  vec3 c = _Color.rgb * v_color.rgb * (1.0 + 0.6 * smoothstep(0.45, 0.0, d));
  fragColor = vec4(c, _Color.a * v_color.a * a * clamp(_Fade, 0.0, 1.0));
}
)";

// across is 0 at both edges and 1 in the middle. The extra brightness starts at across 0.6, so it
// covers v from 0.3 to 0.7 and lifts the colour from 0.75 to 1.35 times.
const char* kGlow = R"(#version 300 es
precision highp float;
in vec3 v_worldPos; in vec3 v_normal; in vec2 v_uv; in vec2 v_rawUv; in vec4 v_color;
uniform vec4 _Color;
uniform float _Fade;
out vec4 fragColor;
void main() {
  // Strips (lines, trails) glow brightest along their middle (v = 0.5) and fade to
  // their edges; the vertex colour carries a trail's fade along its length.
  float across = 1.0 - abs(v_rawUv.y * 2.0 - 1.0);
  float body = smoothstep(0.0, 0.8, across);
  vec3 c = _Color.rgb * v_color.rgb * (0.75 + 0.6 * smoothstep(0.6, 1.0, across));
  fragColor = vec4(c, _Color.a * v_color.a * body * clamp(_Fade, 0.0, 1.0));
}
)";

// The dashes read v_uv so that the texture offset turns them, while the rim and wash read v_rawUv
// so that scrolling can't move them inwards. One unit of scaled u holds 36 dashes, so an offset of
// 1/36 moves them on by one. The rim is at full strength for v between 0.03 and 0.06.
const char* kRing = R"(#version 300 es
precision highp float;
in vec3 v_worldPos; in vec3 v_normal; in vec2 v_uv; in vec2 v_rawUv; in vec4 v_color;
uniform vec4 _Color;
uniform float _RangeVisibilty;
out vec4 fragColor;
void main() {
  // A range: u runs round it, v from the rim (0) inwards (1). A dashed bright rim that
  // turns as the texture offset scrolls, over a light wash that fades towards the middle;
  // all of it shown "_RangeVisibilty" much.
  float v = v_rawUv.y;
  float rim = smoothstep(0.0, 0.03, v) * (1.0 - smoothstep(0.06, 0.16, v));
  float dash = 0.55 + 0.45 * step(0.5, fract(v_uv.x * 36.0));
  float wash = (1.0 - smoothstep(0.1, 1.0, v)) * 0.3;
  float a = (rim * dash + wash) * _Color.a * v_color.a * clamp(_RangeVisibilty, 0.0, 1.0);
  fragColor = vec4(_Color.rgb * v_color.rgb * (0.8 + 0.5 * rim), a);
}
)";

// The sixth power narrows the arc: a quarter turn from its peak it is down to 0.5^6, about 0.016.
// The cosine repeats per unit of u, so the halo has no seam. At their peaks the alpha terms add up
// to 0.45 + 0.4 + 0.3 = 1.15, hence the final clamp.
const char* kSpot = R"(#version 300 es
precision highp float;
in vec3 v_worldPos; in vec3 v_normal; in vec2 v_uv; in vec2 v_rawUv; in vec4 v_color;
uniform vec4 _Color;
uniform float _Fade;
uniform float _CLTPTime;
out vec4 fragColor;
void main() {
  // A placement spot's halo: a soft band (u round it, v across) that breathes every
  // 2 s of the spot clock, with a brighter arc going round every 5 s; "_Fade" 0 puts
  // it out (a spot that cannot be built on).
  float across = 1.0 - abs(v_rawUv.y * 2.0 - 1.0);
  float band = smoothstep(0.0, 0.7, across);
  float breath = 0.5 + 0.5 * sin(_CLTPTime * 3.14159265);
  float arc = pow(0.5 + 0.5 * cos((v_rawUv.x - _CLTPTime * 0.2) * 6.2831853), 6.0);
  vec3 c = _Color.rgb * (0.85 + 0.5 * breath) + vec3(1.0, 0.95, 0.7) * arc * 0.6;
  float a = band * (0.45 + 0.4 * breath + 0.3 * arc) * _Color.a * clamp(_Fade, 0.0, 1.0);
  fragColor = vec4(c, clamp(a, 0.0, 1.0));
}
)";

}  // namespace

const char* MeshVertex() {
  return MeshVertexSource().c_str();
}

// There is no default label, so compilers that warn about unhandled enum values will point out a
// newly added kind. Count, or a value outside the enum, ends up as kUnlit rather than null.
const char* Fragment(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::Lit:
      return kLit;
    case ShaderKind::Bark:
      return kBark;
    case ShaderKind::Path:
      return kPath;
    case ShaderKind::Unlit:
      return kUnlit;
    case ShaderKind::Particle:
      return kParticle;
    case ShaderKind::HealthBar:
      return kHealthBar;
    case ShaderKind::Glow:
      return kGlow;
    case ShaderKind::Ring:
      return kRing;
    case ShaderKind::Spot:
      return kSpot;
    case ShaderKind::Count:
      break;
  }
  return kUnlit;
}

// Only the health bar faces the camera; the other kinds keep the orientation of their mesh.
const char* Vertex(ShaderKind kind) {
  return kind == ShaderKind::HealthBar ? BillboardVertexSource().c_str() : MeshVertex();
}

// Positions are in the units of ug_ScreenSize with the origin at the bottom left: on a 1920 by
// 1080 screen (0, 0) goes to (-1, -1) and (960, 540) to (0, 0). The screen size must not be zero.
// Location 1 is the uv here but the normal in the mesh layout, so vertex arrays can't be shared.
const char* UIVertex() {
  return R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 ug_ScreenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / ug_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

const char* UIFragment() {
  return R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D ug_Texture;
uniform int ug_AlphaTexture;
out vec4 fragColor;
void main() {
  vec4 t = texture(ug_Texture, v_uv);
  fragColor = ug_AlphaTexture != 0 ? vec4(v_color.rgb, v_color.a * t.r) : v_color * t;
}
)";
}

}  // namespace engine::Shaders
