/*
 * Paints a level as a flat picture: the round trunk is cut open into columns and rows, with
 * creature paths, tower spots, camera limits and a legend drawn over the grid. WriteLevelMap loads
 * the content, finds the level and bakes its scene, lets ReadLevelMapScript boil the event list
 * down to a LevelMapScript, and passes scene and summary to DrawLevelMap, whose RGBA image is
 * written as a PNG. A world position becomes pixels in two steps, through Unroller to grid
 * coordinates and through Frame to the picture. Layers are painted back to front, so the order of
 * the blocks in DrawLevelMap decides what covers what. The summary's tables are indexed by the
 * scene's own path and group numbers, so both must belong to the same scene.
 */
#include "tools/map/LevelMap.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>

#include "game/data/GDLEItem.h"
#include "game/localisation/LanguageFiles.h"
#include "tools/nav/LevelSceneSource.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace ug::tools {

namespace {

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265358979f;
constexpr int kCell = 16;       // pixels per grid cell
constexpr int kMargin = 28;     // around the grid, for the row and column numbers
constexpr int kLegendWidth = 300;

struct Rgb {
  uint8_t r, g, b;
};

// The level's path colours, in the order the level registers its paths (as the game draws them).
constexpr Rgb kPathColours[] = {{242, 191, 51}, {89, 204, 242}, {230, 89, 140}, {140, 230, 102}, {179, 140, 242}};
// Taken modulo its length, so a fifth group has the first colour again; the number drawn on each
// spot still tells them apart.
constexpr Rgb kGroupColours[] = {{255, 255, 255}, {255, 150, 60}, {120, 255, 200}, {255, 120, 255}};
constexpr Rgb kBackground{28, 24, 20};
constexpr Rgb kCellA{92, 66, 44}, kCellB{84, 60, 40};
constexpr Rgb kNBlock{40, 32, 28}, kUnwalkable{120, 40, 36};
constexpr Rgb kText{235, 230, 220}, kDim{150, 140, 130};

// An RGBA picture with its origin at the top left. All drawing ends in Put, which clips, so shapes
// may reach past the edges without a check by the caller.
class Canvas {
 public:
  // The buffer starts as zeros, alpha included; filling through Put with full cover sets the
  // colour and makes every pixel opaque.
  Canvas(int w, int h, Rgb fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Put(x, y, fill, 1);
  }
  int W() const { return w_; }
  int H() const { return h_; }

