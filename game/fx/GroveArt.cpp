/*
 * Turns a JSON art definition into meshes, colours and materials. Loading fills a table of part
 * lists by model key and three colour tables, passing over entries it can't read instead of
 * refusing the whole text. Building looks a key up, makes a primitive for each part, paints its
 * vertices with a fixed or role colour and appends it to a single mesh; a tower is put together
 * from several such models. Materials take their tints from the same palette. OnTrunk and
 * PathStrip use no loaded data: they map an angle and height round the +Y axis to points on the
 * trunk.
 */
#include "game/fx/GroveArt.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/ProceduralMesh.h"

namespace ug {

using engine::Color;
using engine::Mesh;
using engine::Vector3;
namespace PM = engine::ProceduralMesh;

namespace {

// Takes three or more numbers; a missing fourth means alpha 1. On failure `out` is left untouched,
// and FromJson relies on that to keep a part's default colour.
bool ReadColor(const nlohmann::json& j, Color& out) {
  if (!j.is_array() || j.size() < 3) {
    return false;
  }
  for (const auto& v : j) {
    if (!v.is_number()) {
      return false;
    }
  }
  out =
      Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f);
  return true;
}

// Needs exactly three numbers. FromJson ignores the result: a malformed offset, rotation or scale
// leaves the Part default (0, 0 and 1) in place.
bool ReadVec3(const nlohmann::json& j, Vector3& out) {
  if (!j.is_array() || j.size() != 3) {
    return false;
  }
  for (const auto& v : j) {
    if (!v.is_number()) {
      return false;
    }
  }
  out = Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
  return true;
}

// Lets a part list fewer sizes than its shape takes: a box with size [2] becomes 2 x 1 x 1.
float At(const std::vector<float>& v, size_t i, float fallback) {
  return i < v.size() ? v[i] : fallback;
}

Mesh Shape(const GroveArt::Part& p) {
  const auto& s = p.size;
  // Low tessellation: models are small on a phone screen and every triangle costs.
  if (p.shape == "sphere") {
    // Eyes, bullets and other small balls are a few pixels across: fewer facets.
    const float r = At(s, 0, 0.5f);
    return r < 0.2f ? PM::Sphere(r, 8, 5) : PM::Sphere(r, 12, 7);
  }
  if (p.shape == "box") {
    return PM::Box({At(s, 0, 1), At(s, 1, 1), At(s, 2, 1)});
  }
  if (p.shape == "capsule") {
    return PM::Capsule(At(s, 0, 0.25f), At(s, 1, 1), 10, 3);
  }
  if (p.shape == "cylinder") {
    return PM::Cylinder(At(s, 0, 0.5f), At(s, 1, 1), 12, 1, true);
  }
  if (p.shape == "cone") {
    return PM::Cone(At(s, 0, 0.5f), At(s, 1, 1), 12, true);
  }
  if (p.shape == "ring") {
    return PM::Ring(At(s, 0, 0.3f), At(s, 1, 0.5f), 20);
  }
  // An unknown shape name gives an empty mesh, so the part adds no vertices while the rest of the
  // model is still built.
  return Mesh();
}

// Shared set-up for the see-through materials. Depth writes are off so that one such surface
// doesn't hide another behind it, and both faces are drawn. Each call makes a new material, so a
// caller may change its copy without touching others.
std::shared_ptr<engine::Material> SeeThrough(engine::ShaderKind kind, const std::string& name, Color colour,
                                             engine::BlendMode blend) {
  auto m = std::make_shared<engine::Material>(kind);
  m->name = name;
  m->blend = blend;
  m->depthWrite = false;
  m->cullBackFaces = false;
  m->renderQueue = 3000;
  m->setColor(colour);
  return m;
}

}  // namespace

