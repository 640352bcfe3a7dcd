/*
 * Saves and loads a level scene in two forms, JSON text and a packed binary layout. JSON fields
 * are found by name, so their order is free and a failure names the path of the bad item; binary
 * fields have no names, so writer and reader must handle them in exactly the same order. Both
 * readers fill a local scene and move it into the caller's only after the last check, so a failed
 * load leaves the caller's scene as it was. LoadLevelSceneData picks the form by file extension
 * and logs whatever error the chosen reader reports.
 */
#include "game/nav/LevelSceneData.h"

#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace ug {

using engine::Vector2;
using engine::Vector3;
using Json = nlohmann::ordered_json;

namespace {

// The shortest decimal that reads back as the same float, so files stay small and exact.
double Short(float v) {
  // JSON numbers are written as doubles, and a float widened directly shows its rounding: 0.1f
  // would come out as 0.10000000149011612. Going through the short text gives the double 0.1,
  // which is written as 0.1 and still reads back as the same float.
  char buf[32];
  auto res = engine::ToChars(buf, buf + sizeof(buf), v);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

Json V3(const Vector3& v) {
  return Json::array({Short(v.x), Short(v.y), Short(v.z)});
}
Json V2(const Vector2& v) {
  return Json::array({Short(v.x), Short(v.y)});
}

// The keys must match those read by Reader::SplineData and Reader::Linear. Both lengths are saved
// with the points because the reader hands them back through SetInternalData.
Json LinearToJson(const Vantor::VNTLinearSpline& s) {
  Json cps = Json::array();
  for (const auto& cp : s.CPList) {
    cps.push_back({{"Position", V3(cp.Position)},
                   {"Normal", V3(cp.Normal)},
                   {"Tangent", V3(cp.Tangent)},
                   {"StartLength", Short(cp.StartLength)},
                   {"LocalLength", Short(cp.LocalLength)}});
  }
  return {{"totalLength", Short(s.TotalLength())},
          {"lengthIntervalStep", Short(s.LengthIntervalStep())},
          {"CPList", cps}};
}

// Same layout as LinearToJson, with Width, PositionL and PositionR added to each point;
// Reader::Weighted requires all of them.
Json WeightedToJson(const Vantor::VNTLinearSplineW& s) {
  Json cps = Json::array();
  for (const auto& cp : s.CPList) {
    cps.push_back({{"Position", V3(cp.Position)},
                   {"Normal", V3(cp.Normal)},
                   {"Tangent", V3(cp.Tangent)},
                   {"Width", Short(cp.Width)},
                   {"PositionL", V3(cp.PositionL)},
                   {"PositionR", V3(cp.PositionR)},
                   {"StartLength", Short(cp.StartLength)},
                   {"LocalLength", Short(cp.LocalLength)}});
  }
  return {{"totalLength", Short(s.TotalLength())},
          {"lengthIntervalStep", Short(s.LengthIntervalStep())},
          {"CPList", cps}};
}

// ---- reading: every accessor checks its type and reports the path of the bad item ----

struct Reader {
  // Empty until something fails, then holds the first failure only.
  std::string error;

  // Keeps the first message, which comes from the innermost check and so has the most exact path.
  // It returns false so that a check can fail and return in one statement.
  bool Fail(const std::string& where, const std::string& what) {
    if (error.empty()) error = where + ": " + what;
    return false;
  }
  // The result points into the parsed document, so it is valid only while the root object lives.
  // Null means the failure has already been recorded, and callers just pass it on.
  const Json* Member(const Json& obj, const char* key, const std::string& where) {
    if (!obj.is_object()) {
      Fail(where, "not an object");
      return nullptr;
    }
    auto it = obj.find(key);
    if (it == obj.end()) {
      Fail(where, std::string("missing \"") + key + "\"");
      return nullptr;
    }
    return &*it;
  }
  // Whole numbers are accepted too, so a radius written as 3 reads as 3.0. On failure out keeps
  // its old value.
  bool Float(const Json& obj, const char* key, float& out, const std::string& where) {
    const Json* j = Member(obj, key, where);
    if (j == nullptr) return false;
    if (!j->is_number()) return Fail(where + "." + key, "not a number");
    out = j->get<float>();
    return true;
  }
  // Stricter than Float: 3.0 is refused here because JSON stores it as a floating-point number.
  bool Int(const Json& obj, const char* key, int& out, const std::string& where) {
    const Json* j = Member(obj, key, where);
    if (j == nullptr) return false;
    if (!j->is_number_integer()) return Fail(where + "." + key, "not an integer");
    out = j->get<int>();
    return true;
  }
  bool Bool(const Json& obj, const char* key, bool& out, const std::string& where) {
    const Json* j = Member(obj, key, where);
    if (j == nullptr) return false;
    if (!j->is_boolean()) return Fail(where + "." + key, "not true or false");
    out = j->get<bool>();
    return true;
  }
  bool String(const Json& obj, const char* key, std::string& out, const std::string& where) {
    const Json* j = Member(obj, key, where);
    if (j == nullptr) return false;
    if (!j->is_string()) return Fail(where + "." + key, "not a string");
    out = j->get<std::string>();
    return true;
  }
  // The list must have exactly n entries. A bad entry part way leaves the earlier ones already
  // written to out, which is why Vec3 and Vec2 read into a local array and assign only on success.
  bool Floats(const Json& obj, const char* key, float* out, size_t n, const std::string& where) {
    const Json* j = Member(obj, key, where);
    if (j == nullptr) return false;
    if (!j->is_array() || j->size() != n)
      return Fail(where + "." + key, "needs " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) {
      if (!(*j)[i].is_number()) return Fail(where + "." + key, "needs " + std::to_string(n) + " numbers");
      out[i] = (*j)[i].get<float>();
    }
    return true;
  }
  bool Vec3(const Json& obj, const char* key, Vector3& out, const std::string& where) {
    float f[3];
    if (!Floats(obj, key, f, 3, where)) return false;
    out = Vector3(f[0], f[1], f[2]);
    return true;
  }
  bool Vec2(const Json& obj, const char* key, Vector2& out, const std::string& where) {
    float f[2];
    if (!Floats(obj, key, f, 2, where)) return false;
    out = Vector2(f[0], f[1]);
    return true;
  }
  // Checks only that the item is a list; the type of its entries is left to the caller.
  const Json* Array(const Json& obj, const char* key, const std::string& where) {
    const Json* j = Member(obj, key, where);
    if (j == nullptr) return nullptr;
    if (!j->is_array()) {
      Fail(where + "." + key, "not a list");
      return nullptr;
    }
    return j;
  }

  // The length settings and control point list both spline kinds share; `point` reads
  // one control point's fields.
  template <class Spline, class ReadPoint>
  bool SplineData(const Json& obj, Spline& s, const std::string& where, ReadPoint point) {
    // Reads the two lengths first, then the points, and stops at the first bad one. By then the
    // spline may hold part of its points, so callers must drop it on failure, as
    // ParseLevelSceneData does with its whole local scene.
    float total = 0, step = 0;
    if (!Float(obj, "totalLength", total, where) || !Float(obj, "lengthIntervalStep", step, where))
      return false;
    const Json* cps = Array(obj, "CPList", where);
    if (cps == nullptr) return false;
    s.CPList.clear();
    for (size_t i = 0; i < cps->size(); ++i) {
      typename decltype(s.CPList)::value_type cp;
      // The index goes into the path, so a bad point is reported as, for example,
      // "CreaturePaths[0].Spline.CPList[3].Normal: needs 3 numbers".
      if (!point((*cps)[i], cp, where + ".CPList[" + std::to_string(i) + "]")) return false;
      s.CPList.push_back(cp);
    }
    // Set after the point list is complete, from the stored values.
    s.SetInternalData(total, step);
    return true;
  }

  bool Linear(const Json& obj, Vantor::VNTLinearSpline& s, const std::string& where) {
    return SplineData(
        obj, s, where, [this](const Json& c, Vantor::VNTLinearSplineCP& cp, const std::string& w) {
          // The chain stops at the first field that fails, so one missing field rejects the point
          // and with it the whole spline.
          return Vec3(c, "Position", cp.Position, w) && Vec3(c, "Normal", cp.Normal, w) &&
                 Vec3(c, "Tangent", cp.Tangent, w) && Float(c, "StartLength", cp.StartLength, w) &&
                 Float(c, "LocalLength", cp.LocalLength, w);
        });
  }

  bool Weighted(const Json& obj, Vantor::VNTLinearSplineW& s, const std::string& where) {
    return SplineData(
        obj, s, where, [this](const Json& c, Vantor::VNTLinearSplineWCP& cp, const std::string& w) {
          return Vec3(c, "Position", cp.Position, w) && Vec3(c, "Normal", cp.Normal, w) &&
                 Vec3(c, "Tangent", cp.Tangent, w) && Float(c, "Width", cp.Width, w) &&
                 Vec3(c, "PositionL", cp.PositionL, w) && Vec3(c, "PositionR", cp.PositionR, w) &&
                 Float(c, "StartLength", cp.StartLength, w) && Float(c, "LocalLength", cp.LocalLength, w);
        });
  }

  // Reads the grid from flat lists holding all nodes one after another, in node id order. The size
  // is checked first, then the list lengths, then the entry types, so that the final loop can
  // index without further bounds checks.
  bool Grid(const Json& obj, CylinderNavGrid& g, const std::string& where) {
    int columns = 0, rows = 0;
    if (!Int(obj, "columns", columns, where) || !Int(obj, "rows", rows, where)) return false;
    // The upper limits also keep the products below small: at most 4096 * 4096 = 16,777,216 nodes.
    if (columns < 1 || rows < 1 || columns > 4096 || rows > 4096)
      return Fail(where, "grid size out of range");
    if (!Float(obj, "minHeight", g.minHeight, where) || !Float(obj, "maxHeight", g.maxHeight, where) ||
        !Float(obj, "avgColumnDistance", g.avgColumnDistance, where) ||
        !Float(obj, "avgRowDistance", g.avgRowDistance, where))
      return false;
    // The lists must match the stated size before anything of that size is allocated.
    const size_t n = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    const Json* pos = Array(obj, "position", where);
    const Json* nor = Array(obj, "normal", where);
    const Json* typ = Array(obj, "nodeType", where);
    const Json* dis = Array(obj, "distanceTo", where);
    if (pos == nullptr || nor == nullptr || typ == nullptr || dis == nullptr) return false;
    // A 10 x 20 grid has 200 nodes and needs 600 position numbers, 600 normal numbers, 200 types
    // and 1600 distances.
    if (pos->size() != 3 * n || nor->size() != 3 * n || typ->size() != n || dis->size() != 8 * n)
      return Fail(where, "node lists do not match " + std::to_string(columns) + " x " + std::to_string(rows));
    // Node ids are not stored in the file. Allocate gives each node its index as id, so the order
    // of the lists decides which node gets which values.
    g.Allocate(columns, rows);
    // Types are checked before the copy because get<float>() throws on an entry that is not a
    // number, while this reader reports failures through its return value.
    for (size_t i = 0; i < 3 * n; ++i)
      if (!(*pos)[i].is_number() || !(*nor)[i].is_number())
        return Fail(where, "node position or normal not a number");
    for (size_t i = 0; i < 8 * n; ++i)
      if (!(*dis)[i].is_number()) return Fail(where, "node distance not a number");
    for (size_t i = 0; i < n; ++i) {
      CylinderNavNode& node = g.navNodes[i];
      // Three numbers per node: node 2 takes entries 6, 7 and 8.
      node.position =
          Vector3((*pos)[3 * i].get<float>(), (*pos)[3 * i + 1].get<float>(), (*pos)[3 * i + 2].get<float>());
      node.normal =
          Vector3((*nor)[3 * i].get<float>(), (*nor)[3 * i + 1].get<float>(), (*nor)[3 * i + 2].get<float>());
      if (!(*typ)[i].is_number_integer()) return Fail(where, "node type not an integer");
      node.nodeType = (*typ)[i].get<int>();
      // Eight distances per node, one for each direction code: node 5 toward DIR_E (2) is entry 8
      // * 5 + 2 = 42.
      for (size_t d = 0; d < 8; ++d) node.distanceTo[d] = (*dis)[8 * i + d].get<float>();
    }
    return true;
  }
};

}  // namespace

// Compares names exactly, in list order. If two paths share a name the first one is returned, and
// -1 means there is none.
int LevelSceneData::PathIndex(std::string_view name) const {
  for (size_t i = 0; i < CreaturePaths.size(); ++i)
    if (CreaturePaths[i].Name == name) return static_cast<int>(i);
  return -1;
}

// Json is the ordered variant, so keys come out in the order they are added here and the same
// scene gives the same text. A key renamed here must be renamed in ParseLevelSceneData as well,
// which rejects a file that lacks a required one.
std::string WriteLevelSceneData(const LevelSceneData& d) {
  Json root;
  root["Version"] = LevelSceneData::FormatVersion;
  root["SceneName"] = d.SceneName;
  root["Trunk"] = {
      {"Radius", Short(d.Trunk.Radius)}, {"Height", Short(d.Trunk.Height)}, {"BaseY", Short(d.Trunk.BaseY)}};

  const CylinderNavGrid& g = d.Grid;
  // Nodes are split into four flat lists rather than written as objects, which avoids repeating
  // the key names for every node. Reader::Grid checks each list's length against columns * rows,
  // so navNodes must hold exactly that many.
  Json pos = Json::array(), nor = Json::array(), typ = Json::array(), dis = Json::array();
  for (const CylinderNavNode& n : g.navNodes) {
    for (int k = 0; k < 3; ++k) pos.push_back(Short(n.position[k]));
    for (int k = 0; k < 3; ++k) nor.push_back(Short(n.normal[k]));
    typ.push_back(n.nodeType);
    for (float v : n.distanceTo) dis.push_back(Short(v));
  }
  root["Grid"] = {{"columns", g.columns},
                  {"rows", g.rows},
                  {"minHeight", Short(g.minHeight)},
                  {"maxHeight", Short(g.maxHeight)},
                  {"avgColumnDistance", Short(g.avgColumnDistance)},
                  {"avgRowDistance", Short(g.avgRowDistance)},
                  {"nodeType", typ},
                  {"position", pos},
                  {"normal", nor},
                  {"distanceTo", dis}};

  const CylinderGridPlacementGroupPath& p = d.PathSettings;
  // The method is stored as its number, so renumbering CalculationMethod would change the meaning
  // of files already baked.
  root["PathSettings"] = {{"Method", static_cast<int>(p.Method)},
                          {"SegmentSize", Short(p.SegmentSize)},
                          {"MinSegment", p.MinSegment},
                          {"DotValueScale", Short(p.DotValueScale)},
                          {"CFP_UpOffset", Short(p.CFP_UpOffset)},
                          {"CFP_CPCount", p.CFP_CPCount},
                          {"CFP_TargetSpeed", Short(p.CFP_TargetSpeed)},
                          {"CFP_FollowSpeed", Short(p.CFP_FollowSpeed)},
                          {"CFP_FollowTFOffset", Short(p.CFP_FollowTFOffset)},
                          {"CFP_TargetPathDistance", Short(p.CFP_TargetPathDistance)},
                          {"CFP_FollowPathDistance", Short(p.CFP_FollowPathDistance)}};

  Json paths = Json::array();
  for (const LevelSceneCreaturePath& cp : d.CreaturePaths)
    paths.push_back({{"Name", cp.Name},
                     {"Spline", WeightedToJson(cp.Spline)},
                     {"CameraPath", LinearToJson(cp.CameraPath)}});
  root["CreaturePaths"] = paths;
  root["CenterLine"] = LinearToJson(d.CenterLine);

  Json groups = Json::array();
  for (const LevelSceneTowerGroup& grp : d.TowerGroups) {
    // Spots are nested inside their group, and the order of both lists is kept on reading.
    Json spots = Json::array();
    for (const LevelSceneSpot& s : grp.Spots) {
      spots.push_back({{"Id", s.Id},
                       {"OnGrid", s.OnGrid},
                       {"GridId", V2(s.GridId)},
                       {"SubGrid", V2(s.SubGrid)},
                       {"normalOffset", Short(s.normalOffset)},
                       {"Position", V3(s.Position)},
                       {"Normal", V3(s.Normal)}});
    }
    groups.push_back({{"Name", grp.Name}, {"Spots", spots}});
  }
  root["TowerGroups"] = groups;

  const LevelSceneCamera& c = d.Camera;
  root["Camera"] = {{"CanRotate360", c.CanRotate360},
                    {"RotationLimitMin", Short(c.RotationLimitMin)},
                    {"RotationLimitMax", Short(c.RotationLimitMax)},
                    {"VerticalLimitMin", Short(c.VerticalLimitMin)},
                    {"VerticalLimitMax", Short(c.VerticalLimitMax)},
                    {"CameraDistance", Short(c.CameraDistance)},
                    {"CamDistTopOffset", Short(c.CamDistTopOffset)},
                    {"FieldOfView", Short(c.FieldOfView)},
                    {"LookAtScale", Short(c.LookAtScale)},
                    {"LookAtTFOffset", Short(c.LookAtTFOffset)},
                    {"StartAngle", Short(c.StartAngle)},
                    {"StartHeight", Short(c.StartHeight)}};
  // Indents by one space per level. Strings must be valid UTF-8, since dump throws on anything
  // else.
  return root.dump(1) + "\n";
}

// Works through the sections one by one, with ok carrying the result: once a section fails, the
// later ones are skipped and the first error is reported at the end.
bool ParseLevelSceneData(std::string_view text, LevelSceneData& out, std::string& error) {
  // The last argument turns exceptions off, so malformed text gives a discarded value to test
  // instead of a throw.
  const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  Reader r;
  int version = 0;
  if (!r.Int(root, "Version", version, "scene")) {
    error = r.error;
    return false;
  }
  // Checked before any other field, so a file of another version is reported as such and not as
  // having some missing field.
  if (version != LevelSceneData::FormatVersion) {
    error = "unsupported version " + std::to_string(version);
    return false;
  }
  // Filled in place of out, so that no partly read scene reaches the caller.
  LevelSceneData d;
  bool ok = r.String(root, "SceneName", d.SceneName, "scene");
  if (ok) {
    const Json* t = r.Member(root, "Trunk", "scene");
    ok = t != nullptr && r.Float(*t, "Radius", d.Trunk.Radius, "Trunk") &&
         r.Float(*t, "Height", d.Trunk.Height, "Trunk") && r.Float(*t, "BaseY", d.Trunk.BaseY, "Trunk");
  }
  if (ok) {
    const Json* g = r.Member(root, "Grid", "scene");
    ok = g != nullptr && r.Grid(*g, d.Grid, "Grid");
  }
  if (ok) {
    const Json* p = r.Member(root, "PathSettings", "scene");
    CylinderGridPlacementGroupPath& s = d.PathSettings;
    // Read as a plain int so that its range can be tested before the number is used as a
    // CalculationMethod.
    int method = 1;
    ok = p != nullptr && r.Int(*p, "Method", method, "PathSettings") &&
         r.Float(*p, "SegmentSize", s.SegmentSize, "PathSettings") &&
         r.Int(*p, "MinSegment", s.MinSegment, "PathSettings") &&
         r.Float(*p, "DotValueScale", s.DotValueScale, "PathSettings") &&
         r.Float(*p, "CFP_UpOffset", s.CFP_UpOffset, "PathSettings") &&
         r.Int(*p, "CFP_CPCount", s.CFP_CPCount, "PathSettings") &&
         r.Float(*p, "CFP_TargetSpeed", s.CFP_TargetSpeed, "PathSettings") &&
         r.Float(*p, "CFP_FollowSpeed", s.CFP_FollowSpeed, "PathSettings") &&
         r.Float(*p, "CFP_FollowTFOffset", s.CFP_FollowTFOffset, "PathSettings") &&
         r.Float(*p, "CFP_TargetPathDistance", s.CFP_TargetPathDistance, "PathSettings") &&
         r.Float(*p, "CFP_FollowPathDistance", s.CFP_FollowPathDistance, "PathSettings");
    if (ok && (method < 0 || method > 2)) ok = r.Fail("PathSettings.Method", "unknown method");
    s.Method = static_cast<CalculationMethod>(method);
  }
  if (ok) {
    const Json* paths = r.Array(root, "CreaturePaths", "scene");
    ok = paths != nullptr;
    // Testing ok in the loop condition ends the loop at the first bad path.
    for (size_t i = 0; ok && i < paths->size(); ++i) {
      const std::string w = "CreaturePaths[" + std::to_string(i) + "]";
      LevelSceneCreaturePath cp;
      const Json& pj = (*paths)[i];
      // Declared ahead of the chain because each is assigned and then used inside it; the &&
      // guarantees that neither is dereferenced while null.
      const Json* spline = nullptr;
      const Json* camera = nullptr;
      ok = r.String(pj, "Name", cp.Name, w) && (spline = r.Member(pj, "Spline", w)) != nullptr &&
           r.Weighted(*spline, cp.Spline, w + ".Spline") &&
           (camera = r.Member(pj, "CameraPath", w)) != nullptr &&
           r.Linear(*camera, cp.CameraPath, w + ".CameraPath");
      // Only a path whose name and both splines were read is added.
      if (ok) d.CreaturePaths.push_back(std::move(cp));
    }
  }
  if (ok) {
    const Json* c = r.Member(root, "CenterLine", "scene");
    ok = c != nullptr && r.Linear(*c, d.CenterLine, "CenterLine");
  }
  if (ok) {
    const Json* groups = r.Array(root, "TowerGroups", "scene");
    ok = groups != nullptr;
    for (size_t i = 0; ok && i < groups->size(); ++i) {
      const std::string w = "TowerGroups[" + std::to_string(i) + "]";
      LevelSceneTowerGroup grp;
      const Json& gj = (*groups)[i];
      const Json* spots = nullptr;
      // The spot list is looked up here and read below; the inner loop tests ok first, so it never
      // touches spots when the lookup failed.
      ok = r.String(gj, "Name", grp.Name, w) && (spots = r.Array(gj, "Spots", w)) != nullptr;
      for (size_t k = 0; ok && k < spots->size(); ++k) {
        const std::string ws = w + ".Spots[" + std::to_string(k) + "]";
        const Json& sj = (*spots)[k];
        LevelSceneSpot s;
        // All seven fields are required whatever OnGrid says, so a spot off the grid still needs
        // GridId and SubGrid entries.
        ok = r.String(sj, "Id", s.Id, ws) && r.Bool(sj, "OnGrid", s.OnGrid, ws) &&
             r.Vec2(sj, "GridId", s.GridId, ws) && r.Vec2(sj, "SubGrid", s.SubGrid, ws) &&
             r.Float(sj, "normalOffset", s.normalOffset, ws) && r.Vec3(sj, "Position", s.Position, ws) &&
             r.Vec3(sj, "Normal", s.Normal, ws);
        if (ok) grp.Spots.push_back(std::move(s));
      }
      if (ok) d.TowerGroups.push_back(std::move(grp));
    }
  }
  if (ok) {
    const Json* c = r.Member(root, "Camera", "scene");
    LevelSceneCamera& cam = d.Camera;
    ok = c != nullptr && r.Bool(*c, "CanRotate360", cam.CanRotate360, "Camera") &&
         r.Float(*c, "RotationLimitMin", cam.RotationLimitMin, "Camera") &&
         r.Float(*c, "RotationLimitMax", cam.RotationLimitMax, "Camera") &&
         r.Float(*c, "VerticalLimitMin", cam.VerticalLimitMin, "Camera") &&
         r.Float(*c, "VerticalLimitMax", cam.VerticalLimitMax, "Camera") &&
         r.Float(*c, "CameraDistance", cam.CameraDistance, "Camera") &&
         r.Float(*c, "CamDistTopOffset", cam.CamDistTopOffset, "Camera");
    // The view fields came later: a file baked before them keeps the defaults.
    for (auto [key, field] : {std::pair{"FieldOfView", &cam.FieldOfView}, std::pair{"LookAtScale", &cam.LookAtScale},
                              std::pair{"LookAtTFOffset", &cam.LookAtTFOffset},
                              std::pair{"StartAngle", &cam.StartAngle}, std::pair{"StartHeight", &cam.StartHeight}}) {
      // A missing key is fine here, but one that is present must be a number or the load fails.
      // Testing ok first also keeps c from being used when the Camera section was not found.
      if (ok && c->contains(key)) ok = r.Float(*c, key, *field, "Camera");
    }
  }
  if (!ok) {
    // The spare text makes sure a failed parse never returns an empty error.
    error = r.error.empty() ? "unreadable" : r.error;
    return false;
  }
  out = std::move(d);
  return true;
}

namespace {

static_assert(std::endian::native == std::endian::little, "the binary scene form is read by copying little-endian fields");

// The first four bytes of every binary scene, without a terminating null. ReadLevelSceneBinary
// refuses input that does not begin with them.
constexpr char BinaryMagic[4] = {'U', 'G', 'S', 'C'};

// Appends fields in the binary form's order.
struct BinaryWriter {
  // Values are packed back to back, with no names, tags or padding. A field added, removed or
  // moved on the writing side needs the same change on the reading side.
  std::vector<uint8_t> out;