  // Blends c over the pixel by cover a and drops what falls outside the picture. A channel at 100
  // painted with 200 at a = 0.25 becomes 125. Cover above 1 is capped, as the blend would
  // otherwise overshoot the colour and leave the byte range.
  void Put(int x, int y, Rgb c, float a) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
    uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    a = std::min(a, 1.0f);
    p[0] = static_cast<uint8_t>(p[0] + (c.r - p[0]) * a);
    p[1] = static_cast<uint8_t>(p[1] + (c.g - p[1]) * a);
    p[2] = static_cast<uint8_t>(p[2] + (c.b - p[2]) * a);
    p[3] = 255;
  }
  // x1 and y1 are not painted, so neighbouring cells can share an edge value without overlapping;
  // with a translucent colour an overlap would show as a darker line.
  void Rect(int x0, int y0, int x1, int y1, Rgb c, float a = 1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Put(x, y, c, a);
  }
  // A filled disc with a soft edge; `ring` > 0 draws only a band that wide.
  void Disc(float cx, float cy, float radius, Rgb c, float ring = 0, float alpha = 1) {
    // One pixel more on each side, because the soft edge reaches half a pixel beyond the radius.
    const int x0 = static_cast<int>(std::floor(cx - radius - 1)), x1 = static_cast<int>(std::ceil(cx + radius + 1));
    const int y0 = static_cast<int>(std::floor(cy - radius - 1)), y1 = static_cast<int>(std::ceil(cy + radius + 1));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        // Distance is measured from the pixel's centre, and cover falls from 1 to 0 over one pixel
        // around the radius: for radius 6 it is 1 at 5.5, 0.5 at 6 and 0 at 6.5.
        float a = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
        // The inner edge gets the same soft step. With radius 6 and ring 2 cover is 0 at distance
        // 3.5, 0.5 at 4 and 1 at 4.5, which leaves the middle open.
        if (ring > 0) a = std::min(a, std::clamp(d - (radius - ring) + 0.5f, 0.0f, 1.0f));
        Put(x, y, c, a * alpha);
      }
  }
  // Stamps discs of the line's width about half a pixel apart, which also gives round ends. A
  // length of 10 takes 20 steps and 21 stamps; the minimum of one step keeps the division by steps
  // valid when both ends coincide.
  void Line(Vector2 a, Vector2 b, float width, Rgb c, float alpha = 1) {
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    const int steps = std::max(1, static_cast<int>(len * 2));
    for (int i = 0; i <= steps; ++i) {
      const float t = static_cast<float>(i) / steps;
      DiscMax(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, width * 0.5f, c, alpha);
    }
  }
  // An arrow head at `tip` pointing along `dir` (unit).
  void Arrow(Vector2 tip, Vector2 dir, float size, Rgb c) {
    // dir turned by a quarter turn. The two barbs end size behind the tip and 0.6 * size to either
    // side: tip (100, 100), dir (1, 0) and size 9 give (91, 105.4) and (91, 94.6). A dir that is
    // not of unit length would scale the head.
    const Vector2 side(-dir.y, dir.x);
    const Vector2 l(tip.x - dir.x * size + side.x * size * 0.6f, tip.y - dir.y * size + side.y * size * 0.6f);
    const Vector2 r(tip.x - dir.x * size - side.x * size * 0.6f, tip.y - dir.y * size - side.y * size * 0.6f);
    Line(tip, l, 2.5f, c);
    Line(tip, r, 2.5f, c);
  }
  const std::vector<uint8_t>& Pixels() const { return px_; }

 private:
  // Strokes stamp many overlapping discs; each pixel keeps the strongest cover, not the sum.
  void DiscMax(float cx, float cy, float radius, Rgb c, float alpha) {
    const int x0 = static_cast<int>(std::floor(cx - radius - 1)), x1 = static_cast<int>(std::ceil(cx + radius + 1));
    const int y0 = static_cast<int>(std::floor(cy - radius - 1)), y1 = static_cast<int>(std::ceil(cy + radius + 1));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        // The pixel is read directly below, before Put gets to do its own bounds check, so the
        // clipping has to happen here as well.
        if (x < 0 || y < 0 || x >= w_ || y >= h_) continue;
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        const float a = std::clamp(radius + 0.5f - d, 0.0f, 1.0f) * alpha;
        if (a <= 0) continue;
        uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        if (p[0] == c.r && p[1] == c.g && p[2] == c.b) continue;
        Put(x, y, c, a);
      }
  }
  int w_, h_;
  // Rows from the top down, four bytes per pixel with no padding; WriteLevelMap relies on this
  // when it gives the PNG writer a stride of width * 4.
  std::vector<uint8_t> px_;
};

// Text through FreeType with the first Latin font found; without one the map has no labels.
class TextPen {
 public:
  TextPen() {
    // On failure face_ stays null, which is the state Draw tests to leave the text out.
    if (FT_Init_FreeType(&lib_) != 0) return;
    for (const fs::path& folder : FontSearchFolders()) {
      const fs::path file = folder / "DejaVuSans.ttf";
      std::error_code ec;
      // The error_code overload keeps an unreadable folder from throwing, and a file FreeType
      // cannot open just moves the search on to the next folder.
      if (fs::is_regular_file(file, ec) && FT_New_Face(lib_, file.c_str(), 0, &face_) == 0) break;
    }
  }
  ~TextPen() {
    // The face goes first: FT_Done_FreeType also destroys the faces of its library, so face_ would
    // be dangling if the order were swapped.
    if (face_) FT_Done_Face(face_);
    if (lib_) FT_Done_FreeType(lib_);
  }
  // The pen owns its FreeType handles, and a copy would release them a second time.
  TextPen(const TextPen&) = delete;
  TextPen& operator=(const TextPen&) = delete;