std::optional<GroveArt> GroveArt::FromJson(std::string_view text, std::string_view source) {
  std::string why;
  std::optional<nlohmann::json> parsed = engine::ParseJson(text, &why);
  // Text that parses but has no "models" object is made an error here, because the model loop
  // below indexes that table without checking again.
  if (parsed && !(parsed->is_object() && parsed->contains("models") && (*parsed)["models"].is_object())) {
    why = "no \"models\" table";
  }
  if (!why.empty()) {
    engine::LogError("Art definitions unreadable: " + std::string(source.empty() ? "(text)" : source) + ": " + why);
    return std::nullopt;
  }
  nlohmann::json j = std::move(*parsed);
  GroveArt art;
  // A missing palette becomes an empty object, and one of another type is skipped; the colour
  // look-ups then answer with their fallbacks.
  const nlohmann::json palette = j.value("palette", nlohmann::json::object());
  if (palette.is_object()) {
    for (const char* group : {"element", "kind"}) {
      if (!palette.contains(group) || !palette[group].is_object()) {
        continue;
      }
      for (auto it = palette[group].begin(); it != palette[group].end(); ++it) {
        Color c;
        if (ReadColor(it.value(), c)) {
          (std::string(group) == "element" ? art.elements_ : art.kinds_)[it.key()] = c;
        }
      }
    }
    // The nested "element" and "kind" tables come past here too. Being objects they fail
    // ReadColor, so just the plain colour arrays land in palette_.
    for (auto it = palette.begin(); it != palette.end(); ++it) {
      Color c;
      if (ReadColor(it.value(), c)) {
        art.palette_[it.key()] = c;
      }
    }
  }
  for (auto it = j["models"].begin(); it != j["models"].end(); ++it) {
    if (!it.value().is_array()) {
      engine::LogWarning("Art model is not a part list: " + it.key());
      continue;
    }
    std::vector<Part> parts;
    for (const auto& pj : it.value()) {
      // A part without a shape name is dropped on its own; the model keeps its other parts.
      if (!pj.is_object() || !pj.contains("shape") || !pj["shape"].is_string()) {
        continue;
      }
      Part p;
      p.shape = pj["shape"].get<std::string>();
      if (pj.contains("size") && pj["size"].is_array()) {
        for (const auto& v : pj["size"]) {
          if (v.is_number()) {
            p.size.push_back(v.get<float>());
          }
        }
      }
      if (pj.contains("offset")) {
        ReadVec3(pj["offset"], p.offset);
      }
      if (pj.contains("rotation")) {
        ReadVec3(pj["rotation"], p.rotation);
      }
      if (pj.contains("scale")) {
        ReadVec3(pj["scale"], p.scale);
      }
      if (pj.contains("color")) {
        // A string names a role that BuildModel resolves later, since it depends on the element or
        // kind asked for. Anything else is tried as a fixed colour.
        if (pj["color"].is_string()) {
          p.role = pj["color"].get<std::string>();
        } else {
          ReadColor(pj["color"], p.color);
        }
      }
      parts.push_back(std::move(p));
    }
    art.models_[it.key()] = std::move(parts);
  }
  return art;
}

std::optional<GroveArt> GroveArt::Load(const std::filesystem::path& file) {
  auto text = engine::ReadTextFile(file);
  if (!text) {
    engine::LogError("Art definitions missing: " + file.string());
    return std::nullopt;
  }
  return FromJson(*text, file.string());
}

std::vector<std::string> GroveArt::ModelKeys() const {
  std::vector<std::string> keys;
  for (const auto& [k, v] : models_) {
    keys.push_back(k);
  }
  return keys;
}

// Unknown elements, like unknown kinds below, come out light grey, while an unknown palette name
// gives opaque white.
Color GroveArt::ElementColor(const std::string& element) const {
  auto it = elements_.find(element);
  return it != elements_.end() ? it->second : Color(0.8f, 0.8f, 0.8f, 1.0f);
}

Color GroveArt::KindColor(const std::string& kind) const {
  auto it = kinds_.find(kind);
  return it != kinds_.end() ? it->second : Color(0.8f, 0.8f, 0.8f, 1.0f);
}

Color GroveArt::PaletteColor(const std::string& name) const {
  auto it = palette_.find(name);
  return it != palette_.end() ? it->second : Color(1.0f);
}

