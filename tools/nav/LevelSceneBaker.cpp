/*
 * Turns level scene sources into baked scenes that are written as JSON and binary. For one source
 * it lays the navigation grid, marks the blocked cells, then bakes creature paths, camera paths,
 * the centre line and the tower spots. Blocked cells have to come before the spots, because a spot
 * is checked against the node type its cell ended up with. Paths are worked out as flat curves on
 * the unrolled bark and wrapped round the cylinder at the end. Problems collect in one shared list
 * and most of them don't stop the bake, so one run can report many mistakes; the bool result
 * decides whether files are written.
 */
#include "tools/nav/LevelSceneBaker.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "game/nav/CylinderGridLayout.h"
#include "game/splines/VNTDevSpline.h"
#include "game/splines/VNTSplineUtil.h"
#include "tools/nav/LevelSceneSource.h"

namespace ug::tools {

using engine::Vector2;
using engine::Vector3;
using Vantor::VNTDevSpline;
using Vantor::VNTDevSplineCP;
using Vantor::VNTSplineUtil;

namespace {

constexpr float kTwoPi = 6.28318530717958647f;
// Slack for the height check on sampled curves: a path that ends exactly on the trunk's rim may
// land a rounding error beyond it.
constexpr float kHeightTolerance = 1e-3f;

std::string Cell(const Vector2& g) {
  std::ostringstream s;
  s << "(" << g.x << ", " << g.y << ")";
  return s.str();
}

std::string GridSize(const LevelSceneSource& src) {
  return std::to_string(src.columns) + " x " + std::to_string(src.rows);
}

bool IsWhole(float v) {
  return std::floor(v) == v;
}

// Grid ids arrive as floats, so a place such as (2.5, 1) must be refused here before it is cast to
// int or used to look up a node. With 16 columns, column 15 passes and 16 fails; this test does
// not wrap.
bool OnGrid(const LevelSceneSource& src, const Vector2& g) {
  return IsWhole(g.x) && IsWhole(g.y) && g.x >= 0 && g.y >= 0 && g.x < static_cast<float>(src.columns) &&
         g.y < static_cast<float>(src.rows);
}

// Both ends count as inside, so SubGrid 1 in one cell is the same place as SubGrid 0 in the next.
bool FractionOk(const Vector2& s) {
  return s.x >= 0 && s.x <= 1 && s.y >= 0 && s.y <= 1;
}

// A curve drawn on the unrolled bark: x is arc length around the trunk (angle * radius), y the height.
struct SurfaceCurve {
  std::vector<Vector2> points;  // samples, in order
};

// Cylinder coordinates of a grid place, with the angle taken the short way from `prevAngle`.
Vector2 Unrolled(const LevelSceneSource& src, const SourceGridPoint& p, float radius, float& prevAngle,
                 bool first) {
  // Cell and fraction add up to one continuous column: GridId.x 3 with SubGrid.x 0.5 gives 3.5,
  // which on 16 columns is 3.5/16 of a turn, or 78.75 degrees.
  const float col = p.GridId.x + p.SubGrid.x;
  const float row = p.GridId.y + p.SubGrid.y;
  float angle = kTwoPi * col / static_cast<float>(src.columns);
  // Keeps the curve from running back round the trunk at the seam. On 16 columns, going from
  // column 15 (337.5 degrees) to column 1 (22.5) differs by -315, so a turn is added and the angle
  // becomes 382.5, a step of 45. A step of more than half a turn therefore needs a control point
  // in between.
  if (!first) {
    while (angle - prevAngle > kTwoPi * 0.5f) angle -= kTwoPi;
    while (angle - prevAngle < -kTwoPi * 0.5f) angle += kTwoPi;
  }
  // The angle passed on stays unwrapped and may lie outside one turn; the sine and cosine in
  // OnCylinder still give the right place.
  prevAngle = angle;
  const float y = src.Trunk.BaseY + row * (src.Trunk.Height / static_cast<float>(src.rows));
  return Vector2(angle * radius, y);
}

// Puts the flat points at z = 0 because the spline works in 3D; SampleCurve drops z again. Lengths
// and tangents are computed once the last point is in, and SampleCurve reads both.
VNTDevSpline DevSplineThrough(const std::vector<Vector2>& pts) {
  VNTDevSpline s;
  for (const Vector2& p : pts) {
    VNTDevSplineCP cp;
    cp.Position = Vector3(p.x, p.y, 0.0f);
    s.CPList.push_back(cp);
  }
  s.CalculateLength();
  s.CalculateTangent();
  return s;
}

// Samples a Catmull-Rom curve through the control points span by span, the number of
// samples per span following the path settings' method.
SurfaceCurve SampleCurve(const std::vector<Vector2>& controls,
                         const CylinderGridPlacementGroupPath& settings) {
  SurfaceCurve out;
  if (controls.size() < 2) return out;
  const VNTDevSpline dev = DevSplineThrough(controls);
  const int n = dev.Count();
  for (int k = 0; k + 1 < n; ++k) {
    const float len = dev.GetCP(k).Length;
    const float start = dev.StartLengthAt(k);
    // A span of length 5 with SegmentSize 2 gives ceil(2.5) = 3 samples. A span of no length gives
    // 0, which is why the cases below enforce a minimum. SegmentSize must be above 0 here.
    int count = static_cast<int>(std::ceil(len / settings.SegmentSize));
    switch (settings.Method) {
      case CalculationMethod::SegmentSize:
        count = std::max(count, 1);
        break;
      case CalculationMethod::MinSegment:
        count = std::max(count, settings.MinSegment);
        break;
      case CalculationMethod::DotValue: {
        // More samples where the curve bends between the span's ends.
        const float bend = 1.0f - glm::dot(dev.GetCP(k).Tangent, dev.GetCPClamp(k + 1).Tangent);
        // With tangents at right angles the dot product is 0 and bend is 1, so at DotValueScale 1
        // the span of length 5 above gets ceil(2.5 * 2) = 5 samples instead of 3.
        count =
            std::max(1, static_cast<int>(std::ceil(len / settings.SegmentSize *
                                                   (1.0f + settings.DotValueScale * std::max(bend, 0.0f)))));
        break;
      }
    }
    // Stops short of the span's end, since the next span starts with that same point. The last
    // span has no successor, so its end is added after the loop.
    for (int j = 0; j < count; ++j) {
      Vector3 pos, norm, tan;
      dev.InterpolateSlow(start + len * static_cast<float>(j) / static_cast<float>(count), false, pos, norm,
                          tan);
      out.points.emplace_back(pos.x, pos.y);
    }
  }
  out.points.push_back(controls.back());
  // Coincident control points would leave zero-length segments: drop repeats.
  std::vector<Vector2> unique;
  // Compares with the last point kept, not the last one seen, so a run of tiny steps can't slip
  // through. If the whole curve sits on one spot a single point is left, which BakeLevelScene
  // reports as having no length.
  for (const Vector2& p : out.points)
    if (unique.empty() || glm::length(p - unique.back()) > 1e-6f) unique.push_back(p);
  out.points = std::move(unique);
  return out;
}

// Evenly spaced points along a polyline by distance.
std::vector<Vector2> Resample(const std::vector<Vector2>& pts, int count) {
  std::vector<Vector2> out;
  if (pts.empty() || count < 2) return pts;
  std::vector<float> acc(1, 0.0f);
  for (size_t i = 1; i < pts.size(); ++i) acc.push_back(acc.back() + glm::length(pts[i] - pts[i - 1]));
  const float total = acc.back();
  // The target distance d grows with j, so seg can move forward from where it stands instead of
  // searching again. It stops at the last segment, which keeps seg + 1 a valid index when there
  // are two or more points.
  size_t seg = 0;
  for (int j = 0; j < count; ++j) {
    // Dividing by count - 1 puts a point on both ends: a length of 10 with count 5 gives distances
    // 0, 2.5, 5, 7.5 and 10.
    const float d = total * static_cast<float>(j) / static_cast<float>(count - 1);
    while (seg + 2 < pts.size() && acc[seg + 1] < d) ++seg;
    const float len = seg + 1 < pts.size() ? acc[seg + 1] - acc[seg] : 0.0f;
    const float f = len > 0.0f ? std::clamp((d - acc[seg]) / len, 0.0f, 1.0f) : 0.0f;
    out.push_back(seg + 1 < pts.size() ? glm::mix(pts[seg], pts[seg + 1], f) : pts[seg]);
  }
  return out;
}

// Wraps a bark point round the trunk. arcRadius must be the radius x was measured with, while
// radius is where the point ends up, so the two differ when a path is lifted off the bark. Angle 0
// faces +Z and a quarter turn faces +X.
Vector3 OnCylinder(const Vector2& unrolled, float arcRadius, float radius) {
  const float angle = unrolled.x / arcRadius;
  return Vector3(std::sin(angle) * radius, unrolled.y, std::cos(angle) * radius);
}

// Direction straight away from the trunk's axis, ignoring height. A point on the axis has no such
// direction, so the centre line can't use this for its normals.
Vector3 OutwardAt(const Vector3& p) {
  return VNTSplineUtil::SafeNormalize(Vector3(p.x, 0.0f, p.z));
}

// Pushes a point radially onto the cylinder of the given radius (keeps its height).
Vector3 ProjectToRadius(const Vector3& p, float radius) {
  const Vector3 n = OutwardAt(p);
  return Vector3(n.x * radius, p.y, n.z * radius);
}

// local[i] is the distance from point i to the next one, so the last entry stays 0 and the entries
// add up to total.
void FillLengths(std::vector<Vector3>& pts, std::vector<float>& local, float& total) {
  local.assign(pts.size(), 0.0f);
  total = 0.0f;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    local[i] = glm::length(pts[i + 1] - pts[i]);
    total += local[i];
  }
}

// Needs at least two different points: the front is read unconditionally and the last point takes
// its direction from the one before it. BakeLevelScene ensures this by dropping paths with fewer
// than two curve points.
Vantor::VNTLinearSplineW BakeCreaturePath(const std::vector<Vector3>& pts, float width) {
  Vantor::VNTLinearSplineW s;
  std::vector<float> local;
  float total = 0.0f;
  std::vector<Vector3> p = pts;
  FillLengths(p, local, total);
  const float radius = glm::length(Vector2(p.front().x, p.front().z));
  float start = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) {
    Vantor::VNTLinearSplineWCP cp;
    cp.Position = p[i];
    cp.Normal = OutwardAt(p[i]);
    const Vector3 fwd = i + 1 < p.size() ? p[i + 1] - p[i] : p[i] - p[i - 1];
    cp.Tangent = VNTSplineUtil::SafeNormalize(fwd);
    cp.Width = width;
    const Vector3 right = VNTSplineUtil::SafeNormalize(glm::cross(cp.Normal, cp.Tangent));
    // Stepping sideways along the tangent plane leaves the cylinder: at radius 3 with a half width
    // of 0.5 the edge would lie at about 3.04. Projecting it back keeps both edges at the same
    // distance from the axis as the path itself.
    cp.PositionR = ProjectToRadius(p[i] + right * (width * 0.5f), radius);
    cp.PositionL = ProjectToRadius(p[i] - right * (width * 0.5f), radius);
    cp.StartLength = start;
    cp.LocalLength = local[i];
    start += local[i];
    s.CPList.push_back(cp);
  }
  // The second value is the average segment length: four points with a total of 6 have three
  // segments of 2 on average.
  s.SetInternalData(total, p.size() > 1 ? total / static_cast<float>(p.size() - 1) : 0.0f);
  return s;
}