  // Draws ASCII text with its baseline at y; returns the pen's end x.
  int Draw(Canvas& c, int x, int y, std::string_view text, int size, Rgb colour) {
    if (!face_) return x;
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size));
    for (char ch : text) {
      // The cast keeps a char above 127 from turning negative and then into a huge character code.
      // Text is read byte by byte, so UTF-8 sequences do not come out as one letter. A glyph that
      // fails to load is left out and takes no width.
      if (FT_Load_Char(face_, static_cast<unsigned char>(ch), FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot g = face_->glyph;
      for (unsigned row = 0; row < g->bitmap.rows; ++row)
        for (unsigned col = 0; col < g->bitmap.width; ++col) {
          const uint8_t cover = g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col];
          // bitmap_top counts upwards from the baseline while picture rows count downwards, hence
          // the subtraction. The glyph's grey value serves as cover, so letters blend smoothly
          // with whatever is below.
          c.Put(x + g->bitmap_left + static_cast<int>(col), y - g->bitmap_top + static_cast<int>(row), colour,
                cover / 255.0f);
        }
      // FreeType gives the advance in 64ths of a pixel: 448 is 7 pixels.
      x += static_cast<int>(g->advance.x >> 6);
    }
    return x;
  }
  int Width(std::string_view text, int size) {
    if (!face_) return 0;
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size));
    int w = 0;
    for (char ch : text)
      if (FT_Load_Char(face_, static_cast<unsigned char>(ch), FT_LOAD_DEFAULT) == 0)
        w += static_cast<int>(face_->glyph->advance.x >> 6);
    return w;
  }

 private:
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
};

// Grid coordinates (column, row; fractional) of a point on the trunk.
struct Unroller {
  // Both are held at 1 or more, so an empty grid does not lead to a division by zero in rowHeight.
  int columns = 1, rows = 1;
  float baseY = 0, rowHeight = 1;
  explicit Unroller(const LevelSceneData& s)
      : columns(std::max(1, s.Grid.columns)),
        rows(std::max(1, s.Grid.rows)),
        baseY(s.Trunk.BaseY),
        rowHeight(s.Trunk.Height / static_cast<float>(std::max(1, s.Grid.rows))) {}
  Vector2 Grid(const Vector3& p) const {
    // The angle starts at the +z axis and grows towards +x; the distance from the axis plays no
    // part. With 64 columns a point on +x is a quarter turn, column 16, and one on -x comes out as
    // -0.25, is lifted to 0.75 and lands in column 48.
    float turn = std::atan2(p.x, p.z) / (2 * kPi);
    if (turn < 0) turn += 1;
    return Vector2(turn * static_cast<float>(columns), (p.y - baseY) / rowHeight);
  }
};

// Picture coordinates of a grid place: node (c, r) sits at the centre of cell c, r; row 0 at the bottom.
struct Frame {
  int rows = 1;
  // World height grows upwards and picture y downwards, so the row is flipped here. With 20 rows,
  // place (0, 0) lands at x = 28 + 8 = 36 and y = 28 + 19.5 * 16 = 340, the middle of the bottom
  // left cell.
  Vector2 Px(Vector2 g) const {
    return Vector2(kMargin + (g.x + 0.5f) * kCell, kMargin + (static_cast<float>(rows) - 0.5f - g.y) * kCell);
  }
};

std::string Join(const std::vector<int>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ',';
    s += std::to_string(v[i]);
  }
  return s;
}

