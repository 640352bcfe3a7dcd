// Glyphs from TrueType and OpenType files without FreeType, over stb_truetype
// (compiled into this file only). No hinting: outlines are drawn as designed, and
// advances are rounded to whole pixels as FreeType's hinted ones are.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#elif defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#elif defined(__clang__)
#pragma clang diagnostic pop
#endif

#include <cmath>
#include <map>
#include <mutex>

#include "engine/io/Files.h"
#include "engine/ui/GlyphRaster.h"

namespace engine {

namespace {

// Reads one face through stb_truetype. Open must succeed before the other methods are used, since
// it fills the font info and metrics they depend on.
class PortableRaster final : public GlyphRaster {
 public:
  bool Open(std::shared_ptr<const std::vector<uint8_t>> data, int faceIndex) {
    data_ = std::move(data);
    // The offset is negative when the file has no face with this index.
    const int offset = stbtt_GetFontOffsetForIndex(data_->data(), faceIndex);
    if (offset < 0 || !stbtt_InitFont(&info_, data_->data(), offset)) {
      return false;
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info_, &ascent, &descent, &lineGap);
    const uint8_t* head = data_->data() + info_.head;
    // The font's head table stores this value high byte first: bytes 3 and 232 make 1000.
    metrics_.unitsPerEm = (head[18] << 8) | head[19];
    metrics_.ascender = ascent;
    metrics_.descender = descent;
    // Descent is negative, so subtracting it adds: 800, -200 and a gap of 90 give 1090.
    metrics_.height = ascent - descent + lineGap;
    // Render divides by the em size, so a face reporting zero is refused here.
    return metrics_.unitsPerEm > 0;
  }

  bool HasCharacter(char32_t c) const override {
    return stbtt_FindGlyphIndex(&info_, static_cast<int>(c)) != 0;
  }

  FaceMetrics Metrics() const override { return metrics_; }

  bool Render(char32_t c, int pixelSize, GlyphBitmap& out) override {
    const int index = stbtt_FindGlyphIndex(&info_, static_cast<int>(c));
    if (index == 0) {
      return false;
    }
    // The pixel size spans the em, as with FreeType's pixel sizes. At 16 pixels and 1000 units, an
    // advance of 540 becomes 8.64 and rounds to 9.
    const float scale = static_cast<float>(pixelSize) / static_cast<float>(metrics_.unitsPerEm);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_, index, &advance, &bearing);
    out.advance = std::round(static_cast<float>(advance) * scale);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info_, index, scale, scale, &x0, &y0, &x1, &y1);
    out.width = std::max(0, x1 - x0);
    out.height = std::max(0, y1 - y0);
    out.left = x0;
    // The box has y pointing down, so its top is negated: y0 of -12 gives 12 above the baseline.
    out.top = -y0;
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    // A space has an empty box; it still succeeds, with its advance and no coverage.
    if (out.width > 0 && out.height > 0) {
      stbtt_MakeGlyphBitmap(&info_, out.coverage.data(), out.width, out.height, out.width, scale, scale, index);
    }
    return true;
  }

 private:
  // The font info points into these bytes without copying them, so they must live as long as the
  // raster.
  std::shared_ptr<const std::vector<uint8_t>> data_;
  stbtt_fontinfo info_{};
  FaceMetrics metrics_;
};

// The faces of one collection (the CJK file holds four) share the file's bytes.
std::shared_ptr<const std::vector<uint8_t>> FontFile(const std::filesystem::path& file) {
  static std::mutex mutex;
  // Weak entries let the bytes go with the last raster using them; a later open then reads the
  // file again.
  static std::map<std::filesystem::path, std::weak_ptr<const std::vector<uint8_t>>> open;
  // Held during the read too, so simultaneous opens of one file load it once.
  std::lock_guard<std::mutex> lock(mutex);
  if (auto shared = open[file].lock()) {
    return shared;
  }
  std::optional<std::vector<uint8_t>> bytes = ReadFile(file);
  if (!bytes || bytes->empty()) {
    return nullptr;
  }
  auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
  open[file] = shared;
  return shared;
}

}  // namespace

std::unique_ptr<GlyphRaster> OpenPortableRaster(const std::filesystem::path& file, int faceIndex) {
  std::shared_ptr<const std::vector<uint8_t>> bytes = FontFile(file);
  if (!bytes) {
    return nullptr;
  }
  auto raster = std::make_unique<PortableRaster>();
  if (!raster->Open(std::move(bytes), faceIndex)) {
    return nullptr;
  }
  return raster;
}

}  // namespace engine