Mesh GroveArt::BuildModel(const std::string& key, const std::string& element, const std::string& kind) const {
  Mesh out;
  auto it = models_.find(key);
  if (it == models_.end()) {
    engine::LogWarning("Art model not found: " + key);
    return out;
  }
  // A role outside the four handled here leaves `c` at the part's own colour, which is white when
  // the definition gave the role as a string.
  for (const Part& p : it->second) {
    Mesh m = Shape(p);
    Color c = p.color;
    if (p.role == "element") {
      c = ElementColor(element);
    }
    if (p.role == "kind") {
      c = KindColor(kind);
    }
    if (p.role == "accent") {
      // Blends 45% of the way to white: a kind channel of 0.2 becomes 0.2 * 0.55 + 0.45 = 0.56.
      c = glm::mix(KindColor(kind), Color(1.0f), 0.45f);
    }
    if (p.role == "glow") {
      c = PaletteColor("glow");
    }
    // The colour goes into the vertices, one entry per position, so parts of different colours can
    // share one mesh and one material.
    m.colors.assign(m.positions.size(), c);
    // The matrices apply to a vertex in reverse order of these calls: scale first, then the turns
    // about Z, X and Y, then the offset. Reordering them would make the offset turn or stretch
    // with the part.
    engine::Matrix4 t = glm::translate(engine::Matrix4(1.0f), p.offset);
    t = glm::rotate(t, glm::radians(p.rotation.y), Vector3(0, 1, 0));
    t = glm::rotate(t, glm::radians(p.rotation.x), Vector3(1, 0, 0));
    t = glm::rotate(t, glm::radians(p.rotation.z), Vector3(0, 0, 1));
    t = glm::scale(t, p.scale);
    out.Append(m, t);
  }
  return out;
}

// Level 3 gives the base at its normal size, the kind's model scaled by 1 + 0.08 * 2 = 1.16, and
// two bands at heights 0 and 0.06. Levels below 1 count as 1, which adds no band. A kind without a
// model logs a warning and leaves the base and bands.
Mesh GroveArt::BuildTower(const std::string& kind, int level) const {
  level = std::max(1, level);
  Mesh out = BuildModel("TowerBase", "None", kind);
  const float grow = 1.0f + 0.08f * static_cast<float>(level - 1);
  out.Append(BuildModel("Tower" + kind, "None", kind), glm::scale(engine::Matrix4(1.0f), Vector3(grow)));
  for (int l = 2; l <= level; ++l) {
    out.Append(BuildModel("TowerLevelBand", "None", kind),
               glm::translate(engine::Matrix4(1.0f), Vector3(0, 0.06f * static_cast<float>(l - 2), 0)));
  }
  return out;
}

std::shared_ptr<engine::Material> GroveArt::ModelMaterial() {
  auto m = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
  m->name = "Model";
  return m;
}

std::shared_ptr<engine::Material> GroveArt::BarkMaterial() {
  auto m = std::make_shared<engine::Material>(engine::ShaderKind::Bark);
  m->name = "Bark";
  return m;
}

std::shared_ptr<engine::Material> GroveArt::PathMaterial() const {
  auto m = std::make_shared<engine::Material>(engine::ShaderKind::Path);
  m->name = "CreaturePath";
  m->blend = engine::BlendMode::Additive;
  m->depthWrite = false;
  m->cullBackFaces = false;
  m->renderQueue = 3000;
  // The colour is set through "_TintColor" here, not with setColor as in SeeThrough.
  m->SetColor("_TintColor", PaletteColor("path"));
  m->SetFloat("_Reveal", 1.0f);
  return m;
}

std::shared_ptr<engine::Material> GroveArt::GlowMaterial(const std::string& paletteName) const {
  return SeeThrough(engine::ShaderKind::Unlit, paletteName, PaletteColor(paletteName), engine::BlendMode::Alpha);
}

std::shared_ptr<engine::Material> GroveArt::StripMaterial(const std::string& paletteName) const {
  return SeeThrough(engine::ShaderKind::Glow, paletteName, PaletteColor(paletteName), engine::BlendMode::Alpha);
}