// Reads an event parameter by its index; a list that is too short, or a negative index, gives the
// fallback, so events with missing parameters are harmless. It returns by value because an element
// of a const vector<bool> cannot be bound as a reference to stored data.
template <class T>
T Slot(const std::vector<T>& list, int idx, T fallback) {
  return idx >= 0 && static_cast<size_t>(idx) < list.size() ? list[static_cast<size_t>(idx)] : fallback;
}

}  // namespace

// Walks the events once, in list order. Order matters: wave numbers come from counting announcers,
// path colours from the first registration, and of several camera events the last one to set a
// value wins.
LevelMapScript ReadLevelMapScript(const GDLEPack& script, const LevelSceneData& scene) {
  LevelMapScript m;
  const size_t paths = scene.CreaturePaths.size();
  m.wavesByPath.assign(paths, {});
  m.creaturesByPath.assign(paths, 0);
  m.groupShown.assign(scene.TowerGroups.size(), false);
  // The scene's camera settings are the starting point and remain wherever the script has no
  // camera event to replace them.
  m.is360 = scene.Camera.CanRotate360;
  m.rotationMin = scene.Camera.RotationLimitMin;
  m.rotationMax = scene.Camera.RotationLimitMax;
  m.verticalMin = scene.Camera.VerticalLimitMin;
  m.verticalMax = scene.Camera.VerticalLimitMax;
  // Creatures listed before the first announcer are counted under wave 0.
  int wave = 0;
  for (const GDLEItem& e : script.eventList) {
    switch (e.GType) {
      case GDLEType::LEVEL_CreaturePath: {
        const int p = Slot(e.lInt, LEVEL_CreaturePath::I_PathId, -1);
        // Repeats are dropped because the position in this list picks the colour: events for paths
        // 2, 0, 2, 1 give the order 2, 0, 1. A second entry for 2 would push path 1 on to the next
        // colour.
        if (p >= 0 && std::find(m.pathOrder.begin(), m.pathOrder.end(), p) == m.pathOrder.end())
          m.pathOrder.push_back(p);
        break;
      }
      case GDLEType::LEVEL_TowerPlacement: {
        // The flag is only ever raised, so it means that the script shows the group at some point;
        // a later event that disables the group does not clear it.
        const int g = Slot(e.lInt, LEVEL_TowerPlacement::I_TPGId, -1);
        if (g >= 0 && static_cast<size_t>(g) < m.groupShown.size() && Slot(e.lBool, LEVEL_TowerPlacement::B_Enable, false))
          m.groupShown[static_cast<size_t>(g)] = true;
        break;
      }
      case GDLEType::LEVEL_CylinderCamera:
        m.is360 = Slot(e.lBool, LEVEL_CylinderCamera::B_Is360, true);
        if (!m.is360) {
          m.rotationMin = Slot(e.lFloat, LEVEL_CylinderCamera::F_StartAngle, 0.0f);
          m.rotationMax = Slot(e.lFloat, LEVEL_CylinderCamera::F_EndAngle, 0.0f);
        }
        // A missing vertical limit keeps the value reached so far, unlike the angles above, which
        // fall back to 0.
        if (Slot(e.lBool, LEVEL_CylinderCamera::B_LimitVertical, false)) {
          m.verticalMin = Slot(e.lFloat, LEVEL_CylinderCamera::F_VerticalMin, m.verticalMin);
          m.verticalMax = Slot(e.lFloat, LEVEL_CylinderCamera::F_VerticalMax, m.verticalMax);
        }
        break;
      case GDLEType::WAVE_Announcer: ++wave; break;
      case GDLEType::WAVE_Standard:
      case GDLEType::WAVE_Random1: {
        const bool standard = e.GType == GDLEType::WAVE_Standard;
        // The path id is kept among the float parameters, so it is cut back to an int; -1 stands
        // for a missing one.
        const int p = static_cast<int>(
            Slot(e.lFloat, standard ? WAVE_Standard::F_PathId : WAVE_Random1::F_PathId, -1.0f));
        // Leaves the switch, not the loop: an event for a path the scene does not have is skipped,
        // which also protects the two indexed tables below.
        if (p < 0 || static_cast<size_t>(p) >= paths) break;
        auto& list = m.wavesByPath[static_cast<size_t>(p)];
        // wave never goes down, so comparing with the last entry is enough to list each wave once.
        // Two events for the same path in wave 3 add a single 3, yet both add to the creature
        // count.
        if (list.empty() || list.back() != wave) list.push_back(wave);
        // A standard wave counts one creature per entry in lInt; a random one carries its count as
        // a parameter.
        m.creaturesByPath[static_cast<size_t>(p)] +=
            standard ? static_cast<int>(e.lInt.size())
                     : static_cast<int>(Slot(e.lFloat, WAVE_Random1::F_CreatureCount, 0.0f));
        break;
      }
      default: break;
    }
  }
  return m;
}

