/*
 * Draws glyphs with FreeType. The first open starts one shared library handle; each successful
 * open wraps a face in a raster that owns it and releases it on destruction. Rendering copies the
 * result out of the face's single glyph slot, because the next load on that face overwrites it.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Log.h"
#include "engine/ui/GlyphRaster.h"

namespace engine {

namespace {

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      LogError("FreeType could not start");
    }
    // The result is kept even when it is null, so a failed start is not retried and later opens
    // return null.
    return l;
  }();
  return lib;
}

class FreeTypeRaster final : public GlyphRaster {
 public:
  explicit FreeTypeRaster(FT_Face face) : face_(face) {}
  ~FreeTypeRaster() override { FT_Done_Face(face_); }

  bool HasCharacter(char32_t c) const override { return FT_Get_Char_Index(face_, c) != 0; }

  FaceMetrics Metrics() const override {
    return {face_->units_per_EM, face_->ascender, face_->descender, face_->height};
  }

  bool Render(char32_t c, int pixelSize, GlyphBitmap& out) override {
    const FT_UInt index = FT_Get_Char_Index(face_, c);
    // The face remembers its size, so it is set only on a change.
    if (pixelSize != size_) {
      FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
      size_ = pixelSize;
    }
    if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_RENDER) != 0) {
      return false;
    }
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    // FreeType gives advances in 1/64 pixel: 640 becomes 10.
    out.advance = static_cast<float>(slot->advance.x) / 64.0f;
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        // Source rows start pitch bytes apart, while coverage rows are packed at the width.
        out.coverage[static_cast<size_t>(y * out.width + x)] = bm.buffer[y * bm.pitch + x];
      }
    }
    return true;
  }

 private:
  FT_Face face_;
  int size_ = 0;
};

}  // namespace

std::unique_ptr<GlyphRaster> OpenFreeTypeRaster(const std::filesystem::path& file, int faceIndex) {
  FT_Library lib = Library();
  FT_Face face = nullptr;
  if (!lib || FT_New_Face(lib, file.string().c_str(), faceIndex, &face) != 0) {
    return nullptr;
  }
  return std::make_unique<FreeTypeRaster>(face);
}

}  // namespace engine