// Bakes a spline without width or edges, for camera paths and the centre line. radialNormals must
// be false for points on the axis, which get a fixed +Z normal instead.
Vantor::VNTLinearSpline BakeLinear(const std::vector<Vector3>& p, bool radialNormals) {
  Vantor::VNTLinearSpline s;
  std::vector<float> local;
  float total = 0.0f;
  std::vector<Vector3> pts = p;
  FillLengths(pts, local, total);
  float start = 0.0f;
  for (size_t i = 0; i < pts.size(); ++i) {
    Vantor::VNTLinearSplineCP cp;
    cp.Position = pts[i];
    const Vector3 fwd =
        i + 1 < pts.size() ? pts[i + 1] - pts[i] : (i > 0 ? pts[i] - pts[i - 1] : Vector3(0, 1, 0));
    cp.Tangent = VNTSplineUtil::SafeNormalize(fwd);
    cp.Normal = radialNormals ? OutwardAt(pts[i]) : Vector3(0.0f, 0.0f, 1.0f);
    cp.StartLength = start;
    cp.LocalLength = local[i];
    start += local[i];
    s.CPList.push_back(cp);
  }
  s.SetInternalData(total, pts.size() > 1 ? total / static_cast<float>(pts.size() - 1) : 0.0f);
  return s;
}