LevelMapImage DrawLevelMap(const LevelSceneData& scene, const LevelMapScript& script, const std::string& title) {
  const Unroller unroll(scene);
  const int cols = unroll.columns, rows = unroll.rows;
  const Frame frame{rows};
  const int gridW = cols * kCell, gridH = rows * kCell;
  // The legend stands to the right of the grid and needs height of its own, hence the minimum. A
  // grid of 64 by 20 cells gives 56 + 1024 + 300 = 1380 by 420 pixels, as 56 + 320 would be too
  // low. Legend lines that still run past the bottom are clipped.
  Canvas c(kMargin * 2 + gridW + kLegendWidth, std::max(kMargin * 2 + gridH, 420), kBackground);
  TextPen pen;

  // Cells, chequered, with blocked nodes shaded.
  for (int r = 0; r < rows; ++r)
    for (int col = 0; col < cols; ++col) {
      // Nodes are numbered row by row from the bottom of the trunk; y below flips the row so that
      // the highest one is painted at the top.
      const int id = r * cols + col;
      const CylinderNavNode* node = scene.Grid.Node(id);
      // A node the grid does not return keeps the plain chequered fill.
      Rgb fill = ((r + col) & 1) ? kCellA : kCellB;
      if (node && node->nodeType == NodeType_NBLOCK) fill = kNBlock;
      if (node && node->nodeType == NodeType_UNWALKABLE) fill = kUnwalkable;
      const int x = kMargin + col * kCell, y = kMargin + (rows - 1 - r) * kCell;
      c.Rect(x, y, x + kCell, y + kCell, fill);
    }
  // Row and column numbers every fourth line.
  for (int col = 0; col < cols; col += 4)
    pen.Draw(c, kMargin + col * kCell + 2, kMargin - 8, std::to_string(col), 10, kDim);
  for (int r = 0; r < rows; r += 4)
    pen.Draw(c, 3, kMargin + (rows - r) * kCell - 4, std::to_string(r), 10, kDim);

  // Camera limits: the vertical window as a band outside which the view never goes, and
  // with a limited rotation the columns the camera cannot face.
  const float cl0 = scene.CenterLine.CPList.empty() ? 0 : scene.CenterLine.CPList.front().Position.y;
  // The vertical limits are fractions of the way from the first to the last centre line point.
  // Without such points the span runs from 0 to the trunk's height.
  const float cl1 = scene.CenterLine.CPList.empty() ? scene.Trunk.Height : scene.CenterLine.CPList.back().Position.y;
  for (float t : {script.verticalMin, script.verticalMax}) {
    // With a centre line from 0 to 40, a limit of 0.25 is height 10, which is row 5 when the base
    // is 0 and rows are 2 high.
    const float y = cl0 + (cl1 - cl0) * t;
    const float px = frame.Px(Vector2(0, (y - unroll.baseY) / unroll.rowHeight)).y;
    for (int x = kMargin; x < kMargin + gridW; x += 8) c.Rect(x, static_cast<int>(px) - 1, x + 5, static_cast<int>(px) + 1, {250, 250, 250}, 0.8f);
  }
  if (!script.is360) {
    for (int col = 0; col < cols; ++col) {
      float deg = (static_cast<float>(col) / static_cast<float>(cols)) * 360.0f;
      // The limits may run below 0 or past 360; a column is in view if any turn of it is.
      bool inView = false;
      // A column counts as visible up to 45 degrees beyond either limit. With limits -30 to 60 the
      // range is -75 to 105: column angle 300 fits as -60, while 200 fits as neither -160, 200 nor
      // 560 and is darkened.
      for (float k : {-360.0f, 0.0f, 360.0f})
        if (deg + k >= script.rotationMin - 45 && deg + k <= script.rotationMax + 45) inView = true;
      if (!inView) c.Rect(kMargin + col * kCell, kMargin, kMargin + (col + 1) * kCell, kMargin + gridH, {0, 0, 0}, 0.45f);
    }
  }

  // Creature paths, coloured as the level registers them; arrows show the way they climb.
  auto colourOf = [&](int pathId) -> Rgb {
    auto it = std::find(script.pathOrder.begin(), script.pathOrder.end(), pathId);
    // A path the script never registers is drawn grey, and one registered after the listed colours
    // run out is black.
    if (it == script.pathOrder.end()) return kDim;
    const size_t idx = static_cast<size_t>(it - script.pathOrder.begin());
    return idx < std::size(kPathColours) ? kPathColours[idx] : Rgb{0, 0, 0};
  };
  for (size_t p = 0; p < scene.CreaturePaths.size(); ++p) {
    const auto& cps = scene.CreaturePaths[p].Spline.CPList;
    const Rgb colour = colourOf(static_cast<int>(p));
    const bool used = std::find(script.pathOrder.begin(), script.pathOrder.end(), static_cast<int>(p)) !=
                      script.pathOrder.end();
    // Length drawn so far in pixels, carried across the pieces so that arrows keep their spacing
    // on paths with many short ones.
    float travelled = 0;
    for (size_t i = 1; i < cps.size(); ++i) {
      Vector2 a = unroll.Grid(cps[i - 1].Position), b = unroll.Grid(cps[i].Position);
      // Across the seam: draw the piece on both sides.
      if (b.x - a.x > cols * 0.5f) b.x -= static_cast<float>(cols);
      // Takes the short way round, on the view that no piece spans more than half the trunk. With
      // 64 columns a piece from 62 to 2 becomes 62 to 66, and the copy shifted by -64 shows it as
      // -2 to 2 at the left edge.
      if (a.x - b.x > cols * 0.5f) b.x += static_cast<float>(cols);
      for (float shift : {-static_cast<float>(cols), 0.0f, static_cast<float>(cols)}) {
        const Vector2 pa = frame.Px(Vector2(a.x + shift, a.y)), pb = frame.Px(Vector2(b.x + shift, b.y));
        // Drops the copies that lie wholly beside the grid, which for most pieces leaves just the
        // unshifted one.
        if (std::max(pa.x, pb.x) < kMargin || std::min(pa.x, pb.x) > kMargin + gridW) continue;
        c.Line(pa, pb, used ? 5.0f : 2.0f, colour, used ? 1.0f : 0.6f);
      }
      const Vector2 pa = frame.Px(a), pb = frame.Px(b);
      const float seg = std::hypot(pb.x - pa.x, pb.y - pa.y);
      // An arrow is due when the path passes a multiple of 90 pixels: from 80 a piece of 20
      // reaches 100 and gets one. A long piece that passes several still gets one, at its end.
      // Testing seg first avoids dividing by zero for points that coincide.
      if (seg > 0 && std::floor((travelled + seg) / 90.0f) > std::floor(travelled / 90.0f)) {
        const Vector2 dir((pb.x - pa.x) / seg, (pb.y - pa.y) / seg);
        // The end may have been moved beyond the seam above; an arrow there would land outside the
        // grid.
        if (pb.x >= kMargin && pb.x <= kMargin + gridW) c.Arrow(pb, dir, 9, colour);
      }
      travelled += seg;
    }
    if (!cps.empty()) {
      const Vector2 start = frame.Px(unroll.Grid(cps.front().Position));
      c.Disc(start.x, start.y, 6, colour);
      pen.Draw(c, static_cast<int>(start.x) + 7, static_cast<int>(start.y) - 4, "P" + std::to_string(p), 12, colour);
    }
  }

  // Spots by group; hollow when the script never shows that group.
  for (size_t g = 0; g < scene.TowerGroups.size(); ++g) {
    const Rgb colour = kGroupColours[g % std::size(kGroupColours)];
    // The size check lets a summary with fewer groups than the scene be drawn, the rest counting
    // as never shown.
    const bool shown = g < script.groupShown.size() && script.groupShown[g];
    for (const LevelSceneSpot& spot : scene.TowerGroups[g].Spots) {
      const Vector2 px = frame.Px(unroll.Grid(spot.Position));
      // A dark disc one pixel larger sets the spot off from a path of similar colour beneath it.
      c.Disc(px.x, px.y, 7, {0, 0, 0}, 0, 0.6f);
      c.Disc(px.x, px.y, 6, colour, shown ? 0 : 2);
      pen.Draw(c, static_cast<int>(px.x) - 3, static_cast<int>(px.y) + 4, std::to_string(g), 10,
               shown ? Rgb{0, 0, 0} : colour);
    }
  }

  // Ula starts on the last column of the second row from the top.
  {
    const Vector2 px = frame.Px(Vector2(static_cast<float>(cols - 1), static_cast<float>(rows - 2)));
    c.Disc(px.x, px.y, 8, {255, 240, 120});
    pen.Draw(c, static_cast<int>(px.x) - 5, static_cast<int>(px.y) + 5, "U", 13, {60, 30, 0});
  }

  // Legend.
  int x = kMargin * 2 + gridW - 10, y = kMargin + 6;
  // From here y is the baseline of the next legend line, and each entry moves it down by its own
  // height, so a new entry has to do the same or it will be overprinted.
  pen.Draw(c, x, y, title, 15, kText);
  y += 22;
  // Shared by all the legend lines below; snprintf cuts a long name or wave list to fit.
  char line[160];
  std::snprintf(line, sizeof line, "%s: %d x %d cells, radius %.2f, height %.1f", scene.SceneName.c_str(), cols, rows,
                scene.Trunk.Radius, scene.Trunk.Height);
  pen.Draw(c, x, y, line, 11, kDim);
  y += 24;
  pen.Draw(c, x, y, "Paths (colour as in the level, arrows climb)", 11, kText);
  y += 18;
  for (size_t p = 0; p < scene.CreaturePaths.size(); ++p) {
    const Rgb colour = colourOf(static_cast<int>(p));
    c.Rect(x, y - 9, x + 14, y + 1, colour);
    // The conditional yields a temporary copy, kept alive by the const reference until the end of
    // the loop body.
    const auto& waves = p < script.wavesByPath.size() ? script.wavesByPath[p] : std::vector<int>{};
    std::snprintf(line, sizeof line, "P%zu %s: %s", p, scene.CreaturePaths[p].Name.c_str(),
                  waves.empty() ? "no waves" : ("waves " + Join(waves)).c_str());
    pen.Draw(c, x + 20, y, line, 11, kText);
    y += 15;
    // Waves that are not empty also prove that p is within the tables, which makes the unchecked
    // creaturesByPath[p] valid as long as both tables have the same length, as ReadLevelMapScript
    // makes them.
    if (!waves.empty()) {
      std::snprintf(line, sizeof line, "%d creatures", script.creaturesByPath[p]);
      pen.Draw(c, x + 20, y, line, 10, kDim);
      y += 15;
    }
  }
  y += 10;
  pen.Draw(c, x, y, "Spots (number = placement group)", 11, kText);
  y += 18;
  for (size_t g = 0; g < scene.TowerGroups.size(); ++g) {
    const bool shown = g < script.groupShown.size() && script.groupShown[g];
    c.Disc(static_cast<float>(x + 7), static_cast<float>(y - 4), 6, kGroupColours[g % std::size(kGroupColours)],
           shown ? 0 : 2);
    std::snprintf(line, sizeof line, "%zu %s: %zu spots%s", g, scene.TowerGroups[g].Name.c_str(),
                  scene.TowerGroups[g].Spots.size(), shown ? "" : " (never shown)");
    pen.Draw(c, x + 20, y, line, 11, kText);
    y += 16;
  }
  y += 10;
  pen.Draw(c, x, y, "Camera", 11, kText);
  y += 16;
  std::snprintf(line, sizeof line, "height window %.2f - %.2f (dashed)", script.verticalMin, script.verticalMax);
  pen.Draw(c, x, y, line, 10, kDim);
  y += 14;
  if (script.is360) std::snprintf(line, sizeof line, "turns all the way round");
  else std::snprintf(line, sizeof line, "turns %.0f - %.0f deg (dark: out of view)", script.rotationMin, script.rotationMax);
  pen.Draw(c, x, y, line, 10, kDim);
  y += 22;
  c.Rect(x, y - 9, x + 14, y + 1, kUnwalkable);
  pen.Draw(c, x + 20, y, "unwalkable", 10, kDim);
  c.Rect(x + 110, y - 9, x + 124, y + 1, kNBlock);
  pen.Draw(c, x + 130, y, "blocked", 10, kDim);
  y += 18;
  c.Disc(static_cast<float>(x + 7), static_cast<float>(y - 4), 7, {255, 240, 120});
  pen.Draw(c, x + 20, y, "Ula's start", 10, kDim);

  LevelMapImage img;
  img.width = c.W();
  img.height = c.H();
  img.rgba = c.Pixels();
  return img;
}