  template <class T>
  void Raw(const T& v) {
    // Copying raw bytes is valid only for trivially copyable types; strings and lists go through S
    // and the loops, which write a length first.
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
  }
  void F(float v) { Raw(v); }
  // Integers, lengths and flags get fixed widths of 4, 4 and 1 bytes, so the layout does not
  // depend on the size of int, size_t or bool.
  void I(int v) { Raw(static_cast<int32_t>(v)); }
  void U(size_t v) { Raw(static_cast<uint32_t>(v)); }
  void B(bool v) { Raw(static_cast<uint8_t>(v ? 1 : 0)); }
  // These commas are operators, which run left to right, so x is written before y. The longer
  // comma lines below rely on the same rule.
  void V2(const Vector2& v) { F(v.x), F(v.y); }
  void V3(const Vector3& v) { F(v.x), F(v.y), F(v.z); }
  // Length first, then the characters without a terminator: "abc" takes 4 + 3 = 7 bytes.
  void S(const std::string& v) {
    U(v.size());
    out.insert(out.end(), v.begin(), v.end());
  }
  void Linear(const Vantor::VNTLinearSpline& s) {
    // The point count comes after the two lengths and before the points, because the reader sizes
    // its list from it.
    F(s.TotalLength()), F(s.LengthIntervalStep()), U(s.CPList.size());
    for (const auto& cp : s.CPList) {
      V3(cp.Position), V3(cp.Normal), V3(cp.Tangent), F(cp.StartLength), F(cp.LocalLength);
    }
  }
  void Weighted(const Vantor::VNTLinearSplineW& s) {
    F(s.TotalLength()), F(s.LengthIntervalStep()), U(s.CPList.size());
    for (const auto& cp : s.CPList) {
      // 18 floats per point, the size that BinaryReader::Weighted uses to test the count.
      V3(cp.Position), V3(cp.Normal), V3(cp.Tangent), F(cp.Width), V3(cp.PositionL), V3(cp.PositionR);
      F(cp.StartLength), F(cp.LocalLength);
    }
  }
};

// Reads fields back; any read past the end sets `bad` and yields zeros, so one check at
// each list length (and at the end) is enough.
struct BinaryReader {
  std::span<const uint8_t> in;
  // Offset of the next unread byte. It never passes the end of in, so in.size() - at cannot wrap
  // around.
  size_t at = 0;
  bool bad = false;

