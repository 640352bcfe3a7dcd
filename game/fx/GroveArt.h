#pragma once
// The grove's procedural art: models built from the part lists in
// content/art/models.json (merged into one vertex-coloured mesh per model, so
// each object is one draw), the materials of the visual style, and helpers that
// place things on the trunk's surface.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace ug {

class GroveArt {
 public:
  struct Part {
    std::string shape;
    std::vector<float> size;
    engine::Vector3 offset{0.0f};
    engine::Vector3 rotation{0.0f};  // degrees
    engine::Vector3 scale{1.0f};
    std::string role;  // "element", "kind", "accent", "glow" or empty for a fixed colour
    engine::Color color{1.0f};
  };

  // Null (logged) when the text is not a valid definition file.
  static std::optional<GroveArt> FromJson(std::string_view text, std::string_view source = {});
  static std::optional<GroveArt> Load(const std::filesystem::path& file);

  bool HasModel(const std::string& key) const { return models_.count(key) != 0; }
  std::vector<std::string> ModelKeys() const;
  // A model with its colour roles resolved; an unknown key gives an empty mesh (logged once).
  engine::Mesh BuildModel(const std::string& key, const std::string& element = "None",
                          const std::string& kind = "") const;
  // "TowerBase" + "Tower<kind>" + one glowing band per level above 1, slightly larger per level.
  engine::Mesh BuildTower(const std::string& kind, int level) const;

  engine::Color ElementColor(const std::string& element) const;
  engine::Color KindColor(const std::string& kind) const;
  engine::Color PaletteColor(const std::string& name) const;

  // Materials of the style.
  static std::shared_ptr<engine::Material> ModelMaterial();
  static std::shared_ptr<engine::Material> BarkMaterial();
  std::shared_ptr<engine::Material> PathMaterial() const;
  // Flat see-through glow in a palette colour (icons, pads).
  std::shared_ptr<engine::Material> GlowMaterial(const std::string& paletteName) const;
  // Lines and trails: bright along the middle, soft edges, "_Fade" 1.
  std::shared_ptr<engine::Material> StripMaterial(const std::string& paletteName) const;
  // Soft additive sparks for particle systems.
  std::shared_ptr<engine::Material> ParticleMaterial(const std::string& paletteName) const;
  // A range ring in the "range" colour ("_RangeVisibilty" 1).
  std::shared_ptr<engine::Material> RangeMaterial() const;
  // A placement spot's breathing halo in the "spot" colour ("_Fade" 1).
  std::shared_ptr<engine::Material> SpotMaterial() const;

  // Placement on a trunk of `radius` whose axis is +Y: the model's up is the outward
  // normal at (angle, height), its forward turned `heading` radians from world up.
  static engine::Matrix4 OnTrunk(float radius, float angle, float height, float heading = 0.0f);
  // A glowing strip on the trunk surface through (angle, height) points, `width` wide,
  // lifted a little off the bark; u runs 0..1 along it (for "_Reveal").
  static engine::Mesh PathStrip(float radius, std::span<const engine::Vector2> anglesAndHeights, float width);

 private:
  std::map<std::string, std::vector<Part>> models_;
  std::map<std::string, engine::Color> elements_;
  std::map<std::string, engine::Color> kinds_;
  std::map<std::string, engine::Color> palette_;
};

}  // namespace ug
