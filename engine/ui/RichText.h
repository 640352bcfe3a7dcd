#pragma once
// Rich-text labels: parsing of the tags the game writes and line layout.
//
// Tags: <sprite=N> (an inline icon from the sprite asset), <color=NAME|#RGB[A]|#RRGGBB[AA]>
// ... </color>, <size=N|+N|-N|N%> ... </size> (pixels, relative to the label's size,
// or a percentage), <sub> ... </sub>, <br>. Anything else in angle brackets is
// shown as typed. Quotes round a value are allowed.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class Font;
class FontLibrary;

struct RichChar {
  char32_t code = 0;  // 0 for a sprite
  Color color{1.0f};
  float size = 0;  // pixels
  bool sub = false;
  int sprite = -1;
};

// The icons <sprite=N> refers to, by index.
struct SpriteAsset {
  std::vector<std::shared_ptr<Sprite>> sprites;
  static SpriteAsset* Default();
  static void SetDefault(std::shared_ptr<SpriteAsset> asset);
};

enum class TextAlignH { Left = 0, Center, Right };
enum class TextAlignV { Top = 0, Middle, Bottom };

struct TextSettings {
  float width = 100;  // the label's rectangle
  float height = 30;
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Top;
  bool wrap = true;
  float lineSpacing = 0;         // extra pixels between lines
  int maxVisibleCharacters = -1;  // < 0: all
};

struct PlacedGlyph {
  int charIndex = 0;
  Vector2 min{0.0f};  // quad corners in the label's rectangle, bottom-left origin
  Vector2 max{0.0f};
  Vector4 uv{0.0f};
  Color color{1.0f};
  Font* font = nullptr;     // null for a sprite
  const Sprite* sprite = nullptr;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  Vector2 preferredSize{0.0f};  // of the whole text with wrapping in width
  int lineCount = 0;
  int characterCount = 0;  // characters and sprites, as counted by the visible limit
};

namespace RichText {

// UTF-8 in; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
void DecodeUtf8(std::string_view text, std::u32string& out);
std::vector<RichChar> Parse(std::string_view text, Color baseColor, float baseSize);
// Into `out` (emptied first, its room kept): no allocation once it has grown to the text.
void Parse(std::string_view text, Color baseColor, float baseSize, std::vector<RichChar>& out);
// The text without tags (sprites become U+FFFC), for tests and logs.
std::string StripTags(std::string_view text);
bool ParseColor(std::string_view value, Color& out);
TextLayout Layout(const std::vector<RichChar>& chars, const TextSettings& settings, FontLibrary& fonts,
                  const SpriteAsset* sprites);
// Into `out` (its glyph list emptied first, its room kept).
void Layout(const std::vector<RichChar>& chars, const TextSettings& settings, FontLibrary& fonts,
            const SpriteAsset* sprites, TextLayout& out);

}  // namespace RichText
}  // namespace engine