// Returns false so that callers can record a problem and clear their flag in one statement, as in
// ok = Fail(...).
bool Fail(std::vector<std::string>& problems, const std::string& text) {
  problems.push_back(text);
  return false;
}

}  // namespace

bool BakeLevelScene(const LevelSceneSource& src, LevelSceneData& out, std::vector<std::string>& problems) {
  const std::string& L = src.label;
  bool ok = true;
  // These two checks return at once because later steps divide by the radius and the grid size.
  // Written as a negated test, the first also refuses NaN. At least two rows are needed for the
  // start node id below, which would be -1 with one row.
  if (!(src.Trunk.Radius > 0.0f) || !(src.Trunk.Height > 0.0f))
    return Fail(problems, L + ": Trunk: Radius and Height must be above 0");
  if (src.columns < 3 || src.columns > 1024 || src.rows < 2 || src.rows > 1024)
    return Fail(problems, L + ": Grid: columns must be 3..1024 and rows 2..1024, not " + GridSize(src));

  out = LevelSceneData{};
  out.SceneName = src.SceneName;
  out.Trunk = src.Trunk;
  out.PathSettings = src.PathSettings;
  out.Camera = src.Camera;
  CylinderNavGrid& grid = out.Grid;
  // Must run before the grid's nodes are looked up or marked.
  CylinderGridLayout::Lay(grid, src.Trunk.Radius, src.Trunk.BaseY, src.Trunk.Height, src.columns, src.rows);

  // ---- authored blocked cells ----
  for (size_t i = 0; i < src.Blocked.size(); ++i) {
    const SourceBlockedCells& b = src.Blocked[i];
    const std::string where = L + ": Grid.Blocked[" + std::to_string(i) + "]";
    std::vector<Vector2> cells = b.Cells;
    if (b.HasRect) {
      if (!OnGrid(src, b.From) || !OnGrid(src, b.To) || b.From.y > b.To.y) {
        ok = Fail(problems, where + ": rectangle " + Cell(b.From) + " to " + Cell(b.To) + " is not on the " +
                                GridSize(src) + " grid");
      } else {
        // The rectangle may cross the seam, so From.x can be greater than To.x, while rows have to
        // run upwards. On 16 columns, 14 to 1 gives (1 - 14 + 16) % 16 + 1 = 4 cells per row: 14,
        // 15, 0 and 1.
        const int width =
            (static_cast<int>(b.To.x) - static_cast<int>(b.From.x) + src.columns) % src.columns + 1;
        for (int r = static_cast<int>(b.From.y); r <= static_cast<int>(b.To.y); ++r)
          for (int k = 0; k < width; ++k)
            cells.emplace_back(static_cast<float>((static_cast<int>(b.From.x) + k) % src.columns),
                               static_cast<float>(r));
      }
    }
    for (const Vector2& c : cells) {
      if (!OnGrid(src, c)) {
        ok = Fail(problems, where + ": cell " + Cell(c) + " is off the trunk's " + GridSize(src) + " grid");
        continue;
      }
      // Where two entries name the same cell, the later one in the file wins.
      grid.Node(c)->nodeType = b.NodeType;
    }
  }
  // With 16 columns and 10 rows this is id 143. The check has to follow the loop above, once the
  // blocked cells are marked.
  const int startId = grid.columns * (grid.rows - 1) - 1;
  if (grid.Node(startId)->nodeType != NodeType_NORMAL)
    ok = Fail(problems,
              L + ": Grid: the avatar's start node " + Cell(grid.NodeIdToGridId(startId)) + " is blocked");

  // ---- creature paths and their camera-follow paths ----
  const float bottom = src.Trunk.BaseY - kHeightTolerance;
  const float top = src.Trunk.BaseY + src.Trunk.Height + kHeightTolerance;
  for (size_t i = 0; i < src.CreaturePaths.size(); ++i) {
    const SourceCreaturePath& path = src.CreaturePaths[i];
    const std::string where = L + ": CreaturePaths[" + std::to_string(i) + "] \"" + path.Name + "\"";
    // pathOk covers this path and ok the whole scene. A broken path is reported and left out, and
    // the loop goes on to check the remaining ones.
    bool pathOk = path.ControlPoints.size() >= 2;
    if (!pathOk) ok = Fail(problems, where + ": needs at least 2 control points");
    std::vector<Vector2> controls;
    float angle = 0.0f;
    for (size_t k = 0; k < path.ControlPoints.size(); ++k) {
      const SourceGridPoint& cp = path.ControlPoints[k];
      if (!OnGrid(src, cp.GridId)) {
        pathOk = ok =
            Fail(problems, where + ": control point " + std::to_string(k) + " at " + Cell(cp.GridId) +
                               " leaves the trunk (grid is " + GridSize(src) + ")");
        continue;
      }
      if (!FractionOk(cp.SubGrid)) {
        pathOk = ok = Fail(problems, where + ": control point " + std::to_string(k) + " has SubGrid " +
                                         Cell(cp.SubGrid) + " outside 0..1");
        continue;
      }
      // The first accepted point sets the starting angle; later ones are unwrapped relative to the
      // point before them.
      controls.push_back(Unrolled(src, cp, src.Trunk.Radius, angle, controls.empty()));
    }
    if (!pathOk) continue;
    const SurfaceCurve curve = SampleCurve(controls, src.PathSettings);
    // Control points on the grid are not enough, because a Catmull-Rom curve can swing past them
    // between spans. One message per path will do, hence the break.
    for (const Vector2& p : curve.points) {
      if (p.y < bottom || p.y > top) {
        pathOk = ok = Fail(problems, where + ": the curve leaves the trunk at height " + std::to_string(p.y) +
                                         " (trunk runs " + std::to_string(src.Trunk.BaseY) + " to " +
                                         std::to_string(src.Trunk.BaseY + src.Trunk.Height) + ")");
        break;
      }
    }
    if (curve.points.size() < 2) pathOk = ok = Fail(problems, where + ": has no length");
    if (!pathOk) continue;

    LevelSceneCreaturePath baked;
    baked.Name = path.Name;
    // Angles still come from the trunk's own radius, as the curve was measured on the bark;
    // NormalOffset changes just the distance from the axis.
    const float lifted = src.Trunk.Radius + path.NormalOffset;
    std::vector<Vector3> pts;
    for (const Vector2& p : curve.points) pts.push_back(OnCylinder(p, src.Trunk.Radius, lifted));
    baked.Spline = BakeCreaturePath(pts, path.Width);

    const float camRadius = src.Trunk.Radius + src.PathSettings.CFP_UpOffset;
    // The camera path follows the creature path through a few evenly spaced points and is then
    // smoothed again. With radius 3 and CFP_UpOffset 1.5 the camera circle has radius 4.5, so x is
    // scaled by 1.5 and dividing by 4.5 later gives back the same angle.
    std::vector<Vector2> camControls = Resample(curve.points, src.PathSettings.CFP_CPCount);
    for (Vector2& c : camControls) c.x *= camRadius / src.Trunk.Radius;  // same angles, wider circle
    const SurfaceCurve camCurve = SampleCurve(camControls, src.PathSettings);
    std::vector<Vector3> camPts;
    for (const Vector2& p : camCurve.points) camPts.push_back(OnCylinder(p, camRadius, camRadius));
    baked.CameraPath = BakeLinear(camPts, true);
    out.CreaturePaths.push_back(std::move(baked));
  }

  // ---- the trunk's centre line, bottom to top ----
  std::vector<float> heights;
  if (src.CenterLine.empty()) {
    heights = {grid.minHeight, grid.maxHeight};
  } else {
    for (size_t k = 0; k < src.CenterLine.size(); ++k) {
      const SourceGridPoint& cp = src.CenterLine[k];
      if (!OnGrid(src, cp.GridId) || !FractionOk(cp.SubGrid)) {
        ok = Fail(problems, L + ": CenterLine.ControlPoints[" + std::to_string(k) + "] at " +
                                Cell(cp.GridId) + " leaves the trunk (grid is " + GridSize(src) + ")");
        continue;
      }
      // The column plays no part, since the line runs up the axis. With BaseY 0, Height 10 and 20
      // rows, row 4 with SubGrid.y 0.5 lies at 4.5 * 0.5 = 2.25.
      heights.push_back(src.Trunk.BaseY +
                        (cp.GridId.y + cp.SubGrid.y) * (src.Trunk.Height / static_cast<float>(src.rows)));
    }
  }
  for (size_t k = 1; k < heights.size(); ++k) {
    // Equal heights fail too, as they would make a segment of no length.
    if (heights[k] <= heights[k - 1]) {
      ok = Fail(problems, L + ": CenterLine: control points must run up the trunk");
      break;
    }
  }
  // Rejected control points may leave fewer than two heights; the line then stays empty, and ok is
  // already false.
  if (heights.size() >= 2) {
    std::vector<Vector2> line;
    for (float h : heights) line.emplace_back(0.0f, h);
    const std::vector<Vector2> even = Resample(line, src.CenterSettings.LinearSplineCPCount);
    std::vector<Vector3> pts;
    for (const Vector2& p : even) pts.emplace_back(0.0f, p.y, 0.0f);
    out.CenterLine = BakeLinear(pts, false);
  }

  // ---- tower placement spots ----
  std::set<std::string> ids;
  for (size_t g = 0; g < src.TowerGroups.size(); ++g) {
    const SourceTowerGroup& group = src.TowerGroups[g];
    LevelSceneTowerGroup baked;
    baked.Name = group.Name;
    for (size_t k = 0; k < group.Spots.size(); ++k) {
      const SourceSpot& spot = group.Spots[k];
      const std::string where =
          L + ": TowerGroups[" + std::to_string(g) + "] \"" + group.Name + "\" spot \"" + spot.Id + "\"";
      // The set spans all groups, so an id has to be unique in the whole scene. A repeated id
      // doesn't skip the spot, so its position is still checked.
      if (!ids.insert(spot.Id).second) ok = Fail(problems, where + ": id used twice");
      if (!OnGrid(src, spot.Place.GridId)) {
        ok = Fail(problems, where + ": grid id " + Cell(spot.Place.GridId) + " is off the trunk's " +
                                GridSize(src) + " grid");
        continue;
      }
      if (!FractionOk(spot.Place.SubGrid)) {
        ok = Fail(problems, where + ": SubGrid " + Cell(spot.Place.SubGrid) + " outside 0..1");
        continue;
      }
      // Both blocked node types are refused here, as anything but NORMAL fails. The OnGrid check
      // above must come first, because the lookup needs a valid cell.
      if (grid.Node(spot.Place.GridId)->nodeType != NodeType_NORMAL) {
        ok = Fail(problems, where + ": sits on an unwalkable node " + Cell(spot.Place.GridId));
        continue;
      }
      LevelSceneSpot s;
      s.Id = spot.Id;
      s.GridId = spot.Place.GridId;
      s.SubGrid = spot.Place.SubGrid;
      s.normalOffset = spot.normalOffset;
      Vector3 pos, norm;
      grid.SubGridPositionAndNormal(s.GridId, s.SubGrid, pos, norm);
      s.Normal = VNTSplineUtil::SafeNormalize(norm);
      // The offset runs along the unit normal, so normalOffset is a distance in world units.
      s.Position = pos + s.Normal * s.normalOffset;
      baked.Spots.push_back(std::move(s));
    }
    out.TowerGroups.push_back(std::move(baked));
  }
  return ok;
}