std::shared_ptr<engine::Material> GroveArt::ParticleMaterial(const std::string& paletteName) const {
  return SeeThrough(engine::ShaderKind::Particle, paletteName, PaletteColor(paletteName),
                    engine::BlendMode::Additive);
}

std::shared_ptr<engine::Material> GroveArt::RangeMaterial() const {
  return SeeThrough(engine::ShaderKind::Ring, "range", PaletteColor("range"), engine::BlendMode::Alpha);
}

std::shared_ptr<engine::Material> GroveArt::SpotMaterial() const {
  return SeeThrough(engine::ShaderKind::Spot, "spot", PaletteColor("spot"), engine::BlendMode::Additive);
}

// Angle 0 faces +Z and pi/2 faces +X. The result is a pure rotation plus a position, so callers
// can turn its upper 3x3 part into a quaternion.
engine::Matrix4 GroveArt::OnTrunk(float radius, float angle, float height, float heading) {
  const Vector3 n(std::sin(angle), 0.0f, std::cos(angle));
  const Vector3 p = n * radius + Vector3(0, height, 0);
  // Basis: model +Y = outward normal, +Z = along the surface (world up turned by heading).
  const Vector3 upSurface(0, 1, 0);
  // The normal is horizontal, so this cross product can't vanish. It gives (cos, 0, -sin), the
  // direction of growing angle, towards which a positive heading turns the forward axis.
  const Vector3 side = glm::normalize(glm::cross(upSurface, n));  // tangent round the trunk
  const Vector3 fwd = glm::normalize(upSurface * std::cos(heading) + side * std::sin(heading));
  // Y cross Z gives X, which keeps the basis right-handed; swapping the operands would mirror the
  // model.
  const Vector3 x = glm::cross(n, fwd);
  engine::Matrix4 m(1.0f);
  m[0] = engine::Vector4(x, 0);
  m[1] = engine::Vector4(n, 0);
  m[2] = engine::Vector4(fwd, 0);
  m[3] = engine::Vector4(p, 1);
  return m;
}

// Makes two vertices per point, one on each side of the line, and joins neighbouring pairs with
// two triangles: 3 points give 6 vertices and 12 indices. Fewer than two points give an empty
// mesh. Neighbouring points must differ, because the width direction comes from normalizing a
// product with the step between them.
Mesh GroveArt::PathStrip(float radius, std::span<const engine::Vector2> pts, float width) {
  Mesh m;
  if (pts.size() < 2) {
    return m;
  }
  std::vector<Vector3> pos;
  for (const auto& p : pts) {
    pos.push_back(Vector3(std::sin(p.x), 0, std::cos(p.x)) * (radius + 0.04f) + Vector3(0, p.y, 0));
  }
  float total = 0;
  for (size_t i = 1; i < pos.size(); ++i) {
    total += glm::length(pos[i] - pos[i - 1]);
  }
  float run = 0;
  for (size_t i = 0; i < pos.size(); ++i) {
    if (i > 0) {
      run += glm::length(pos[i] - pos[i - 1]);
    }
    const Vector3 n(std::sin(pts[i].x), 0, std::cos(pts[i].x));
    // The last point has no successor, so it reuses the direction of the segment that leads to it.
    Vector3 along = i + 1 < pos.size() ? pos[i + 1] - pos[i] : pos[i] - pos[i - 1];
    Vector3 side = glm::normalize(glm::cross(n, along)) * (width * 0.5f);
    // Measured by length, not by point count, so u advances evenly however the points are spaced:
    // segments of length 1 and 3 give u = 0, 0.25 and 1.
    const float u = total > 0 ? run / total : 0;
    m.positions.push_back(pos[i] - side);
    m.positions.push_back(pos[i] + side);
    m.normals.push_back(n);
    m.normals.push_back(n);
    m.uvs.push_back({u, 0});
    m.uvs.push_back({u, 1});
  }
  for (uint32_t i = 0; i + 1 < pos.size(); ++i) {
    uint32_t a = i * 2;
    // Vertices a and a + 1 are the two edges at this point, a + 2 and a + 3 those at the next.
    m.indices.insert(m.indices.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
  }
  m.MarkChanged();
  return m;
}

}  // namespace ug
