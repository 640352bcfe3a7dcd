#pragma once
// A material: a shader kind plus named parameters. Parameters not set on the
// material fall back to the global shader parameters, then to the shader's
// own default. Renderers give each object its own instance on first write.
#include <map>
#include <memory>
#include <optional>

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
 public:
  explicit Material(ShaderKind shader = ShaderKind::Lit);

  ShaderKind shader;
  BlendMode blend = BlendMode::Opaque;
  bool cullBackFaces = true;
  bool depthWrite = true;
  int renderQueue = 2000;  // drawn in ascending order; transparent from 3000
  std::string name;

  void SetFloat(int id, float v) { floats_[id] = v; }
  void SetInt(int id, int v) { ints_[id] = v; }
  void SetColor(int id, Color v) { colors_[id] = v; }
  void SetTexture(int id, std::shared_ptr<Texture2D> t) { textures_[id] = std::move(t); }
  void SetTextureOffset(int id, Vector2 offset) { textureST_[id].offset = offset; }
  void SetTextureScale(int id, Vector2 scale) { textureST_[id].scale = scale; }
  void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
  void SetColor(std::string_view name, Color v) { SetColor(Shader::PropertyToID(name), v); }
  void SetInt(std::string_view name, int v) { SetInt(Shader::PropertyToID(name), v); }

  // Own value, else the global, else 0 / black / (0, 0).
  float GetFloat(int id) const;
  int GetInt(int id) const;
  Color GetColor(int id) const;
  Vector2 GetTextureOffset(int id) const;
  Vector2 GetTextureScale(int id) const;
  std::shared_ptr<Texture2D> GetTexture(int id) const;
  bool HasFloat(int id) const { return floats_.count(id) != 0; }
  bool HasInt(int id) const { return ints_.count(id) != 0; }
  bool HasColor(int id) const { return colors_.count(id) != 0; }
  bool HasTextureST(int id) const { return textureST_.count(id) != 0; }

  // Common ids.
  static int ColorId();    // "_Color"
  static int MainTexId();  // "_MainTex"

  // The colour "_Color" shortcut.
  Color color() const { return GetColor(ColorId()); }
  void setColor(Color c) { SetColor(ColorId(), c); }

  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

 private:
  struct ST {
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset{0.0f, 0.0f};
  };
  std::map<int, float> floats_;
  std::map<int, int> ints_;
  std::map<int, Color> colors_;
  std::map<int, std::shared_ptr<Texture2D>> textures_;
  std::map<int, ST> textureST_;
};

}  // namespace engine