namespace {

// Sources in <contentDir>/scenes, sorted by name so runs are repeatable.
std::vector<std::filesystem::path> SceneSources(const std::filesystem::path& contentDir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  const std::filesystem::path dir = contentDir / "scenes";
  // A missing folder gives an empty list instead of an exception, and building or checking then
  // succeeds with nothing to do.
  if (!std::filesystem::is_directory(dir, ec)) return files;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

bool ReadAndBake(const std::filesystem::path& file, LevelSceneData& data,
                 std::vector<std::string>& problems) {
  const std::string label = "scenes/" + file.filename().string();
  LevelSceneSource src;
  if (!ReadLevelSceneSource(file, label, src, problems)) return false;
  bool ok = true;
  if (src.SceneName != file.stem().string())
    ok = Fail(problems, label + ": SceneName \"" + src.SceneName + "\" does not match the file name");
  // The bake stands before ok in the condition so that it runs even when the name is wrong, and
  // its problems are reported in the same pass.
  return BakeLevelScene(src, data, problems) && ok;
}

// Writes next to the target and renames over it, so a failed build never leaves half a file.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& text, std::string& error) {
  std::error_code ec;
  // The error code isn't read here; if the folder can't be made, opening the temporary file below
  // fails and is reported.
  std::filesystem::create_directories(target.parent_path(), ec);
  const std::filesystem::path tmp = target.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the test brings out write errors such as a full disk while they can still be
    // reported. The enclosing block closes the stream before the rename, which Windows may refuse
    // for an open file.
    out.flush();
    if (!out) {
      error = "cannot write " + tmp.string();
      return false;
    }
  }
  std::filesystem::rename(tmp, target, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    error = "cannot replace " + target.string();
    return false;
  }
  return true;
}

}  // namespace

