/*
 * Rasterises characters on demand into one atlas per font, and picks a font for each character by
 * language. GetGlyph answers from its cache or renders, packs the bitmap into the atlas in rows
 * called shelves, and stores the result. FontLibrary loads the default fonts at the first lookup
 * and falls back from the active language to other fonts when a character is missing.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/ui/GlyphRaster.h"

namespace engine {

namespace {
constexpr int kAtlasSize = 1024;
}  // namespace

// The glyph source: FreeType natively; the web build has no FreeType and draws with
// the portable rasteriser.
struct Font::Face {
  std::unique_ptr<GlyphRaster> raster;
  FaceMetrics metrics;
  // Reused for each render, so its contents last only until the next glyph is rendered.
  GlyphBitmap scratch;
};

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, int faceIndex) {
  auto face = std::make_unique<Face>();
#ifdef __EMSCRIPTEN__
  face->raster = OpenPortableRaster(file, faceIndex);
#else
  face->raster = OpenFreeTypeRaster(file, faceIndex);
#endif
  if (!face->raster) {
    LogWarning("Font not found: " + file.string());
    return nullptr;
  }
  face->metrics = face->raster->Metrics();
  std::shared_ptr<Font> font(new Font());
  font->face_ = std::move(face);
  font->name_ = file.filename().string();
  font->atlas_ = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize);
  font->atlas_->alphaOnly = true;
  return font;
}

void Font::PrepareAtlas() const {
  // Shelves start at texel (1, 1), so packed glyphs never overwrite the white texel. The flag is
  // mutable because the const atlas() accessor gets here too.
  if (atlasPrepared_) return;
  atlasPrepared_ = true;
  // One white texel at (0, 0) for untextured quads drawn in the same batch.
  atlas_->SetPixel(0, 0, Color(1.0f));
}

Font::~Font() = default;

bool Font::HasCharacter(char32_t c) const {
  return face_->raster->HasCharacter(c);
}

const Glyph* Font::GetGlyph(char32_t c, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 256);
  // The clamped size fits in the low 16 bits, so each pair of character and size has its own key:
  // 'A' at 32 is 65 << 16 | 32.
  const uint64_t key = (static_cast<uint64_t>(c) << 16) | static_cast<uint64_t>(pixelSize);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) {
    return &it->second;
  }

  Glyph g;
  GlyphBitmap& bm = face_->scratch;
  if (!face_->raster->Render(c, pixelSize, bm)) {
    // The miss is cached too, with half the pixel size as advance, so a missing character still
    // takes up room in a line.
    g.present = false;
    g.advance = static_cast<float>(pixelSize) * 0.5f;
    return &glyphs_.emplace(key, g).first->second;
  }
  const int w = bm.width, h = bm.height;
  // Glyphs fill a shelf from left to right; one that would cross the right edge opens a new shelf
  // above the tallest glyph so far. The extra texel keeps neighbours apart, so filtered sampling
  // does not bleed between them.
  if (shelfX_ + w + 1 > kAtlasSize) {
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > kAtlasSize) {
    LogWarning("Font atlas full: " + name_);
    return nullptr;
  }
  // Atlas rows run bottom-up; glyph rows run top-down.
  PrepareAtlas();
  auto& px = atlas_->Pixels();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t v = bm.coverage[static_cast<size_t>(y * w + x)];
      int ax = shelfX_ + x, ay = shelfY_ + (h - 1 - y);
      size_t i = (static_cast<size_t>(ay) * kAtlasSize + static_cast<size_t>(ax)) * 4;
      // The same coverage goes into all four channels. With h = 10, the glyph's top row y = 0
      // lands nine rows above shelfY_.
      px[i] = px[i + 1] = px[i + 2] = px[i + 3] = v;
    }
  }
  const float inv = 1.0f / kAtlasSize;
  // v0 is the bottom edge and v1 the top, matching the bottom-up rows.
  g.uv = {static_cast<float>(shelfX_) * inv, static_cast<float>(shelfY_) * inv,
          static_cast<float>(shelfX_ + w) * inv, static_cast<float>(shelfY_ + h) * inv};
  g.size = {static_cast<float>(w), static_cast<float>(h)};
  g.bearing = {static_cast<float>(bm.left), static_cast<float>(bm.top)};
  g.advance = bm.advance;
  g.present = true;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  atlas_->MarkChanged();
  // Map elements do not move when an unordered_map grows, so returned pointers stay valid as more
  // glyphs are added, for as long as the font lives.
  return &glyphs_.emplace(key, g).first->second;
}

// Metrics are in font units: an ascender of 1500 with 2000 units per em gives 15 pixels at size
// 20. Descender and LineHeight scale the same way.
float Font::Ascender(int pixelSize) const {
  return static_cast<float>(face_->metrics.ascender) * static_cast<float>(pixelSize) /
         static_cast<float>(face_->metrics.unitsPerEm);
}

float Font::Descender(int pixelSize) const {
  return static_cast<float>(face_->metrics.descender) * static_cast<float>(pixelSize) /
         static_cast<float>(face_->metrics.unitsPerEm);
}

float Font::LineHeight(int pixelSize) const {
  return static_cast<float>(face_->metrics.height) * static_cast<float>(pixelSize) /
         static_cast<float>(face_->metrics.unitsPerEm);
}

FontLibrary& FontLibrary::Current() {
  static FontLibrary lib;
  return lib;
}

void FontLibrary::SetLanguageFont(const std::string& language, std::shared_ptr<Font> font) {
  if (font) {
    // Replacing a font may destroy the old one along with its glyphs, so the generation moves on
    // to make older layouts stale.
    fonts_[language] = std::move(font);
    ++generation_;
  }
}

void FontLibrary::LoadDefaults() {
  if (defaultsTried_) {
    return;
  }
  // Set before loading, so a failed load is not repeated at every lookup; Clear allows another
  // try.
  defaultsTried_ = true;
#ifdef __EMSCRIPTEN__
  // A browser has no font folder to read: the package's fonts.
  const std::filesystem::path fonts = PackageFolder() / "assets" / "Fonts";
  auto latin = Font::Load(fonts / "DejaVuSans.ttf");
  auto cjk = Font::Load(fonts / "NotoSansCJK-Regular.ttc");
#else
  auto latin = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  auto cjk = Font::Load("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
#endif
  // Fonts set earlier through SetLanguageFont win over the defaults.
  if (latin && !fonts_.count("en")) {
    fonts_["en"] = latin;
  }
  if (cjk) {
    for (const char* lang : {"ja", "ko", "zh-Hans", "zh-Hant"}) {
      if (!fonts_.count(lang)) {
        fonts_[lang] = cjk;
      }
    }
    // Without a Latin font, the CJK one stands in for English as well.
    if (!fonts_.count("en") && !latin) {
      fonts_["en"] = cjk;
    }
  }
  if (fonts_.empty()) {
    LogError("No font could be loaded; labels draw nothing");
  }
}

// Tries the active language, then English, then whatever is loaded; null only when there are no
// fonts.
Font* FontLibrary::Primary() {
  LoadDefaults();
  auto it = fonts_.find(active_);
  if (it != fonts_.end()) {
    return it->second.get();
  }
  it = fonts_.find("en");
  if (it != fonts_.end()) {
    return it->second.get();
  }
  return fonts_.empty() ? nullptr : fonts_.begin()->second.get();
}

Font* FontLibrary::FontFor(char32_t c) {
  Font* primary = Primary();
  if (!primary || primary->HasCharacter(c)) {
    return primary;
  }
  // Stable order: try the languages in a fixed sequence.
  for (const char* lang : {"en", "ja", "ko", "zh-Hans", "zh-Hant"}) {
    auto it = fonts_.find(lang);
    if (it != fonts_.end() && it->second->HasCharacter(c)) {
      return it->second.get();
    }
  }
  // Fonts under other language codes come last, since the map's own order is unspecified.
  for (auto& [lang, font] : fonts_) {
    if (font->HasCharacter(c)) {
      return font.get();
    }
  }
  // No font has the character, so the primary is returned and its GetGlyph supplies the blank
  // advance.
  return primary;
}

void FontLibrary::Clear() {
  fonts_.clear();
  defaultsTried_ = false;
  active_ = "en";
  // Raised, not reset, so a layout made before the clear cannot match a later generation.
  ++generation_;
}

}  // namespace engine
