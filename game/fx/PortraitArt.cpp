/*
 * Turns a JSON list of layered shapes into square sprites. Loading fills the picture and alias
 * tables, skipping entries it can't use; asking for a sprite resolves the name to a picture and
 * shades it pixel by pixel. Shading takes each layer's signed distance at a point, turns it into
 * soft coverage and blends the layers in list order. Finished sprites stay in a cache inside the
 * art object, so later requests for the same picture do no painting.
 */
#include "game/fx/PortraitArt.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Texture.h"

namespace ug {

using engine::Color;
using engine::Vector2;

namespace {

// Extra elements are accepted. A non-number stops the read after earlier values were written to
// `out`, so the callers read into a local array and copy it only on success.
bool ReadFloats(const nlohmann::json& j, size_t n, float* out) {
  if (!j.is_array() || j.size() < n) {
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) {
      return false;
    }
    out[i] = j[i].get<float>();
  }
  return true;
}

// Alpha is optional: [1, 0, 0] gives opaque red. On failure `c` keeps the value it had.
bool ReadColor(const nlohmann::json& j, Color& c) {
  float v[4] = {0, 0, 0, 1};
  if (!ReadFloats(j, 3, v)) {
    return false;
  }
  if (j.size() > 3 && j[3].is_number()) {
    v[3] = j[3].get<float>();
  }
  c = Color(v[0], v[1], v[2], v[3]);
  return true;
}

bool ReadVec2(const nlohmann::json& j, Vector2& out) {
  float v[2];
  if (!ReadFloats(j, 2, v)) {
    return false;
  }
  out = Vector2(v[0], v[1]);
  return true;
}

// Signed distances (negative inside) in picture units.
float Ellipse(Vector2 p, Vector2 r) {
  // Keeps a zero radius from dividing by zero. The distance is approximate away from the edge:
  // with radii 0.5 and 0.25, the point (1, 0) gives k = 2 and a result of 0.25, though the edge is
  // 0.5 away.
  r = glm::max(r, Vector2(1e-4f));
  const float k = glm::length(p / r);
  return (k - 1.0f) * std::min(r.x, r.y);
}

float Box(Vector2 p, Vector2 half) {
  const Vector2 d = glm::abs(p) - half;
  // The first term counts outside the box and the second inside. For half sizes of 0.5, the point
  // (0.8, 0) gives 0.3 and the centre gives -0.5.
  return glm::length(glm::max(d, Vector2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

float Triangle(Vector2 p, const std::vector<Vector2>& t) {
  if (t.size() < 3) {
    return 1.0f;
  }
  // Corners in either order.
  const float turn = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
  // The largest of the three edge distances decides: a point is inside only when it is behind
  // every edge.
  float d = -1e9f;
  for (int i = 0; i < 3; ++i) {
    const Vector2 a = t[static_cast<size_t>(i)], b = t[static_cast<size_t>((i + 1) % 3)];
    const Vector2 e = b - a;
    const float len = std::max(glm::length(e), 1e-6f);
    Vector2 n(e.y / len, -e.x / len);
    // (e.y, -e.x) points outward for anticlockwise corners; clockwise ones need it flipped, or the
    // inside would count as outside.
    if (turn < 0) {
      n = -n;
    }
    d = std::max(d, glm::dot(p - a, n));
  }
  return d;
}

float Distance(const PortraitArt::Layer& l, Vector2 p) {
  Vector2 q = p - l.at;
  if (l.rotation != 0) {
    // The point is turned backwards instead of the shape forwards. At 90 degrees, (0, 1) becomes
    // (1, 0), so the top of the turned shape is tested against the right side of the unturned one.
    const float a = -glm::radians(l.rotation);
    q = Vector2(q.x * std::cos(a) - q.y * std::sin(a), q.x * std::sin(a) + q.y * std::cos(a));
  }
  if (l.shape == "circle") {
    return glm::length(q) - l.size.x;
  }
  if (l.shape == "ellipse") {
    return Ellipse(q, l.size);
  }
  if (l.shape == "box") {
    return Box(q, l.size);
  }
  if (l.shape == "triangle") {
    // Corners are picture coordinates, so this takes the original point and neither `at` nor
    // `rotation` moves a triangle.
    return Triangle(p, l.points);
  }
  // An unknown shape counts as far outside, which at the sprite's pixel size means no coverage.
  return 1.0f;
}

const PortraitArt* gCurrent = nullptr;

}  // namespace

void PortraitArt::Use(const PortraitArt* art) {
  gCurrent = art;
}

const PortraitArt* PortraitArt::Current() {
  return gCurrent;
}

std::optional<PortraitArt> PortraitArt::FromJson(std::string_view text, std::string_view source) {
  std::string why;
  std::optional<nlohmann::json> parsed = engine::ParseJson(text, &why);
  if (parsed && !(parsed->is_object() && parsed->contains("portraits") && (*parsed)["portraits"].is_object())) {
    why = "no \"portraits\" table";
  }
  if (!why.empty()) {
    engine::LogError("Portraits unreadable: " + std::string(source.empty() ? "(text)" : source) + ": " + why);
    return std::nullopt;
  }
  PortraitArt art;
  const nlohmann::json aliases = parsed->value("aliases", nlohmann::json::object());
  // The type test must come before the key is read, since the JSON library throws when asked for
  // the key of a non-object element.
  for (auto it = aliases.begin(); aliases.is_object() && it != aliases.end(); ++it) {
    if (it.value().is_string()) {
      art.aliases_[it.key()] = it.value().get<std::string>();
    }
  }
  const nlohmann::json& all = (*parsed)["portraits"];
  for (auto it = all.begin(); it != all.end(); ++it) {
    const nlohmann::json& pj = it.value();
    if (!pj.is_object()) {
      engine::LogWarning("Portrait is not an object: " + it.key());
      continue;
    }
    Picture pic;
    if (pj.contains("background")) {
      ReadColor(pj["background"], pic.background);
    }
    for (const nlohmann::json& lj : pj.value("layers", nlohmann::json::array())) {
      if (!lj.is_object() || !lj.contains("shape") || !lj["shape"].is_string()) {
        continue;
      }
      Layer l;
      l.shape = lj["shape"].get<std::string>();
      // Fields that are missing or unreadable leave the layer's defaults in place.
      if (lj.contains("at")) ReadVec2(lj["at"], l.at);
      if (lj.contains("size")) {
        if (lj["size"].is_number()) {
          l.size = Vector2(lj["size"].get<float>());
        } else {
          ReadVec2(lj["size"], l.size);
        }
      }
      if (lj.contains("rotation") && lj["rotation"].is_number()) l.rotation = lj["rotation"].get<float>();
      if (lj.contains("points") && lj["points"].is_array()) {
        for (const nlohmann::json& q : lj["points"]) {
          Vector2 v;
          // A bad corner is dropped and later ones move up; with fewer than three left, the
          // triangle paints nothing.
          if (ReadVec2(q, v)) l.points.push_back(v);
        }
      }
      if (lj.contains("color")) ReadColor(lj["color"], l.color);
      pic.layers.push_back(std::move(l));
    }
    art.pictures_[it.key()] = std::move(pic);
  }
  return art;
}

std::optional<PortraitArt> PortraitArt::Load(const std::filesystem::path& file) {
  auto text = engine::ReadTextFile(file);
  if (!text) {
    engine::LogError("Portraits missing: " + file.string());
    return std::nullopt;
  }
  return FromJson(*text, file.string());
}

Color PortraitArt::Shade(const Picture& picture, Vector2 p, float pixel) {
  Color out = picture.background;
  for (const Layer& l : picture.layers) {
    // Coverage falls from 1 to 0 over one pixel centred on the edge: half a pixel inside gives 1,
    // the edge itself 0.5 and half a pixel outside 0, each then scaled by the layer's alpha.
    const float cover = std::clamp(0.5f - Distance(l, p) / pixel, 0.0f, 1.0f) * l.color.a;
    if (cover <= 0) {
      continue;
    }
    // Layers are painted over what is below ("over" blending, straight alpha).
    const float a = cover + out.a * (1.0f - cover);
    // Dividing by the combined alpha keeps colours straight: white at 0.5 coverage over a fully
    // transparent background stays white with alpha 0.5 instead of turning grey.
    const engine::Vector3 rgb = a > 0 ? (engine::Vector3(l.color) * cover +
                                         engine::Vector3(out) * out.a * (1.0f - cover)) /
                                            a
                                      : engine::Vector3(0.0f);
    out = Color(rgb, a);
  }
  return out;
}

std::shared_ptr<engine::Sprite> PortraitArt::Sprite(const std::string& name) const {
  std::string key = name;
  // A picture's own name wins over an alias of the same name. An alias is followed once, and its
  // target may still be a path that the next step shortens.
  if (auto alias = aliases_.find(key); !Has(key) && alias != aliases_.end()) {
    key = alias->second;
  }
  if (!Has(key)) {
    const size_t slash = key.find_last_of('/');
    key = slash == std::string::npos ? key : key.substr(slash + 1);
  }
  if (!Has(key)) {
    key = "default";
  }
  auto found = pictures_.find(key);
  if (found == pictures_.end()) {
    return nullptr;
  }
  // Cached under the resolved key, so a picture's aliases and paths share one sprite.
  std::shared_ptr<engine::Sprite>& sprite = painted_[key];
  if (!sprite) {
    auto tex = std::make_shared<engine::Texture2D>(Size, Size, Color(0.0f));
    const float pixel = 2.0f / Size;
    for (int y = 0; y < Size; ++y) {
      for (int x = 0; x < Size; ++x) {
        // Samples pixel centres: x = 0 gives about -0.992 and x = 127 about 0.992. Row 0 is the
        // bottom of the picture, as y points up.
        const Vector2 p((static_cast<float>(x) + 0.5f) * pixel - 1.0f, (static_cast<float>(y) + 0.5f) * pixel - 1.0f);
        tex->SetPixel(x, y, Shade(found->second, p, pixel));
      }
    }
    tex->MarkChanged();
    sprite = engine::Sprite::Create(tex, {0, 0, static_cast<float>(Size), static_cast<float>(Size)});
    sprite->name = key;
  }
  return sprite;
}

}  // namespace ug