bool WriteLevelMap(const fs::path& contentDir, int packId, int levelId, const fs::path& outPng,
                   std::vector<std::string>& problems) {
  Content content;
  // Problems met while loading go to the caller's list but do not end the function, so it can
  // return true with entries in that list.
  LoadContent(contentDir, content, problems);
  // Points into content, which must stay unchanged while level is in use. If an id occurs twice,
  // the last match is taken.
  const GDLevelItem* level = nullptr;
  for (const auto& pack : content.packs)
    if (pack.data.Id == packId)
      for (const auto& item : pack.data.levelList)
        if (item.Id == levelId) level = &item;
  const std::string name = std::to_string(packId) + ":" + std::to_string(levelId);
  if (!level) {
    problems.push_back("no level " + name + " in " + contentDir.string());
    return false;
  }
  auto sceneInfo = content.scenes.find(level->SceneName);
  if (sceneInfo == content.scenes.end()) {
    problems.push_back("level " + name + ": scene " + level->SceneName + " has no source");
    return false;
  }
  LevelSceneSource source;
  const fs::path sceneFile = contentDir / sceneInfo->second.file;
  if (!ReadLevelSceneSource(sceneFile, sceneInfo->second.file, source, problems)) return false;
  LevelSceneData scene;
  if (!BakeLevelScene(source, scene, problems)) return false;
  auto events = content.events.find(level->LEFilename);
  // A level without an event file is still drawn, from an empty script: its paths are grey, its
  // spots hollow and the camera limits are the scene's own.
  const GDLEPack noScript;
  const LevelMapScript script = ReadLevelMapScript(events != content.events.end() ? events->second.data : noScript, scene);
  const LevelMapImage img = DrawLevelMap(scene, script, "Level " + name);
  if (!stbi_write_png(outPng.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
    problems.push_back(outPng.string() + ": cannot be written");
    return false;
  }
  return true;
}

}  // namespace ug::tools
