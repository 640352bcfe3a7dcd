/*
 * Reads one level scene source from JSON into a LevelSceneSource and checks what can be judged
 * without the grid, such as types, ranges and repeated names. An ObjectReader wraps each JSON
 * object on the way down, copies fields into the output and remembers which names were asked for.
 * When it goes out of scope it reports the fields nobody asked for, so the scopes of the readers
 * matter. Problems go to one shared list, and the read counts as successful if that list didn't
 * grow. Optional fields that are absent leave the defaults of the output structs in place.
 */
#include "tools/nav/LevelSceneSource.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace ug::tools {

using engine::Vector2;
using Json = nlohmann::json;

namespace {

// Reads the members of one JSON object, noting which were used so that
// misspelt or unknown fields are reported instead of silently ignored.
class ObjectReader {
 public:
  // Keeps references to the JSON object, the label and the problem list, so these must outlive the
  // reader; where is copied and may be a temporary.
  ObjectReader(const Json& obj, std::string where, const std::string& label,
               std::vector<std::string>& problems)
      : obj_(obj), where_(std::move(where)), label_(label), problems_(problems) {
    if (!obj_.is_object()) Problem("must be an object with named fields");
  }
  // Runs the unknown-field check at the end of the scope, so a field must have been looked up
  // through this reader by then or it is reported, even if its value is valid. A value that isn't
  // an object was already reported by the constructor.
  ~ObjectReader() {
    if (!obj_.is_object()) return;
    for (auto it = obj_.begin(); it != obj_.end(); ++it)
      if (used_.count(it.key()) == 0) Problem("unknown field \"" + it.key() + "\"");
  }
  // A copy would run the destructor's check a second time and report the same fields twice.
  ObjectReader(const ObjectReader&) = delete;
  ObjectReader& operator=(const ObjectReader&) = delete;

  const std::string& Where() const { return where_; }
  bool Ok() const { return ok_; }

  void Problem(const std::string& what) {
    problems_.push_back(label_ + ": " + where_ + ": " + what);
    ok_ = false;
  }

  // Marks the key as known even when it is absent. On a value that isn't an object it returns null
  // without a "missing" message, so one wrong type doesn't cause a string of follow-up problems. A
  // JSON null counts as present and then fails the type check of the typed readers.
  const Json* Find(const char* key, bool required) {
    used_.insert(key);
    if (!obj_.is_object()) return nullptr;
    auto it = obj_.find(key);
    if (it == obj_.end()) {
      if (required) Problem(std::string("missing \"") + key + "\"");
      return nullptr;
    }
    return &*it;
  }

  // Like the other typed readers, this leaves out untouched when the key is absent or of the wrong
  // type, so the caller's default stays.
  void Float(const char* key, float& out, bool required = false) {
    if (const Json* j = Find(key, required)) {
      if (j->is_number() && std::isfinite(j->get<double>())) {
        out = j->get<float>();
      } else {
        Problem(std::string("\"") + key + "\" must be a number");
      }
    }
  }
  void Int(const char* key, int& out, bool required = false) {
    if (const Json* j = Find(key, required)) {
      // Goes by how the number is written: 2 is accepted, but 2.0 is a floating-point value in
      // JSON terms and is refused.
      if (j->is_number_integer()) {
        out = j->get<int>();
      } else {
        Problem(std::string("\"") + key + "\" must be a whole number");
      }
    }
  }
  void Bool(const char* key, bool& out) {
    if (const Json* j = Find(key, false)) {
      if (j->is_boolean()) {
        out = j->get<bool>();
      } else {
        Problem(std::string("\"") + key + "\" must be true or false");
      }
    }
  }
  void String(const char* key, std::string& out, bool required = false) {
    if (const Json* j = Find(key, required)) {
      if (j->is_string()) {
        out = j->get<std::string>();
      } else {
        Problem(std::string("\"") + key + "\" must be a string");
      }
    }
  }
  void Pair(const char* key, Vector2& out, bool required = false) {
    if (const Json* j = Find(key, required)) {
      if (!ReadPair(*j, out)) Problem(std::string("\"") + key + "\" must be two numbers");
    }
  }
  const Json* List(const char* key, bool required = false) {
    const Json* j = Find(key, required);
    if (j != nullptr && !j->is_array()) {
      Problem(std::string("\"") + key + "\" must be a list");
      return nullptr;
    }
    return j;
  }