  // Every read goes through here, apart from string characters, which S copies after Count has
  // checked them. After one failure all later reads fail too, even if they would fit, since their
  // position could no longer be trusted to match a field.
  bool Take(void* dst, size_t n) {
    if (bad || in.size() - at < n) {
      bad = true;
      std::memset(dst, 0, n);
      return false;
    }
    std::memcpy(dst, in.data() + at, n);
    at += n;
    return true;
  }
  float F() {
    // Left uninitialised because Take fills it either way, with the data or with zeros.
    float v;
    Take(&v, sizeof v);
    return v;
  }
  int I() {
    int32_t v;
    Take(&v, sizeof v);
    return v;
  }
  bool B() {
    uint8_t v;
    Take(&v, sizeof v);
    return v != 0;
  }
  Vector2 V2() {
    // x is read in its own statement because C++ does not fix the order in which function
    // arguments are evaluated; two F() calls inside the parentheses could swap x and y.
    const float x = F();
    return Vector2(x, F());
  }
  Vector3 V3() {
    const float x = F(), y = F();
    return Vector3(x, y, F());
  }
  // A list length, refused when even `itemBytes` per item would not fit in what is left.
  bool Count(size_t itemBytes, size_t& n) {
    // On a false return the caller must not use n: it is either unchanged or holds the refused
    // length.
    uint32_t v;
    if (!Take(&v, sizeof v)) return false;
    n = v;
    // Dividing what is left avoids the overflow that n * itemBytes could cause. With 100 bytes
    // left and 44 per item the limit is 100 / 44 = 2, so a count of 3 is refused.
    if (itemBytes > 0 && n > (in.size() - at) / itemBytes) bad = true;
    return !bad;
  }
  bool S(std::string& v) {
    size_t n = 0;
    // One byte per character, so once Count accepts the length the whole string is known to be
    // present and can be copied without Take.
    if (!Count(1, n)) return false;
    v.assign(reinterpret_cast<const char*>(in.data() + at), n);
    at += n;
    return true;
  }
  bool Linear(Vantor::VNTLinearSpline& s) {
    const float total = F(), step = F();
    size_t n = 0;
    // Each point is three vectors and two lengths, 11 floats or 44 bytes. Checking this before the
    // resize means a damaged count cannot ask for more points than the bytes could hold.
    if (!Count(11 * sizeof(float), n)) return false;
    s.CPList.resize(n);
    for (auto& cp : s.CPList) {
      // Assignments joined by commas run left to right, so the fields are read in the order
      // BinaryWriter::Linear wrote them.
      cp.Position = V3(), cp.Normal = V3(), cp.Tangent = V3();
      cp.StartLength = F(), cp.LocalLength = F();
    }
    s.SetInternalData(total, step);
    return !bad;
  }
  bool Weighted(Vantor::VNTLinearSplineW& s) {
    const float total = F(), step = F();
    size_t n = 0;
    // Five vectors, Width and two lengths make 15 + 1 + 2 = 18 floats, or 72 bytes per point.
    if (!Count(18 * sizeof(float), n)) return false;
    s.CPList.resize(n);
    for (auto& cp : s.CPList) {
      cp.Position = V3(), cp.Normal = V3(), cp.Tangent = V3(), cp.Width = F();
      cp.PositionL = V3(), cp.PositionR = V3(), cp.StartLength = F(), cp.LocalLength = F();
    }
    s.SetInternalData(total, step);
    return !bad;
  }
};

}  // namespace

// Writes the scene in a single pass, in the order ReadLevelSceneBinary reads it. Lists and strings
// carry their length in front, while the grid nodes rely on the columns and rows written before
// them.
std::vector<uint8_t> WriteLevelSceneBinary(const LevelSceneData& d) {
  BinaryWriter w;
  w.out.insert(w.out.end(), std::begin(BinaryMagic), std::end(BinaryMagic));
  w.I(LevelSceneData::FormatVersion);
  w.S(d.SceneName);
  w.F(d.Trunk.Radius), w.F(d.Trunk.Height), w.F(d.Trunk.BaseY);
  const CylinderNavGrid& g = d.Grid;
  w.I(g.columns), w.I(g.rows);
  w.F(g.minHeight), w.F(g.maxHeight), w.F(g.avgColumnDistance), w.F(g.avgRowDistance);
  // No node count is written, so navNodes must hold exactly columns * rows nodes or everything
  // after the grid would be read from the wrong place. Unlike in the JSON form, all the values of
  // one node stand together.
  for (const CylinderNavNode& n : g.navNodes) {
    w.V3(n.position), w.V3(n.normal), w.I(n.nodeType);
    for (float v : n.distanceTo) w.F(v);
  }
  const CylinderGridPlacementGroupPath& p = d.PathSettings;
  w.I(static_cast<int>(p.Method)), w.F(p.SegmentSize), w.I(p.MinSegment), w.F(p.DotValueScale);
  w.F(p.CFP_UpOffset), w.I(p.CFP_CPCount), w.F(p.CFP_TargetSpeed), w.F(p.CFP_FollowSpeed);
  w.F(p.CFP_FollowTFOffset), w.F(p.CFP_TargetPathDistance), w.F(p.CFP_FollowPathDistance);
  w.U(d.CreaturePaths.size());
  for (const LevelSceneCreaturePath& cp : d.CreaturePaths) {
    // The weighted spline goes before the linear one; they have different point sizes, so swapping
    // them would break the reading.
    w.S(cp.Name);
    w.Weighted(cp.Spline);
    w.Linear(cp.CameraPath);
  }
  w.Linear(d.CenterLine);
  w.U(d.TowerGroups.size());
  for (const LevelSceneTowerGroup& grp : d.TowerGroups) {
    w.S(grp.Name);
    w.U(grp.Spots.size());
    for (const LevelSceneSpot& s : grp.Spots) {
      w.S(s.Id), w.B(s.OnGrid), w.V2(s.GridId), w.V2(s.SubGrid), w.F(s.normalOffset);
      w.V3(s.Position), w.V3(s.Normal);
    }
  }
  const LevelSceneCamera& c = d.Camera;
  w.B(c.CanRotate360), w.F(c.RotationLimitMin), w.F(c.RotationLimitMax), w.F(c.VerticalLimitMin);
  w.F(c.VerticalLimitMax), w.F(c.CameraDistance), w.F(c.CamDistTopOffset);
  // w.out is a member of a local and not a local itself, so without std::move the return would
  // copy the whole buffer.
  return std::move(w.out);
}

// Reads straight through and leaves most failures to r.bad, which is tested near the end. Checks
// in between are made only where a value sets a size or must lie in a range.
bool ReadLevelSceneBinary(std::span<const uint8_t> bytes, LevelSceneData& out, std::string& error) {
  // The length is tested first so that memcmp never reads past the end of a very short input.
  if (bytes.size() < sizeof BinaryMagic || std::memcmp(bytes.data(), BinaryMagic, sizeof BinaryMagic) != 0) {
    error = "not a binary level scene";
    return false;
  }
  // Reading starts at offset 4, just after the magic bytes.
  BinaryReader r{bytes, sizeof BinaryMagic};
  const int version = r.I();
  // If the bytes ran out, version is a filler zero. Testing r.bad first lets such input be
  // reported as truncated and not as an unsupported version; the size and method checks below do
  // the same.
  if (!r.bad && version != LevelSceneData::FormatVersion) {
    error = "unsupported version " + std::to_string(version);
    return false;
  }
  LevelSceneData d;
  r.S(d.SceneName);
  d.Trunk.Radius = r.F(), d.Trunk.Height = r.F(), d.Trunk.BaseY = r.F();
  CylinderNavGrid& g = d.Grid;
  const int columns = r.I(), rows = r.I();
  if (!r.bad && (columns < 1 || rows < 1 || columns > 4096 || rows > 4096)) {
    error = "grid size out of range";
    return false;
  }
  g.minHeight = r.F(), g.maxHeight = r.F(), g.avgColumnDistance = r.F(), g.avgRowDistance = r.F();
  // Every node must be in the bytes before the grid is allocated.
  constexpr size_t NodeBytes = 15 * sizeof(float);
  // Meaningful only while r.bad is false, when both factors are known to lie in 1..4096.
  const size_t nodes = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  // A node is two vectors, a type and eight distances, 3 + 3 + 1 + 8 = 15 values of 4 bytes. A 10
  // x 20 grid therefore needs 200 * 60 = 12,000 bytes still unread.
  if (!r.bad && nodes > (bytes.size() - r.at) / NodeBytes) r.bad = true;
  if (!r.bad) {
    g.Allocate(columns, rows);
    for (CylinderNavNode& n : g.navNodes) {
      // As in the JSON form, ids come from Allocate, so the nodes must arrive in id order.
      n.position = r.V3(), n.normal = r.V3(), n.nodeType = r.I();
      for (float& v : n.distanceTo) v = r.F();
    }
  }
  CylinderGridPlacementGroupPath& p = d.PathSettings;
  const int method = r.I();
  if (!r.bad && (method < 0 || method > 2)) {
    error = "PathSettings.Method: unknown method";
    return false;
  }
  p.Method = static_cast<CalculationMethod>(method);
  p.SegmentSize = r.F(), p.MinSegment = r.I(), p.DotValueScale = r.F();
  p.CFP_UpOffset = r.F(), p.CFP_CPCount = r.I(), p.CFP_TargetSpeed = r.F(), p.CFP_FollowSpeed = r.F();
  p.CFP_FollowTFOffset = r.F(), p.CFP_TargetPathDistance = r.F(), p.CFP_FollowPathDistance = r.F();
  size_t paths = 0;
  // One byte per path is only a loose lower limit, which keeps the list no longer than the bytes
  // left. The string and spline reads then check the real sizes.
  if (r.Count(1, paths)) {
    d.CreaturePaths.resize(paths);
    for (LevelSceneCreaturePath& cp : d.CreaturePaths) {
      // Stops at the first path that fails. r.bad stays set, so the reads that follow do nothing
      // but return zeros until the check at the end.
      if (!r.S(cp.Name) || !r.Weighted(cp.Spline) || !r.Linear(cp.CameraPath)) break;
    }
  }
  r.Linear(d.CenterLine);
  size_t groups = 0;
  if (r.Count(1, groups)) {
    d.TowerGroups.resize(groups);
    for (LevelSceneTowerGroup& grp : d.TowerGroups) {
      size_t spots = 0;
      if (!r.S(grp.Name) || !r.Count(1, spots)) break;
      // Sized before reading, so after a failure the remaining spots hold zeros; the scene is then
      // refused as a whole.
      grp.Spots.resize(spots);
      for (LevelSceneSpot& s : grp.Spots) {
        // The result can be ignored because a failure also sets r.bad.
        r.S(s.Id);
        s.OnGrid = r.B(), s.GridId = r.V2(), s.SubGrid = r.V2(), s.normalOffset = r.F();
        s.Position = r.V3(), s.Normal = r.V3();
      }
    }
  }
  LevelSceneCamera& c = d.Camera;
  c.CanRotate360 = r.B(), c.RotationLimitMin = r.F(), c.RotationLimitMax = r.F(), c.VerticalLimitMin = r.F();
  c.VerticalLimitMax = r.F(), c.CameraDistance = r.F(), c.CamDistTopOffset = r.F();
  // The one place where running out of bytes, or a count too large for them, is turned into an
  // error, whichever section it happened in.
  if (r.bad) {
    error = "truncated";
    return false;
  }
  // A matching layout uses up the input exactly, so leftover bytes mean the data was not written
  // in this order.
  if (r.at != bytes.size()) {
    error = "unexpected bytes after the scene";
    return false;
  }
  out = std::move(d);
  return true;
}

// Returns true as soon as a reader succeeds; every failure falls through to the single log call at
// the end, with out unchanged.
bool LoadLevelSceneData(const std::filesystem::path& file, LevelSceneData& out) {
  std::string error;
  // bytes is declared in the if and stays in scope through the else branches that use it. An
  // existing file for which ReadFile returns nothing gets the same message as a missing one.
  if (const auto bytes = engine::Exists(file) ? engine::ReadFile(file) : std::nullopt; !bytes) {
    error = "file not found";
  } else if (file.extension() == ".scene") {
    if (ReadLevelSceneBinary(*bytes, out, error)) return true;
  } else {
    // A view over the loaded bytes, not a copy, which is enough because bytes outlives the parse.
    // Any extension other than exactly ".scene" is treated as JSON.
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (ParseLevelSceneData(text, out, error)) return true;
  }
  engine::LogError("Level scene could not be loaded: " + file.string() + ": " + error);
  return false;
}

}  // namespace ug
