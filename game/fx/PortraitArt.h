#pragma once
// The talking heads' faces and the info popups' pictures, painted from the layer lists
// of content/art/portraits.json: each picture is a background colour and soft-edged
// shapes (circle, ellipse, box, triangle) laid back to front in a square from -1 to 1
// (y up). A picture is painted once, on first use, and kept.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Maths.h"

namespace engine {
struct Sprite;
}

namespace ug {

class PortraitArt {
 public:
  struct Layer {
    std::string shape;            // "circle", "ellipse", "box", "triangle"
    engine::Vector2 at{0.0f};     // centre (triangle: unused)
    engine::Vector2 size{0.5f};   // radii or half sizes
    float rotation = 0;           // degrees, anticlockwise
    std::vector<engine::Vector2> points;  // a triangle's three corners
    engine::Color color{1.0f};
  };
  struct Picture {
    engine::Color background{0.0f};
    std::vector<Layer> layers;
  };

  static constexpr int Size = 128;

  // Null (logged) when the text is not a portrait list ({"portraits": {name: {...}}}).
  static std::optional<PortraitArt> FromJson(std::string_view text, std::string_view source = {});
  static std::optional<PortraitArt> Load(const std::filesystem::path& file);

  // The portraits the level's screens draw with (null: flat colours). The art must
  // outlive its use.
  static void Use(const PortraitArt* art);
  static const PortraitArt* Current();

  bool Has(const std::string& name) const { return pictures_.count(name) != 0; }
  // The picture of `name`: a picture's name or alias (a sprite catalogue key), or the
  // file name a catalogue path ends in ("sprites/faces/face0" finds "face0"); "default"
  // for any other name, null when there is none either.
  std::shared_ptr<engine::Sprite> Sprite(const std::string& name) const;
  // The colour painted at p (-1..1, y up) of a picture.
  static engine::Color Shade(const Picture& picture, engine::Vector2 p, float pixel);

 private:
  std::map<std::string, Picture> pictures_;
  std::map<std::string, std::string> aliases_;  // other names of pictures ("aliases")
  mutable std::map<std::string, std::shared_ptr<engine::Sprite>> painted_;
};

}  // namespace ug