  // Static and silent so that list entries without a key of their own can use it too; the caller
  // words the problem. Whole numbers aren't required here, because SubGrid holds fractions; the
  // baker checks that grid ids are whole.
  static bool ReadPair(const Json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = Vector2(j[0].get<float>(), j[1].get<float>());
    return std::isfinite(out.x) && std::isfinite(out.y);
  }

 private:
  const Json& obj_;
  std::string where_;
  const std::string& label_;
  std::vector<std::string>& problems_;
  std::set<std::string> used_;
  bool ok_ = true;
};

bool ReadGridPoint(const Json& j, const std::string& where, const std::string& label, SourceGridPoint& out,
                   std::vector<std::string>& problems) {
  ObjectReader r(j, where, label, problems);
  r.Pair("GridId", out.GridId, true);
  r.Pair("SubGrid", out.SubGrid);
  // Ok() is taken before the reader's destructor runs, so an unknown field doesn't make this point
  // fail. It still adds a problem, and ReadLevelSceneSource fails on that.
  return r.Ok();
}

bool ReadBlocked(const Json& j, const std::string& where, const std::string& label, SourceBlockedCells& out,
                 std::vector<std::string>& problems) {
  ObjectReader r(j, where, label, problems);
  // Stays in force when "Type" is left out, so plain blocked cells need no type.
  std::string type = "NBLOCK";
  r.String("Type", type);
  if (type == "NBLOCK") {
    out.NodeType = NodeType_NBLOCK;
  } else if (type == "UNWALKABLE") {
    out.NodeType = NodeType_UNWALKABLE;
  } else {
    r.Problem("unknown \"Type\" \"" + type + "\" (NBLOCK or UNWALKABLE)");
  }
  if (const Json* cells = r.List("Cells")) {
    for (size_t i = 0; i < cells->size(); ++i) {
      Vector2 c;
      if (ObjectReader::ReadPair((*cells)[i], c)) {
        out.Cells.push_back(c);
      } else {
        r.Problem("Cells[" + std::to_string(i) + "] must be [column, row]");
      }
    }
  }
  // Either corner on its own turns the entry into a rectangle, and both are then required. An
  // entry with just "From" is thus reported as missing "To" instead of being ignored.
  const bool hasFrom = r.Find("From", false) != nullptr;
  const bool hasTo = r.Find("To", false) != nullptr;
  if (hasFrom || hasTo) {
    r.Pair("From", out.From, true);
    r.Pair("To", out.To, true);
    // Set even if a corner couldn't be read, which keeps the check below from adding a second,
    // misleading message.
    out.HasRect = true;
  }
  if (!out.HasRect && out.Cells.empty()) r.Problem("needs \"Cells\" or \"From\" and \"To\"");
  return r.Ok();
}

}  // namespace

