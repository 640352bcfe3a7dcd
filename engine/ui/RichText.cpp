/*
 * Turns tagged UTF-8 text into positioned quads in two stages. Parse() decodes the text and
 * resolves tags into one RichChar per visible character, sprite or newline, each carrying its
 * final colour and size. Layout() measures those, breaks them into lines and places glyphs and
 * sprites in the label's rectangle, with y up. Both use thread-local working lists, so neither may
 * be entered again on the same thread while it is still running. Layout results hold raw font and
 * sprite pointers, whose owners must outlive them.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/FloatChars.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {
std::shared_ptr<SpriteAsset>& DefaultAsset() {
  static std::shared_ptr<SpriteAsset> asset = std::make_shared<SpriteAsset>();
  return asset;
}

// Strips spaces and quotes in any mix from both ends; the quotes need not match.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) {
    s.remove_suffix(1);
  }
  return s;
}

bool ToFloat(std::string_view s, float& out) {
  if (s.empty()) {
    return false;
  }
  auto r = FromChars(s.data(), s.data() + s.size(), out);
  // The number must use up the whole string, so "12px" is refused rather than read as 12.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

int Hex(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Working lists of parsing and layout, kept between calls so that laying out a text
// again allocates nothing once they have grown to it.
struct ParseScratch {
  std::u32string decoded;
  std::vector<Color> colors;
  std::vector<float> sizes;
  std::string tag;
};
ParseScratch& TheParseScratch() {
  thread_local ParseScratch scratch;
  return scratch;
}
struct LayoutItem {
  // Position in the character list; it is compared with the visible limit and handed out as
  // charIndex.
  int index;
  float advance;
  float size;
  Font* font;
  const Glyph* glyph;
  const Sprite* sprite;
};
struct LayoutLine {
  // Half-open range of item indexes: `end` is the first item after the line.
  size_t begin, end;
  float width;
  float ascent, descent;
};
struct LayoutScratch {
  std::vector<LayoutItem> items;
  std::vector<LayoutLine> lines;
};
LayoutScratch& TheLayoutScratch() {
  thread_local LayoutScratch scratch;
  return scratch;
}

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}
}  // namespace

// The pointer is borrowed: after SetDefault() it stays valid only if someone else still shares the
// old asset.
SpriteAsset* SpriteAsset::Default() {
  return DefaultAsset().get();
}
void SpriteAsset::SetDefault(std::shared_ptr<SpriteAsset> asset) {
  // Null installs an empty asset, so Default() never returns null.
  DefaultAsset() = asset ? std::move(asset) : std::make_shared<SpriteAsset>();
}

namespace RichText {

void DecodeUtf8(std::string_view s, std::u32string& out) {
  out.clear();
  // Each step consumes at least one byte and yields one code point, so the byte count is an upper
  // bound.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra;
    char32_t cp;
    if (c < 0x80) {
      extra = 0;
      cp = c;
    } else if ((c >> 5) == 0x6) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c >> 4) == 0xE) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c >> 3) == 0x1E) {
      extra = 3;
      cp = c & 0x07;
    } else {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + static_cast<size_t>(k) >= s.size()) {
        ok = false;
        break;
      }
      unsigned char n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((n & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
      // sign.
      cp = (cp << 6) | (n & 0x3F);
    }
    if (!ok || cp > 0x10FFFF) {
      out += U'\uFFFD';
      // Only the lead byte is dropped, so the bytes after it get their own chance: E2 41 gives
      // U+FFFD and then "A".
      ++i;
      continue;
    }
    out += cp;
    i += static_cast<size_t>(extra) + 1;
  }
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  DecodeUtf8(s, out);
  return out;
}

// Accepts a lower-case colour name or # with 3, 4, 6 or 8 hex digits. `out` is written only on
// success, so a caller's value survives a failed parse.
bool ParseColor(std::string_view v, Color& out) {
  v = Trim(v);
  struct Named {
    const char* name;
    Color c;
  };
  static const Named named[] = {{"black", {0, 0, 0, 1}},
                                {"blue", {0, 0, 1, 1}},
                                {"green", {0, 1, 0, 1}},
                                {"orange", {1, 0.5f, 0, 1}},
                                {"purple", {0.63f, 0.13f, 0.94f, 1}},
                                {"red", {1, 0, 0, 1}},
                                {"white", {1, 1, 1, 1}},
                                {"yellow", {1, 1, 0, 1}}};
  for (const Named& n : named) {
    if (v == n.name) {
      out = n.c;
      return true;
    }
  }
  if (v.empty() || v[0] != '#') {
    return false;
  }
  v.remove_prefix(1);
  int digits[8];
  if (v.size() != 3 && v.size() != 4 && v.size() != 6 && v.size() != 8) {
    return false;
  }
  for (size_t i = 0; i < v.size(); ++i) {
    digits[i] = Hex(v[i]);
    if (digits[i] < 0) {
      return false;
    }
  }
  // Alpha keeps this 1 when only three or six digits are given.
  float ch[4] = {1, 1, 1, 1};
  if (v.size() <= 4) {
    for (size_t i = 0; i < v.size(); ++i) {
      // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, and F becomes 255.
      ch[i] = static_cast<float>(digits[i] * 17) / 255.0f;
    }
  } else {
    for (size_t i = 0; i < v.size() / 2; ++i) {
      ch[i] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
    }
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

void Parse(std::string_view text, Color baseColor, float baseSize, std::vector<RichChar>& out) {
  ParseScratch& scratch = TheParseScratch();
  std::u32string& s = scratch.decoded;
  DecodeUtf8(text, s);
  out.clear();
  std::vector<Color>& colors = scratch.colors;
  std::vector<float>& sizes = scratch.sizes;
  // The base entry at the bottom of each stack is never popped, so back() is valid even after
  // surplus closing tags.
  colors.assign(1, baseColor);
  sizes.assign(1, baseSize);
  int subDepth = 0;
  auto push = [&](char32_t c, int sprite) {
    RichChar rc;
    rc.code = c;
    rc.sprite = sprite;
    rc.color = colors.back();
    rc.size = sizes.back();
    rc.sub = subDepth > 0;
    out.push_back(rc);
  };
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'<') {
      size_t close = s.find(U'>', i);
      if (close != std::u32string::npos) {
        std::string& tag = scratch.tag;
        tag.clear();
        for (size_t k = i + 1; k < close; ++k) {
          if (s[k] > 0x7F) {
            // No tag has characters beyond ASCII. Emptying the name makes it match nothing below,
            // so the text is shown as typed.
            tag.clear();
            break;
          }
          tag += static_cast<char>(s[k]);
        }
        std::string_view t(tag);
        std::string_view name = t.substr(0, t.find('='));
        std::string_view value = t.find('=') == std::string_view::npos ? "" : Trim(t.substr(t.find('=') + 1));
        bool handled = true;
        if (name == "sprite" && !value.empty()) {
          float index = 0;
          if (ToFloat(value, index) && index >= 0) {
            // A sprite takes one place in the list, with code 0. A fraction is cut off, and the
            // index is checked against the asset only in Layout().
            push(0, static_cast<int>(index));
          } else {
            handled = false;
          }
        } else if (name == "color" && !value.empty()) {
          Color c;
          if (ParseColor(value, c)) {
            colors.push_back(c);
          } else {
            handled = false;
          }
        } else if (name == "/color") {
          if (colors.size() > 1) {
            colors.pop_back();
          }
        } else if (name == "size" && !value.empty()) {
          float v = 0;
          if (value.back() == '%' && ToFloat(value.substr(0, value.size() - 1), v)) {
            // Percentages and signed sizes refer to the label's base size, not to the enclosing
            // tag: with base 20, 150% is 30 even inside another size tag.
            sizes.push_back(baseSize * v / 100.0f);
          } else if ((value[0] == '+' || value[0] == '-') && ToFloat(value.substr(1), v)) {
            // With base 20, "+4" gives 24, while "-30" would fall below zero and is held at 1.
            sizes.push_back(std::max(1.0f, baseSize + (value[0] == '-' ? -v : v)));
          } else if (ToFloat(value, v)) {
            sizes.push_back(std::max(1.0f, v));
          } else {
            handled = false;
          }
        } else if (name == "/size") {
          if (sizes.size() > 1) {
            sizes.pop_back();
          }
        } else if (name == "sub") {
          ++subDepth;
        } else if (name == "/sub") {
          subDepth = std::max(0, subDepth - 1);
        } else if (name == "br") {
          push(U'\n', -1);
        } else {
          handled = false;
        }
        if (handled) {
          // Resume at the closing bracket, which the loop's increment then steps over. An
          // unhandled tag falls through instead: its "<" is pushed and the rest is read as
          // ordinary text.
          i = close;
          continue;
        }
      }
    }
    push(s[i], -1);
  }
}

std::vector<RichChar> Parse(std::string_view text, Color baseColor, float baseSize) {
  std::vector<RichChar> out;
  Parse(text, baseColor, baseSize, out);
  return out;
}

std::string StripTags(std::string_view text) {
  std::string out;
  // The colour and size passed here are arbitrary, since only the code and sprite are used.
  for (const RichChar& c : Parse(text, Color(1.0f), 10.0f)) {
    AppendUtf8(out, c.sprite >= 0 ? U'\uFFFC' : c.code);
  }
  return out;
}

// Works in three passes: measure each character, break the items into lines, then place the quads.
// Without a primary font the result has no glyphs or lines, but characterCount is still set.
void Layout(const std::vector<RichChar>& chars, const TextSettings& st, FontLibrary& fonts,
            const SpriteAsset* sprites, TextLayout& layout) {
  layout.glyphs.clear();
  layout.preferredSize = Vector2(0.0f);
  layout.lineCount = 0;
  layout.characterCount = static_cast<int>(chars.size());
  Font* primary = fonts.Primary();
  if (!primary) {
    return;
  }

  LayoutScratch& scratch = TheLayoutScratch();
  std::vector<LayoutItem>& items = scratch.items;
  items.clear();
  items.reserve(chars.size());
  for (size_t i = 0; i < chars.size(); ++i) {
    const RichChar& c = chars[i];
    const float size = c.sub ? c.size * 0.6f : c.size;
    // Glyphs are requested at a whole pixel size of at least 1, while `size` keeps its fraction
    // for sprites.
    const int px = std::max(1, static_cast<int>(std::lround(size)));
    LayoutItem it{static_cast<int>(i), 0, size, nullptr, nullptr, nullptr};
    if (c.sprite >= 0) {
      if (sprites && c.sprite < static_cast<int>(sprites->sprites.size())) {
        it.sprite = sprites->sprites[c.sprite].get();
      }
      // The room is reserved even when the sprite is missing, so a bad index leaves a gap instead
      // of shifting the text.
      it.advance = size * 1.1f;
    } else if (c.code != U'\n') {
      it.font = fonts.FontFor(c.code);
      it.glyph = it.font ? it.font->GetGlyph(c.code, px) : nullptr;
      it.advance = it.glyph ? it.glyph->advance : 0;
    }
    // Exactly one item per character, newlines included with zero advance, so the same index
    // serves `items` and `chars` in all that follows.
    items.push_back(it);
  }

  // Break into lines: at newlines, and when wrapping, before a word (or a CJK
  // character) that would cross the right edge.
  std::vector<LayoutLine>& lines = scratch.lines;
  lines.clear();
  size_t lineStart = 0;
  float x = 0;
  size_t lastBreak = std::string::npos;  // index after which the line may break
  auto isSpace = [&](size_t i) {
    return chars[i].sprite < 0 && (chars[i].code == U' ' || chars[i].code == U'\t');
  };
  // Closes the line [begin, end): its width without trailing spaces, and its height from the
  // largest size in it.
  auto finish = [&](size_t begin, size_t end) {
    LayoutLine l{begin, end, 0, 0, 0};
    float w = 0;
    float maxSize = 0;
    for (size_t k = begin; k < end; ++k) {
      w += items[k].advance;
      maxSize = std::max(maxSize, items[k].size);
    }
    // Trailing spaces do not count towards alignment.
    size_t e = end;
    while (e > begin && isSpace(e - 1)) {
      w -= items[--e].advance;
    }
    if (maxSize <= 0) {
      // A line without items takes its height from the newline that ends it, or from the last
      // character; with no text at all it uses 10.
      maxSize = chars.empty() ? 10.0f : (begin < chars.size() ? chars[begin].size : chars.back().size);
    }
    const int px = std::max(1, static_cast<int>(std::lround(maxSize)));
    l.width = w;
    l.ascent = primary->Ascender(px);
    l.descent = -primary->Descender(px);
    lines.push_back(l);
  };
  for (size_t i = 0; i < items.size(); ++i) {
    if (chars[i].sprite < 0 && chars[i].code == U'\n') {
      finish(lineStart, i);
      lineStart = i + 1;
      x = 0;
      lastBreak = std::string::npos;
      continue;
    }
    const bool cjk = chars[i].sprite < 0 && IsCjk(chars[i].code);
    // A line must hold at least one item before it can wrap, so a label narrower than a single
    // glyph still makes progress. Spaces never trigger a wrap; they may hang over the edge.
    if (st.wrap && x + items[i].advance > st.width && i > lineStart && !isSpace(i)) {
      // A CJK character moves down by itself. Other text goes back to the last break, or is split
      // right here when the word alone fills the line.
      size_t breakAt = cjk ? i : (lastBreak != std::string::npos ? lastBreak + 1 : i);
      if (breakAt <= lineStart) {
        breakAt = i;
      }
      finish(lineStart, breakAt);
      lineStart = breakAt;
      // Leading spaces of a wrapped line are skipped.
      while (lineStart < i && isSpace(lineStart)) {
        ++lineStart;
      }
      // Measure again what was carried over. With a width of 100 and 10 per character, "aaaaaa
      // bbbbbb" overflows at index 10; the line breaks at 7, and the three letters already passed
      // start the new line at x = 30.
      x = 0;
      for (size_t k = lineStart; k < i; ++k) {
        x += items[k].advance;
      }
      lastBreak = std::string::npos;
    }
    if (isSpace(i) || cjk) {
      lastBreak = i;
    }
    if (cjk && i > lineStart) {
      lastBreak = i - 1;
    }
    x += items[i].advance;
  }
  // Runs even with nothing left, so empty text counts as one line and a final newline adds an
  // empty one.
  finish(lineStart, items.size());

  float total = 0;
  float widest = 0;
  for (size_t l = 0; l < lines.size(); ++l) {
    total += lines[l].ascent + lines[l].descent + (l > 0 ? st.lineSpacing : 0);
    widest = std::max(widest, lines[l].width);
  }
  layout.preferredSize = {widest, total};
  layout.lineCount = static_cast<int>(lines.size());

  float top = st.height;
  if (st.alignV == TextAlignV::Middle) {
    // `top` is the upper edge of the text block. A height of 30 and a total of 20 give 25, leaving
    // 5 above and 5 below.
    top = st.height * 0.5f + total * 0.5f;
  }
  if (st.alignV == TextAlignV::Bottom) {
    top = total;
  }
  float penY = top;
  // The limit only hides quads. Breaks and alignment come from the full text, so nothing moves as
  // more characters are revealed.
  const int limit = st.maxVisibleCharacters < 0 ? layout.characterCount : st.maxVisibleCharacters;
  for (size_t l = 0; l < lines.size(); ++l) {
    const LayoutLine& line = lines[l];
    if (l > 0) {
      penY -= st.lineSpacing;
    }
    const float baseline = penY - line.ascent;
    float penX = 0;
    if (st.alignH == TextAlignH::Center) {
      penX = (st.width - line.width) * 0.5f;
    }
    if (st.alignH == TextAlignH::Right) {
      penX = st.width - line.width;
    }
    for (size_t k = line.begin; k < line.end; ++k) {
      const LayoutItem& it = items[k];
      const RichChar& c = chars[k];
      // The drop uses the size before shrinking: subscript text of size 20 is drawn at 12 and
      // lowered by 3.
      const float subShift = c.sub ? -c.size * 0.15f : 0.0f;
      if (it.index < limit) {
        if (it.sprite) {
          PlacedGlyph g;
          g.charIndex = it.index;
          const float h = it.size;
          // The 5% inset on the left, with the same left over on the right, makes up the 1.1
          // advance.
          g.min = {penX + it.size * 0.05f, baseline + subShift - it.size * 0.15f};
          g.max = {g.min.x + h, g.min.y + h};
          g.uv = it.sprite->UV();
          // Icons keep their own colours and take only the text's alpha, so they fade along with
          // it.
          g.color = Color(1, 1, 1, c.color.a);
          g.sprite = it.sprite;
          layout.glyphs.push_back(g);
        } else if (it.glyph && it.glyph->present && it.glyph->size.x > 0) {
          PlacedGlyph g;
          g.charIndex = it.index;
          // Snapped to whole pixels, so that a glyph requested at a whole pixel size is not
          // blurred by sampling between texels.
          g.min = {std::floor(penX + it.glyph->bearing.x),
                   std::floor(baseline + subShift + it.glyph->bearing.y - it.glyph->size.y)};
          g.max = g.min + it.glyph->size;
          g.uv = it.glyph->uv;
          g.color = c.color;
          g.font = it.font;
          layout.glyphs.push_back(g);
        }
      }
      // Advances for hidden and missing glyphs too, which keeps later ones in place.
      penX += it.advance;
    }
    penY -= line.ascent + line.descent;
  }
}

TextLayout Layout(const std::vector<RichChar>& chars, const TextSettings& st, FontLibrary& fonts,
                  const SpriteAsset* sprites) {
  TextLayout layout;
  Layout(chars, st, fonts, sprites, layout);
  return layout;
}

}  // namespace RichText
}  // namespace engine
