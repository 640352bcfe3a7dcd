/*
 * Checks the path a level scene takes from its JSON source, through reading and baking, to the
 * data the game loads. Most tests bake a ten by twenty scene in a temporary folder with one thing
 * changed, while the ShippedScenes suite bakes the real content once and shares the output between
 * its tests. Baked output is read back in both its text and binary forms, and the two must agree.
 * The rest feeds bad sources, cut files and random damage to the readers, which have to refuse
 * them with a message or return a grid whose size adds up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/nav/CylinderNavAgent.h"
#include "game/nav/LevelSceneData.h"
#include "tests/support/TempDir.h"
#include "tools/nav/LevelSceneBaker.h"
#include "tools/nav/LevelSceneSource.h"

using engine::Vector2;
using engine::Vector3;
using nlohmann::json;
using namespace ug;

namespace {

// Only read from here: each build in these tests writes its output to a temporary folder.
const std::filesystem::path kContent = std::filesystem::path(UG_SOURCE_DIR) / "content";
// Each name is both the file stem and the expected SceneName. The loops visit just the scenes
// listed, so a new scene gets these checks only once it is added.
const char* const kShippedScenes[] = {"Level01", "Level02", "Level03", "Level04", "Level05", "Level06"};

// A small valid source: 10 x 20 grid, one path, two spots.
json BaseSource() {
  // The bad-source cases address these entries by index: ControlPoints[2] is (9, 18), Spots[1] is
  // "B" and (5, 5) is the one blocked cell. Reordering them changes what those cases test.
  return json::parse(R"({
    "SceneName": "Mini",
    "Trunk": {"Radius": 1.0, "Height": 10.0},
    "Grid": {"columns": 10, "rows": 20, "Blocked": [{"Type": "UNWALKABLE", "Cells": [[5, 5]]}]},
    "CreaturePaths": [{"Name": "P", "ControlPoints": [
      {"GridId": [0, 0]}, {"GridId": [2, 8], "SubGrid": [0.5, 0]}, {"GridId": [9, 18]}]}],
    "TowerGroups": [{"Name": "G", "Spots": [
      {"Id": "A", "GridId": [4, 4], "SubGrid": [0.5, 0.5]}, {"Id": "B", "GridId": [7, 12]}]}]
  })");
}

// Result of one BuildOne call. data is filled only when ok is true; otherwise it keeps its default
// state and problems tells why.
struct Baked {
  bool ok = false;
  std::vector<std::string> problems;
  LevelSceneData data;
};

// Runs the whole folder build on a single source: writes it under content/scenes, builds into
// assets, then loads the JSON output back. The data handed to a test has therefore already been
// through the file once.
Baked BuildOne(const json& source, const std::string& fileName = "Mini.json") {
  ugtest::TempDir dir;
  std::filesystem::create_directories(dir / "content/scenes");
  ugtest::WriteText(dir.Path() / "content/scenes" / fileName, source.dump(1));
  Baked b;
  b.ok = tools::BuildLevelScenes(dir / "content", dir / "assets", b.problems);
  // The output is named after SceneName, not after the source file. value() supplies a default, so
  // a source without that field does not throw here.
  const auto out = dir.Path() / "assets/Scenes" / (source.value("SceneName", std::string()) + ".json");
  if (b.ok) {
    EXPECT_TRUE(LoadLevelSceneData(out, b.data));
  } else {
    // Returning false is not enough: a refused scene must not leave an output file for the game to
    // pick up.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  return b;
}

// Puts a line break after each problem, the last one included, so a comparison with the full text
// has to end in one.
std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& p : v) s += p + "\n";
  return s;
}

// The shipped scene sources, baked once for the suite.
class ShippedScenes : public testing::Test {
 protected:
  // Runs once before the first test of the suite. The outcome is kept in built_ and problems_ so
  // that each test can assert it and print the reasons itself.
  static void SetUpTestSuite() {
    dir_ = new ugtest::TempDir();
    built_ = tools::BuildLevelScenes(kContent, dir_->Path(), problems_);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // Reads the JSON form of a baked scene; the binary test opens the .scene file beside it on its
  // own.
  static bool Load(const std::string& name, LevelSceneData& d) {
    return LoadLevelSceneData(dir_->Path() / "Scenes" / (name + ".json"), d);
  }
  static inline ugtest::TempDir* dir_ = nullptr;
  static inline bool built_ = false;
  static inline std::vector<std::string> problems_;
};

}  // namespace

TEST_F(ShippedScenes, PassTheCheckAndBake) {
  std::vector<std::string> problems;
  // The check works on the sources alone and takes no output folder, so it is tested apart from
  // the build done in the suite's set-up.
  EXPECT_TRUE(tools::CheckLevelScenes(kContent, problems)) << Joined(problems);
  ASSERT_TRUE(built_) << Joined(problems_);
  EXPECT_TRUE(problems_.empty()) << Joined(problems_);
  for (const char* name : kShippedScenes) {
    SCOPED_TRACE(name);
    LevelSceneData d;
    ASSERT_TRUE(Load(name, d));
    EXPECT_EQ(d.SceneName, name);
    ASSERT_EQ(d.Grid.NodeCount(), d.Grid.columns * d.Grid.rows);
    EXPECT_GE(d.CreaturePaths.size(), 2u);
    ASSERT_FALSE(d.TowerGroups.empty());
    EXPECT_GE(d.TowerGroups[0].Spots.size(), 8u);
    EXPECT_LE(d.TowerGroups[0].Spots.size(), 12u);
    EXPECT_EQ(d.CenterLine.CPCountIncludeLast(), 12);
    // The centre line has to begin level with the lowest row of the grid.
    EXPECT_NEAR(d.CenterLine.GetCP(0).Position.y, d.Grid.minHeight, 1e-4f);
    for (const auto& path : d.CreaturePaths) {
      SCOPED_TRACE(path.Name);
      // Every point and both edges lie on the bark (radius + lift), inside the trunk's height.
      const float r = glm::length(Vector2(path.Spline.GetCP(0).Position.x, path.Spline.GetCP(0).Position.z));
      // The first control point is measured against the trunk's radius, and the points in the loop
      // are then measured against it. Only x and z enter the length, so this is the distance from
      // a vertical axis through the origin.
      EXPECT_NEAR(r, d.Trunk.Radius + 0.02f, 1e-4f);
      for (const auto& cp : path.Spline.CPList) {
        for (const Vector3& p : {cp.Position, cp.PositionL, cp.PositionR})
          EXPECT_NEAR(glm::length(Vector2(p.x, p.z)), r, 1e-4f);
        EXPECT_GE(cp.Position.y, d.Trunk.BaseY - 1e-3f);
        EXPECT_LE(cp.Position.y, d.Trunk.BaseY + d.Trunk.Height + 1e-3f);
        // Width must match the straight distance between the two edge points, here with a wider
        // tolerance than the positions get.
        EXPECT_NEAR(glm::length(cp.PositionR - cp.PositionL), cp.Width, 0.01f);
      }
      // Rules out a stub: a path has to be longer than half the trunk's height.
      EXPECT_GT(path.Spline.TotalLength(), d.Trunk.Height * 0.5f);
      EXPECT_EQ(path.CameraPath.CPList.empty(), false);
    }
  }
}

// Walks an agent over the baked grid from spot to spot, once for each movement type, to show that
// every spot of the first group can be reached.
TEST(LevelSceneBaker, AgentWalksTheBakedGridToEverySpotInBothModes) {
  tools::LevelSceneSource src;
  std::vector<std::string> problems;
  ASSERT_TRUE(tools::ReadLevelSceneSource(kContent / "scenes/Level02.json", "Level02", src, problems));
  LevelSceneData d;
  ASSERT_TRUE(tools::BakeLevelScene(src, d, problems)) << Joined(problems);
  for (MoveType type : {MoveType::CatmullRom, MoveType::LinearOffset}) {
    SCOPED_TRACE(static_cast<int>(type));
    CylinderNavAgent agent;
    agent.MovementType = type;
    // The agent receives a pointer to the grid, so d is declared outside the loop and outlives
    // each agent.
    agent.InitialiseForLevel(&d.Grid);
    for (const LevelSceneSpot& spot : d.TowerGroups[0].Spots) {
      SCOPED_TRACE(spot.Id);
      // The agent is initialised once per movement type and not again between spots, so the walks
      // follow one another over the grid.
      agent.StopMovement();
      ASSERT_TRUE(agent.SetDestinationByGridAndPosition(spot.GridId, spot.Position, spot.Normal));
      // The limit turns a walk that never arrives into a failed assertion instead of a test that
      // hangs.
      int steps = 0;
      while (agent.UpdateAvatarMovement() && steps < 50000) ++steps;
      ASSERT_LT(steps, 50000);
      EXPECT_LT(glm::length(agent.position - spot.Position), 0.011f);
      // A NaN or infinite rotation would not show up in the position check above.
      EXPECT_TRUE(std::isfinite(agent.rotation.w));
    }
  }
}

// Scenes are compared by writing them out again, so a difference in any written field shows
// without a field-by-field comparison.
TEST(LevelSceneBaker, BakedDataReadsBackExactly) {
  const Baked b = BuildOne(BaseSource());
  ASSERT_TRUE(b.ok) << Joined(b.problems);
  LevelSceneData again;
  std::string error;
  ASSERT_TRUE(ParseLevelSceneData(WriteLevelSceneData(b.data), again, error)) << error;
  EXPECT_EQ(WriteLevelSceneData(again), WriteLevelSceneData(b.data));
  EXPECT_EQ(again.Grid.Node(Vector2(5, 5))->nodeType, NodeType_UNWALKABLE);
  // Compared without a tolerance, because the text form must not lose precision.
  EXPECT_EQ(again.Grid.navNodes[17].distanceTo, b.data.Grid.navNodes[17].distanceTo);
  EXPECT_EQ(again.PathIndex("P"), 0);
  EXPECT_EQ(again.PathIndex("Q"), -1);
  // Spot positions come from the grid's own sub-grid interpolation, as the game places the avatar.
  Vector3 pos, norm;
  // The arguments repeat spot "A" of the base source: cell (4, 4), half a cell along in both
  // directions.
  ASSERT_TRUE(again.Grid.SubGridPositionAndNormal({4, 4}, {0.5f, 0.5f}, pos, norm));
  EXPECT_NEAR(glm::length(again.TowerGroups[0].Spots[0].Position - pos), 0.0f, 1e-5f);
}

// Each case makes one edit to a fresh base source and names a piece of the message it must cause.
TEST(LevelSceneBaker, BadSourcesAreRejectedNamingFileAndItem) {
  struct Case {
    const char* name;
    std::function<void(json&)> edit;
    const char* expected;
  };
  const Case cases[] = {
      {"path control point above the top row",
       [](json& s) {
         // Rows run from 0 to 19, so 20 is the first one past the top. Column 9 is valid, which
         // leaves the row as the only fault.
         s["CreaturePaths"][0]["ControlPoints"][2]["GridId"] = {9, 20};
       },
       "scenes/Mini.json: CreaturePaths[0] \"P\": control point 2 at (9, 20) leaves the trunk (grid is 10 x "
       "20)"},
      {"path curve overshoots the top",
       [](json& s) {
         // Row 19 is still on the grid, so the control points themselves are accepted and it is
         // the curve between them that rises too far. The expected text stops before the height,
         // so the exact figure does not matter.
         s["CreaturePaths"][0]["ControlPoints"] = json::parse(
             R"([{"GridId": [0, 0]}, {"GridId": [0, 19], "SubGrid": [0, 0.9]}, {"GridId": [3, 19], "SubGrid": [0, 0.9]}])");
       },
       "scenes/Mini.json: CreaturePaths[0] \"P\": the curve leaves the trunk at height"},
      {"sub-grid fraction outside 0..1",
       [](json& s) {
         s["CreaturePaths"][0]["ControlPoints"][1]["SubGrid"] = {0.5, 1.5};
       },
       "control point 1 has SubGrid (0.5, 1.5) outside 0..1"},
      {"spot on an unwalkable node",
       [](json& s) {
         s["TowerGroups"][0]["Spots"][1]["GridId"] = {5, 5};
       },
       "scenes/Mini.json: TowerGroups[0] \"G\" spot \"B\": sits on an unwalkable node (5, 5)"},
      {"spot off the grid",
       [](json& s) {
         // Column 12 on a grid of 10 is refused, not wrapped round to column 2.
         s["TowerGroups"][0]["Spots"][0]["GridId"] = {12, 4};
       },
       "spot \"A\": grid id (12, 4) is off the trunk's 10 x 20 grid"},
      {"duplicate spot id", [](json& s) { s["TowerGroups"][0]["Spots"][1]["Id"] = "A"; },
       "spot id \"A\" used twice"},
      {"misspelt field", [](json& s) { s["Grid"]["colums"] = 12; },
       "scenes/Mini.json: Grid: unknown field \"colums\""},
      {"unknown node type", [](json& s) { s["Grid"]["Blocked"][0]["Type"] = "WALL"; },
       "Grid.Blocked[0]: unknown \"Type\" \"WALL\" (NBLOCK or UNWALKABLE)"},
      {"blocked cell off the grid",
       [](json& s) {
         s["Grid"]["Blocked"][0]["Cells"] = {{3, 25}};
       },
       "Grid.Blocked[0]: cell (3, 25) is off the trunk's 10 x 20 grid"},
      {"avatar start node blocked",
       [](json& s) {
         // Replaces the whole cell list, so (5, 5) is free again and the start node is the only
         // blocked one.
         s["Grid"]["Blocked"][0]["Cells"] = {{9, 18}};
       },
       "the avatar's start node (9, 18) is blocked"},
      {"missing trunk", [](json& s) { s.erase("Trunk"); }, "scenes/Mini.json: scene: missing \"Trunk\""},
      {"wrong type", [](json& s) { s["Trunk"]["Radius"] = "big"; }, "Trunk: \"Radius\" must be a number"},
      {"scene name differs from file", [](json& s) { s["SceneName"] = "Other"; },
       "SceneName \"Other\" does not match the file name"},
      {"unknown path method",
       [](json& s) {
         // A braced list of pairs that start with a string becomes a JSON object, here {"Method":
         // "Fast"}, whereas the number pairs used for Cells stay nested arrays.
         s["PathSettings"] = {{"Method", "Fast"}};
       },
       "unknown \"Method\" \"Fast\""},
      {"empty tower group", [](json& s) { s["TowerGroups"][0]["Spots"] = json::array(); },
       "a tower group needs at least one spot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json src = BaseSource();
    c.edit(src);
    const Baked b = BuildOne(src);
    EXPECT_FALSE(b.ok);
    // A substring search, since messages may go on with more detail and other problems may be
    // listed as well.
    EXPECT_NE(Joined(b.problems).find(c.expected), std::string::npos) << Joined(b.problems);
  }
}

TEST(LevelSceneBaker, UnreadableInputsFailCleanly) {
  ugtest::TempDir dir;
  std::filesystem::create_directories(dir / "content/scenes");
  ugtest::WriteText(dir / "content/scenes/Broken.json", "{ \"SceneName\": ");
  std::vector<std::string> problems;
  EXPECT_FALSE(tools::CheckLevelScenes(dir / "content", problems));
  // The full text is compared, so this must be the only problem reported.
  EXPECT_EQ(Joined(problems), "scenes/Broken.json: not valid JSON\n");
  // No scenes folder: nothing to do.
  problems.clear();
  EXPECT_TRUE(tools::CheckLevelScenes(dir / "nothing", problems));
  EXPECT_TRUE(problems.empty());

  // The game's loader survives damaged baked files.
  const Baked b = BuildOne(BaseSource());
  ASSERT_TRUE(b.ok);
  const std::string good = WriteLevelSceneData(b.data);
  LevelSceneData out;
  std::string error;
  for (const std::string& text :
       {std::string(""), good.substr(0, good.size() / 2), std::string("[]"),
        std::string(R"({"Version": 99})"), std::string(R"({"Version": 1, "SceneName": "x", "Trunk": 5})")}) {
    EXPECT_FALSE(ParseLevelSceneData(text, out, error));
    EXPECT_FALSE(error.empty());
  }
  json broken = json::parse(good);
  // Leaves the node type list one entry short of the 10 x 20 = 200 nodes that the grid size calls
  // for.
  broken["Grid"]["nodeType"].erase(0);
  EXPECT_FALSE(ParseLevelSceneData(broken.dump(), out, error));
  EXPECT_NE(error.find("node lists do not match 10 x 20"), std::string::npos) << error;
  // Damaged copies (flipped bytes, cut short) are refused or read, never a crash.
  std::mt19937 rng(5);
  // The generator has a fixed seed, so a failing round can be repeated. Each round overwrites four
  // characters, and every third one, 20 of the 60, also cuts the text short.
  for (int i = 0; i < 60; ++i) {
    std::string text = good;
    static const std::string kJunk = " 0-9e.,:[]{}\"x";
    // The replacements are characters that JSON and its numbers are made of, so some damaged texts
    // can still parse and reach the checks behind the parser.
    for (int k = 0; k < 4; ++k) text[rng() % text.size()] = kJunk[rng() % kJunk.size()];
    if (i % 3 == 0) text.resize(rng() % text.size());
    LevelSceneData damaged;
    // Accepting a damaged text is allowed, but the grid must then have exactly as many nodes as
    // its columns and rows promise.
    if (ParseLevelSceneData(text, damaged, error)) {
      EXPECT_EQ(damaged.Grid.NodeCount(), damaged.Grid.columns * damaged.Grid.rows);
    }
  }
  engine::LogCapture log;
  EXPECT_FALSE(LoadLevelSceneData(dir / "missing.json", out));
  EXPECT_TRUE(log.HasPart("Level scene could not be loaded: "));
}

// The game opens the binary form; it must hold exactly what the JSON holds, every float
// to the bit (compared through the binary writer, which copies the bits).
TEST_F(ShippedScenes, BinaryFormReadsTheSameAsTheJson) {
  ASSERT_TRUE(built_) << Joined(problems_);
  for (const char* name : kShippedScenes) {
    SCOPED_TRACE(name);
    LevelSceneData fromJson, fromBinary;
    ASSERT_TRUE(Load(name, fromJson));
    // The same build writes the .scene file next to the .json file, so both come from one bake.
    ASSERT_TRUE(LoadLevelSceneData(dir_->Path() / "Scenes" / (std::string(name) + ".scene"), fromBinary));
    EXPECT_EQ(WriteLevelSceneBinary(fromBinary), WriteLevelSceneBinary(fromJson));
    EXPECT_EQ(WriteLevelSceneData(fromBinary), WriteLevelSceneData(fromJson));
    EXPECT_EQ(fromBinary.Grid.NodeCount(), fromBinary.Grid.columns * fromBinary.Grid.rows);
    EXPECT_EQ(fromBinary.CenterLine.TotalLength(), fromJson.CenterLine.TotalLength());
  }
}

TEST(LevelSceneBaker, DamagedBinaryScenesAreRefused) {
  const Baked b = BuildOne(BaseSource());
  ASSERT_TRUE(b.ok);
  const std::vector<uint8_t> good = WriteLevelSceneBinary(b.data);
  LevelSceneData out;
  std::string error;
  // The undamaged bytes have to be accepted first; otherwise the refusals below would prove
  // nothing.
  ASSERT_TRUE(ReadLevelSceneBinary(good, out, error)) << error;
  // Every cut is refused: the form has no optional tail.
  for (size_t n : {size_t{0}, size_t{3}, size_t{8}, good.size() / 3, good.size() / 2, good.size() - 1}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(ReadLevelSceneBinary(std::span(good).first(n), out, error));
    EXPECT_FALSE(error.empty());
  }
  // One extra byte is refused too, so the reader has to end exactly where the data does.
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_FALSE(ReadLevelSceneBinary(longer, out, error));
  EXPECT_EQ(error, "unexpected bytes after the scene");
  // A huge grid or list length is refused before anything that size is allocated.
  auto patched = [&good](size_t at, uint32_t v) {
    // Works on a copy, so patches do not add up. memcpy writes the four bytes at any offset
    // without an alignment requirement.
    std::vector<uint8_t> bytes = good;
    std::memcpy(bytes.data() + at, &v, sizeof v);
    return bytes;
  };
  // Byte offset of the column count: twelve bytes, the name, then twelve more. For "Mini" that is
  // 12 + 4 + 12 = 28. A change to the header layout has to be followed here, or the patches hit
  // another field.
  const size_t columnsAt = 4 + 4 + 4 + b.data.SceneName.size() + 12;
  EXPECT_FALSE(ReadLevelSceneBinary(patched(columnsAt, 5000), out, error));
  EXPECT_EQ(error, "grid size out of range");
  // 4000 columns pass the range check that stops 5000, but with 20 rows they call for 80000 nodes,
  // far more than the data holds, so the reader reports a short file.
  EXPECT_FALSE(ReadLevelSceneBinary(patched(columnsAt, 4000), out, error));
  EXPECT_EQ(error, "truncated");
  EXPECT_FALSE(ReadLevelSceneBinary(patched(4, 2), out, error));
  EXPECT_EQ(error, "unsupported version 2");
  // Flipped bytes are refused or read, never a crash.
  std::mt19937 rng(7);
  for (int i = 0; i < 200; ++i) {
    std::vector<uint8_t> bytes = good;
    // The cast keeps the low eight bits, so any byte value can turn up, including the one already
    // there.
    for (int k = 0; k < 3; ++k) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
    LevelSceneData damaged;
    if (ReadLevelSceneBinary(bytes, damaged, error)) {
      EXPECT_EQ(damaged.Grid.NodeCount(), damaged.Grid.columns * damaged.Grid.rows);
    }
  }
}
