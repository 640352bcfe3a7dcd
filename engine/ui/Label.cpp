/*
 * Lays out a label's text and draws one quad per placed glyph. Measuring and drawing both go
 * through layout(), which rebuilds only when its key of inputs differs from the last one. Glyph
 * positions are relative to the rectangle's lower corner, so moving a label without resizing it
 * keeps the cached layout.
 */
#include "engine/ui/Label.h"

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The returned reference points at the label's own storage, which a later call rewrites when an
// input has changed. A new field that affects layout must be both compared and stored in the key,
// or changes to it would leave the old layout in place.
const TextLayout& Label::layout() {
  RectTransform* rt = rectTransform();
  // Without a RectTransform the text can still be measured, in a 100 by 30 box.
  Rect r = rt ? rt->rect() : Rect{0, 0, 100, 30};
  FontLibrary& fonts = FontLibrary::Current();
  // Compared in place: a label asked every frame makes no copy of its text.
  Key& k = key_;
  const bool same = haveLayout_ && k.text == text && k.fontSize == fontSize && k.width == r.width &&
                    k.height == r.height && k.lineSpacing == lineSpacing &&
                    k.alignH == static_cast<int>(alignH) && k.alignV == static_cast<int>(alignV) &&
                    k.limit == maxVisibleCharacters && k.wrap == wrap && k.rich == richText && k.color == color &&
                    k.language == fonts.activeLanguage() && k.fonts == fonts.Generation() &&
                    k.sprites == spriteAsset;
  if (same) {
    return layout_;
  }
  k.text = text;
  k.fontSize = fontSize;
  k.width = r.width;
  k.height = r.height;
  k.lineSpacing = lineSpacing;
  k.alignH = static_cast<int>(alignH);
  k.alignV = static_cast<int>(alignV);
  k.limit = maxVisibleCharacters;
  k.wrap = wrap;
  k.rich = richText;
  k.color = color;
  k.language = fonts.activeLanguage();
  k.fonts = fonts.Generation();
  k.sprites = spriteAsset;
  haveLayout_ = true;
  // The characters and the glyphs keep their room for the next change of text.
  if (richText) {
    RichText::Parse(text, color, fontSize, chars_);
  } else {
    RichText::DecodeUtf8(text, decoded_);
    chars_.clear();
    for (char32_t c : decoded_) {
      // Plain text gives every character the label's own colour and size.
      chars_.push_back({c, color, fontSize, false, -1});
    }
  }
  TextSettings st;
  st.width = r.width;
  st.height = r.height;
  st.alignH = alignH;
  st.alignV = alignV;
  st.wrap = wrap;
  st.lineSpacing = lineSpacing;
  st.maxVisibleCharacters = maxVisibleCharacters;
  RichText::Layout(chars_, st, fonts, spriteAsset ? spriteAsset : SpriteAsset::Default(), layout_);
  return layout_;
}

float Label::preferredWidth() {
  return layout().preferredSize.x;
}
float Label::preferredHeight() {
  return layout().preferredSize.y;
}

void Label::Populate(UIGeometry& out, const Matrix4& m, float alpha) {
  RectTransform* rt = rectTransform();
  if (!rt) {
    return;
  }
  const TextLayout& l = layout();
  const Vector2 origin = rt->rect().min();
  // The label's colour already went into the characters before layout, so only tint and alpha are
  // applied here; drawColor would multiply the colour in twice. Fading therefore needs no new
  // layout.
  const Color t = tint * Color(1, 1, 1, alpha);
  for (const PlacedGlyph& g : l.glyphs) {
    Color c = g.color * t;
    const Vector2 lo = origin + g.min, hi = origin + g.max;
    const Vector2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    const Vector2 uv[4] = {{g.uv.x, g.uv.y}, {g.uv.x, g.uv.w}, {g.uv.z, g.uv.w}, {g.uv.z, g.uv.y}};
    Vector2 pos[4];
    for (int i = 0; i < 4; ++i) {
      pos[i] = Vector2(m * Vector4(local[i], 0.0f, 1.0f));
    }
    // The quad samples the font's atlas for a character, otherwise the sprite's texture, or none.
    const Texture2D* tex = g.font ? g.font->atlas().get() : (g.sprite ? g.sprite->texture.get() : nullptr);
    out.AddQuad(tex, pos, uv, c);
  }
}

bool Label::HitTest(Vector2 local) const {
  return Graphic::HitTest(local);
}

}  // namespace engine