bool BuildLevelScenes(const std::filesystem::path& contentDir, const std::filesystem::path& assetsDir,
                      std::vector<std::string>& problems) {
  bool ok = true;
  for (const auto& file : SceneSources(contentDir)) {
    LevelSceneData data;
    // A scene with problems writes no files, so its earlier output stays as it was, and the
    // remaining sources are still built.
    if (!ReadAndBake(file, data, problems)) {
      ok = false;
      continue;
    }
    // The JSON for designers and tools, the binary form for the game to open quickly.
    std::string error;
    const std::vector<uint8_t> binary = WriteLevelSceneBinary(data);
    // If the JSON can't be written, the binary isn't tried, and error holds the message of the
    // write that failed.
    if (!WriteFileAtomically(assetsDir / "Scenes" / (data.SceneName + ".json"), WriteLevelSceneData(data),
                             error) ||
        !WriteFileAtomically(assetsDir / "Scenes" / (data.SceneName + ".scene"),
                             std::string(binary.begin(), binary.end()), error))
      ok = Fail(problems, "scenes/" + file.filename().string() + ": " + error);
  }
  return ok;
}

bool CheckLevelScenes(const std::filesystem::path& contentDir, std::vector<std::string>& problems) {
  bool ok = true;
  for (const auto& file : SceneSources(contentDir)) {
    LevelSceneData data;
    if (!ReadAndBake(file, data, problems)) ok = false;
  }
  return ok;
}

}  // namespace ug::tools
