// The portable glyph rasteriser (the web build's) against FreeType on the fonts the
// game ships with, for the characters its language files hold. FreeType hints the
// outlines and the portable one does not, so bitmaps agree within a tolerance:
//   metrics: identical design units; advances, left bearings within 1 pixel; tops and
//   bitmap sizes within 2 pixels;
//   coverage: with the pens on the same point (give or take a pixel), the summed
//   absolute difference is at most 90% of the glyph's ink per glyph (a wrong or
//   misplaced glyph differs by more than all of it), and over the whole sample at
//   most 10% for the TrueType Latin face and 20% for the CJK faces (FreeType's CFF
//   hinter snaps their thin horizontal strokes to whole pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/GlyphRaster.h"

namespace engine {
namespace {

// The fonts the package carries, with the face each language draws with.
const char* kLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// Every character of every string in a language file.
std::set<char32_t> Characters(const std::string& file) {
  std::ifstream in(std::string(UG_SOURCE_DIR) + "/content/strings/" + file);
  std::set<char32_t> out;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k) c = (c << 6) | (s[i + static_cast<size_t>(k)] & 0x3F);
        if (c > 32) out.insert(c);
        i += static_cast<size_t>(n);
      }
    } else if (j.is_structured()) {
      for (const auto& v : j) walk(v);
    }
  };
  walk(nlohmann::json::parse(in, nullptr, false));
  return out;
}

struct Diff {
  long ink = 0, difference = 0;
};

// Both bitmaps placed on one canvas with the pens on the same point, `b` moved by
// (dx, dy) pixels.
Diff Compare(const GlyphBitmap& a, const GlyphBitmap& b, int dx, int dy) {
  const int x0 = std::min(a.left, b.left + dx) , x1 = std::max(a.left + a.width, b.left + dx + b.width);
  const int y0 = std::min(-a.top, -b.top + dy), y1 = std::max(-a.top + a.height, -b.top + dy + b.height);
  const auto at = [](const GlyphBitmap& g, int x, int y, int ox = 0, int oy = 0) -> int {
    const int gx = x - g.left - ox, gy = y + g.top - oy;
    if (gx < 0 || gy < 0 || gx >= g.width || gy >= g.height) return 0;
    return g.coverage[static_cast<size_t>(gy * g.width + gx)];
  };
  Diff d;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      d.ink += at(a, x, y);
      d.difference += std::abs(at(a, x, y) - at(b, x, y, dx, dy));
    }
  }
  return d;
}

// Hinting moves stems and whole glyphs by up to a pixel: the best of the nine
// placements within one pixel.
Diff BestCompare(const GlyphBitmap& a, const GlyphBitmap& b) {
  Diff best = Compare(a, b, 0, 0);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const Diff d = Compare(a, b, dx, dy);
      if (d.difference < best.difference) best = d;
    }
  }
  return best;
}

struct Case {
  const char* font;
  int face;
  const char* language;
  int percentOverall;
};

TEST(PortableRaster, MatchesFreeTypeForTheLanguageFilesTexts) {
  for (const Case& c : {Case{kLatin, 0, "en.json", 10}, Case{kCjk, 0, "ja.json", 20}, Case{kCjk, 1, "ko.json", 20},
                        Case{kCjk, 2, "zhhans.json", 20}, Case{kCjk, 3, "zhhant.json", 20}}) {
    if (!std::filesystem::exists(c.font)) GTEST_SKIP() << c.font << " is not installed";
    auto ft = OpenFreeTypeRaster(c.font, c.face);
    auto pt = OpenPortableRaster(c.font, c.face);
    ASSERT_TRUE(ft && pt) << c.font;
    const FaceMetrics fm = ft->Metrics(), pm = pt->Metrics();
    EXPECT_EQ(pm.unitsPerEm, fm.unitsPerEm);
    EXPECT_EQ(pm.ascender, fm.ascender);
    EXPECT_EQ(pm.descender, fm.descender);
    EXPECT_EQ(pm.height, fm.height);

    const std::set<char32_t> chars = Characters(c.language);
    ASSERT_GT(chars.size(), 20u);
    Diff total;
    int glyphs = 0;
    for (char32_t ch : chars) {
      ASSERT_EQ(pt->HasCharacter(ch), ft->HasCharacter(ch)) << static_cast<uint32_t>(ch);
      if (!ft->HasCharacter(ch)) continue;
      for (int px : {16, 28, 48}) {
        GlyphBitmap a, b;
        ASSERT_TRUE(ft->Render(ch, px, a));
        ASSERT_TRUE(pt->Render(ch, px, b));
        SCOPED_TRACE(testing::Message() << c.font << " U+" << std::hex << static_cast<uint32_t>(ch) << std::dec << " at " << px);
        EXPECT_NEAR(b.advance, a.advance, 1);
        EXPECT_NEAR(b.left, a.left, 1);
        EXPECT_NEAR(b.top, a.top, 2);
        EXPECT_NEAR(b.width, a.width, 2);
        EXPECT_NEAR(b.height, a.height, 2);
        const Diff d = BestCompare(a, b);
        EXPECT_LE(d.difference * 10, std::max(d.ink, 255L) * 9) << d.difference << " of " << d.ink;
        total.ink += d.ink;
        total.difference += d.difference;
        ++glyphs;
      }
    }
    EXPECT_LE(total.difference * 100, total.ink * c.percentOverall) << c.font << ": " << total.difference << " of " << total.ink
                                                << " over " << glyphs << " glyphs";
    std::printf("%s face %d: %d glyphs, coverage differs by %.1f%% of the ink\n", c.font, c.face, glyphs,
                100.0 * static_cast<double>(total.difference) / static_cast<double>(std::max(1L, total.ink)));
  }
}

TEST(PortableRaster, RefusesFilesThatAreNoFont) {
  EXPECT_EQ(OpenPortableRaster(std::string(UG_SOURCE_DIR) + "/content/strings/en.json", 0), nullptr);
  EXPECT_EQ(OpenPortableRaster("/nonexistent/font.ttf", 0), nullptr);
}

}  // namespace
}  // namespace engine
