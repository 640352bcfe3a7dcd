#pragma once
// What a font file gives the UI: whether it has a character, the face's vertical
// metrics and a glyph's coverage bitmap at a pixel size. Two backends: FreeType
// (native builds) and a small portable one over stb_truetype (the web build, which has
// no FreeType); the native tests hold the portable one to FreeType's output.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;  // bitmap's top-left from the pen on the baseline (y up)
  float advance = 0;      // pen advance in pixels
  std::vector<uint8_t> coverage;  // width * height, rows top-down
};

// Font design units.
struct FaceMetrics {
  int unitsPerEm = 0;
  int ascender = 0;
  int descender = 0;  // negative, below the baseline
  int height = 0;     // baseline to baseline
};

class GlyphRaster {
 public:
  virtual ~GlyphRaster() = default;
  virtual bool HasCharacter(char32_t c) const = 0;
  virtual FaceMetrics Metrics() const = 0;
  // False when the face has no such character or it cannot be drawn.
  virtual bool Render(char32_t c, int pixelSize, GlyphBitmap& out) = 0;
};

// Null when the file cannot be opened as a font (face `faceIndex` of a collection).
std::unique_ptr<GlyphRaster> OpenFreeTypeRaster(const std::filesystem::path& file, int faceIndex);
std::unique_ptr<GlyphRaster> OpenPortableRaster(const std::filesystem::path& file, int faceIndex);

}  // namespace engine
