#pragma once
// A rich-text label drawn with the interface language's font.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

class Label : public Graphic {
 public:
  std::string text;
  float fontSize = 24;
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Top;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 0;
  int maxVisibleCharacters = -1;  // < 0 shows every character
  const SpriteAsset* spriteAsset = nullptr;  // null: the default asset

  void SetText(std::string value) { text = std::move(value); }
  // Layout of the current text in the current rectangle (cached until something changes).
  const TextLayout& layout();
  // Characters and sprites in the text (what maxVisibleCharacters counts).
  int characterCount() { return layout().characterCount; }
  float preferredWidth();
  float preferredHeight();
  // The text without tags.
  std::string plainText() const { return RichText::StripTags(text); }

  void Populate(UIGeometry& out, const Matrix4& toScreen, float alpha) override;
  bool HitTest(Vector2 local) const override;

 private:
  struct Key {
    std::string text;
    float fontSize = 0, width = 0, height = 0, lineSpacing = 0;
    int alignH = 0, alignV = 0, limit = 0;
    bool wrap = false, rich = false;
    Color color{0.0f};
    std::string language;
    uint64_t fonts = 0;
    const void* sprites = nullptr;
  };
  Key key_;
  bool haveLayout_ = false;
  std::vector<RichChar> chars_;
  std::u32string decoded_;
  TextLayout layout_;
};

}  // namespace engine