bool ReadLevelSceneSource(const std::filesystem::path& file, const std::string& label, LevelSceneSource& out,
                          std::vector<std::string>& problems) {
  // The list may already hold problems from other scenes, so success is judged by growth from
  // here, not by whether it is empty.
  const size_t before = problems.size();
  out = LevelSceneSource{};
  out.label = label;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    problems.push_back(label + ": cannot be read");
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  // The last argument turns exceptions off; broken text gives a discarded value instead, which is
  // tested next.
  const Json root = Json::parse(ss.str(), nullptr, false);
  if (root.is_discarded()) {
    problems.push_back(label + ": not valid JSON");
    return false;
  }

  {
    // The block around this reader makes its destructor run before the problems are counted at the
    // end. Nested readers live in inner scopes for the same reason.
    ObjectReader r(root, "scene", label, problems);
    r.String("SceneName", out.SceneName, true);
    if (const Json* t = r.Find("Trunk", true)) {
      ObjectReader tr(*t, "Trunk", label, problems);
      tr.Float("Radius", out.Trunk.Radius, true);
      tr.Float("Height", out.Trunk.Height, true);
      tr.Float("BaseY", out.Trunk.BaseY);
    }
    if (const Json* g = r.Find("Grid", true)) {
      ObjectReader gr(*g, "Grid", label, problems);
      gr.Int("columns", out.columns, true);
      gr.Int("rows", out.rows, true);
      if (const Json* blocked = gr.List("Blocked")) {
        for (size_t i = 0; i < blocked->size(); ++i) {
          SourceBlockedCells b;
          // An entry that fails is left out, but its problems are already listed, so the whole
          // read fails anyway.
          if (ReadBlocked((*blocked)[i], "Grid.Blocked[" + std::to_string(i) + "]", label, b, problems))
            out.Blocked.push_back(std::move(b));
        }
      }
    }
    if (const Json* p = r.Find("PathSettings", false)) {
      ObjectReader pr(*p, "PathSettings", label, problems);
      CylinderGridPlacementGroupPath& s = out.PathSettings;
      // The method used when the file doesn't name one. It goes through the same comparison as a
      // written value, so the default overrides whatever the settings struct started with.
      std::string method = "MinSegment";
      pr.String("Method", method);
      if (method == "SegmentSize") {
        s.Method = CalculationMethod::SegmentSize;
      } else if (method == "MinSegment") {
        s.Method = CalculationMethod::MinSegment;
      } else if (method == "DotValue") {
        s.Method = CalculationMethod::DotValue;
      } else {
        pr.Problem("unknown \"Method\" \"" + method + "\" (SegmentSize, MinSegment or DotValue)");
      }
      pr.Float("SegmentSize", s.SegmentSize);
      pr.Int("MinSegment", s.MinSegment);
      pr.Float("DotValueScale", s.DotValueScale);
      pr.Float("CFP_UpOffset", s.CFP_UpOffset);
      pr.Int("CFP_CPCount", s.CFP_CPCount);
      pr.Float("CFP_TargetSpeed", s.CFP_TargetSpeed);
      pr.Float("CFP_FollowSpeed", s.CFP_FollowSpeed);
      pr.Float("CFP_FollowTFOffset", s.CFP_FollowTFOffset);
      pr.Float("CFP_TargetPathDistance", s.CFP_TargetPathDistance);
      pr.Float("CFP_FollowPathDistance", s.CFP_FollowPathDistance);
      // The baker divides span lengths by SegmentSize, and its resampling needs at least two
      // points to reach both ends of a curve. These checks run after the fields are read, so they
      // also cover defaults that the file left alone.
      if (s.SegmentSize <= 0.0f) pr.Problem("\"SegmentSize\" must be above 0");
      if (s.MinSegment < 1) pr.Problem("\"MinSegment\" must be at least 1");
      if (s.CFP_CPCount < 2) pr.Problem("\"CFP_CPCount\" must be at least 2");
    }
    if (const Json* paths = r.List("CreaturePaths", true)) {
      std::set<std::string> names;
      for (size_t i = 0; i < paths->size(); ++i) {
        const std::string where = "CreaturePaths[" + std::to_string(i) + "]";
        ObjectReader pr((*paths)[i], where, label, problems);
        SourceCreaturePath path;
        pr.String("Name", path.Name, true);
        pr.Float("Width", path.Width);
        pr.Float("NormalOffset", path.NormalOffset);
        // An empty or missing name is kept out of the set; otherwise two unnamed paths would also
        // be reported as duplicates of each other.
        if (!path.Name.empty() && !names.insert(path.Name).second)
          pr.Problem("path name \"" + path.Name + "\" used twice");
        if (path.Width < 0.0f) pr.Problem("\"Width\" must not be negative");
        if (const Json* cps = pr.List("ControlPoints", true)) {
          for (size_t k = 0; k < cps->size(); ++k) {
            SourceGridPoint p;
            if (ReadGridPoint((*cps)[k], where + ".ControlPoints[" + std::to_string(k) + "]", label, p,
                              problems))
              path.ControlPoints.push_back(p);
          }
          // Counts the entries in the file, not the points that could be read, so a path with two
          // entries of which one is malformed gets just the message about the malformed one.
          if (cps->size() < 2) pr.Problem("needs at least 2 control points");
        }
        // Added even with problems, so the output may be incomplete whenever this function returns
        // false; callers must not use it then.
        out.CreaturePaths.push_back(std::move(path));
      }
      if (paths->empty()) r.Problem("needs at least one creature path");
    }
    if (const Json* c = r.Find("CenterLine", false)) {
      ObjectReader cr(*c, "CenterLine", label, problems);
      cr.Int("ControlPointCount", out.CenterSettings.ControlPointCount);
      cr.Int("LinearSplineCPCount", out.CenterSettings.LinearSplineCPCount);
      // With fewer than two points the line would have no segment.
      if (out.CenterSettings.LinearSplineCPCount < 2)
        cr.Problem("\"LinearSplineCPCount\" must be at least 2");
      if (const Json* cps = cr.List("ControlPoints")) {
        for (size_t k = 0; k < cps->size(); ++k) {
          SourceGridPoint p;
          if (ReadGridPoint((*cps)[k], "CenterLine.ControlPoints[" + std::to_string(k) + "]", label, p,
                            problems))
            out.CenterLine.push_back(p);
        }
        // An empty list is allowed and has the same effect as leaving it out: the baker then runs
        // the line over the grid's full height. A single point gives neither a line nor that
        // fallback.
        if (cps->size() == 1) cr.Problem("needs at least 2 control points");
      }
    }
    if (const Json* groups = r.List("TowerGroups", true)) {
      // Declared outside the group loop, so the same spot id in two different groups is caught as
      // well.
      std::set<std::string> ids;
      for (size_t i = 0; i < groups->size(); ++i) {
        const std::string where = "TowerGroups[" + std::to_string(i) + "]";
        ObjectReader gr((*groups)[i], where, label, problems);
        SourceTowerGroup group;
        gr.String("Name", group.Name, true);
        if (const Json* spots = gr.List("Spots", true)) {
          for (size_t k = 0; k < spots->size(); ++k) {
            const std::string ws = where + ".Spots[" + std::to_string(k) + "]";
            ObjectReader sr((*spots)[k], ws, label, problems);
            SourceSpot spot;
            sr.String("Id", spot.Id, true);
            sr.Pair("GridId", spot.Place.GridId, true);
            sr.Pair("SubGrid", spot.Place.SubGrid);
            sr.Float("normalOffset", spot.normalOffset);
            if (!spot.Id.empty() && !ids.insert(spot.Id).second)
              sr.Problem("spot id \"" + spot.Id + "\" used twice");
            group.Spots.push_back(std::move(spot));
          }
          if (spots->empty()) gr.Problem("a tower group needs at least one spot");
        }
        out.TowerGroups.push_back(std::move(group));
      }
    }
    if (const Json* c = r.Find("Camera", false)) {
      ObjectReader cr(*c, "Camera", label, problems);
      LevelSceneCamera& cam = out.Camera;
      cr.Bool("CanRotate360", cam.CanRotate360);
      cr.Float("RotationLimitMin", cam.RotationLimitMin);
      cr.Float("RotationLimitMax", cam.RotationLimitMax);
      cr.Float("VerticalLimitMin", cam.VerticalLimitMin);
      cr.Float("VerticalLimitMax", cam.VerticalLimitMax);
      cr.Float("CameraDistance", cam.CameraDistance);
      cr.Float("CamDistTopOffset", cam.CamDistTopOffset);
      cr.Float("FieldOfView", cam.FieldOfView);
      cr.Float("LookAtScale", cam.LookAtScale);
      cr.Float("LookAtTFOffset", cam.LookAtTFOffset);
      cr.Float("StartAngle", cam.StartAngle);
      cr.Float("StartHeight", cam.StartHeight);
      // Checked after reading, so the values may come from the file or from the defaults; a file
      // that sets one limit is compared with the default of the other.
      if (cam.FieldOfView < 10.0f || cam.FieldOfView > 120.0f)
        cr.Problem("\"FieldOfView\" must be 10 to 120 degrees");
      if (cam.StartHeight < 0.0f || cam.StartHeight > 1.0f) cr.Problem("\"StartHeight\" must be 0 to 1");
      if (cam.VerticalLimitMin > cam.VerticalLimitMax)
        cr.Problem("\"VerticalLimitMin\" is above \"VerticalLimitMax\"");
      // Rotation limits may be in any order while the camera can turn all the way round; the check
      // applies once CanRotate360 is false.
      if (!cam.CanRotate360 && cam.RotationLimitMin > cam.RotationLimitMax)
        cr.Problem("\"RotationLimitMin\" is above \"RotationLimitMax\"");
    }
  }  // the root reader reports its unknown fields here
  // Counts problems instead of asking the readers, because unknown fields are reported in their
  // destructors, after Ok() could have been asked.
  return problems.size() == before;
}

}  // namespace ug::tools
