/*
 * Looks up shader parameters by integer id in one map per value type, with the global shader
 * values behind them. Floats and ints stand in for each other before the globals are tried, so a
 * value on the material wins whichever setter stored it. Textures, offsets and scales have no
 * global step and end in null, 0 and 1.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(ShaderKind kind) : shader(kind) {
  // As the material's own value, this white hides any global "_Color" until it is overwritten.
  colors_[ColorId()] = Color(1.0f);
  // Kinds that fade or show by a parameter start fully shown.
  if (kind == ShaderKind::Particle || kind == ShaderKind::Glow || kind == ShaderKind::Spot) {
    floats_[Shader::PropertyToID("_Fade")] = 1.0f;
  }
  if (kind == ShaderKind::Ring) {
    floats_[Shader::PropertyToID("_RangeVisibilty")] = 1.0f;
  }
}

int Material::ColorId() {
  // The static makes the name lookup run once, on the first call.
  static const int id = Shader::PropertyToID("_Color");
  return id;
}

int Material::MainTexId() {
  static const int id = Shader::PropertyToID("_MainTex");
  return id;
}

float Material::GetFloat(int id) const {
  auto it = floats_.find(id);
  if (it != floats_.end()) {
    return it->second;
  }
  auto in = ints_.find(id);
  if (in != ints_.end()) {
    // After SetInt(id, 3) this returns 3.0, even if a global float has the same id.
    return static_cast<float>(in->second);
  }
  return Shader::HasGlobalFloat(id) ? Shader::GetGlobalFloat(id)
                                    : static_cast<float>(Shader::GetGlobalInt(id));
}

int Material::GetInt(int id) const {
  auto it = ints_.find(id);
  if (it != ints_.end()) {
    return it->second;
  }
  auto fl = floats_.find(id);
  if (fl != floats_.end()) {
    // The cast drops the fraction towards zero: 2.9 reads as 2 and -2.9 as -2.
    return static_cast<int>(fl->second);
  }
  return Shader::HasGlobalInt(id) ? Shader::GetGlobalInt(id) : static_cast<int>(Shader::GetGlobalFloat(id));
}

Color Material::GetColor(int id) const {
  auto it = colors_.find(id);
  return it != colors_.end() ? it->second : Shader::GetGlobalColor(id);
}

Vector2 Material::GetTextureOffset(int id) const {
  auto it = textureST_.find(id);
  return it != textureST_.end() ? it->second.offset : Vector2(0.0f);
}

Vector2 Material::GetTextureScale(int id) const {
  auto it = textureST_.find(id);
  return it != textureST_.end() ? it->second.scale : Vector2(1.0f);
}

std::shared_ptr<Texture2D> Material::GetTexture(int id) const {
  auto it = textures_.find(id);
  return it != textures_.end() ? it->second : nullptr;
}

}  // namespace engine
