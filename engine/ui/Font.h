#pragma once
// A FreeType font face with a cached glyph atlas. Glyphs are rasterised on first
// use at the pixel size asked for and packed into one coverage texture per font.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

struct Glyph {
  Vector4 uv{0.0f};       // u0, v0, u1, v1 in the atlas
  Vector2 size{0.0f};     // bitmap size in pixels
  Vector2 bearing{0.0f};  // left, top of the bitmap from the pen on the baseline
  float advance = 0;
  bool present = false;   // false when the face has no such character
};

class Font {
 public:
  // Null (logged) when the file cannot be opened as a font.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file, int faceIndex = 0);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  bool HasCharacter(char32_t c) const;
  // Null only when the atlas is full; a missing character gives a glyph with present = false.
  const Glyph* GetGlyph(char32_t c, int pixelSize);
  float Ascender(int pixelSize) const;
  float Descender(int pixelSize) const;  // negative, below the baseline
  float LineHeight(int pixelSize) const;
  const std::shared_ptr<Texture2D>& atlas() const {
    PrepareAtlas();
    return atlas_;
  }
  size_t cachedGlyphs() const { return glyphs_.size(); }

 private:
  Font() = default;
  struct Face;
  std::unique_ptr<Face> face_;
  std::string name_;
  // Puts the white texel in on first use of the atlas (a font nobody draws keeps its
  // atlas unfilled).
  void PrepareAtlas() const;
  std::shared_ptr<Texture2D> atlas_;
  mutable bool atlasPrepared_ = false;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

// The fonts per interface language, with a fallback chain for missing characters.
// Languages are codes ("en", "ja", "ko", "zh-Hans", "zh-Hant").
class FontLibrary {
 public:
  static FontLibrary& Current();

  void SetLanguageFont(const std::string& language, std::shared_ptr<Font> font);
  void SetActiveLanguage(const std::string& language) { active_ = language; }
  const std::string& activeLanguage() const { return active_; }
  // Counts font changes: a text laid out with an older set of fonts must be laid out
  // again (its glyphs point into fonts that may be gone).
  uint64_t Generation() const { return generation_; }
  // The active language's font, else the first loaded; loads the system defaults
  // (DejaVu Sans for Latin, WenQuanYi Micro Hei for CJK) on first use.
  Font* Primary();
  // The font to draw `c` with: the primary when it has it, else any other loaded font.
  Font* FontFor(char32_t c);
  // For tests and tools: forget every font.
  void Clear();

 private:
  void LoadDefaults();
  std::unordered_map<std::string, std::shared_ptr<Font>> fonts_;
  std::string active_ = "en";
  bool defaultsTried_ = false;
  uint64_t generation_ = 0;
};

}  // namespace engine
