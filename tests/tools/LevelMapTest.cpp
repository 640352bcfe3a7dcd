#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/GDLEItem.h"
#include "tests/support/TempDir.h"
#include "tools/map/LevelMap.h"
#include "tools/nav/LevelSceneSource.h"

using namespace ug;

namespace {

// 10 x 20 grid, one unwalkable cell at (5, 5), two paths, two groups.
LevelSceneData MiniScene() {
  ugtest::TempDir dir;
  ugtest::WriteText(dir.Path() / "Mini.json", R"({
    "SceneName": "Mini",
    "Trunk": {"Radius": 1.0, "Height": 10.0},
    "Grid": {"columns": 10, "rows": 20, "Blocked": [{"Type": "UNWALKABLE", "Cells": [[5, 5]]}]},
    "CreaturePaths": [
      {"Name": "A", "ControlPoints": [{"GridId": [0, 0]}, {"GridId": [1, 18]}]},
      {"Name": "B", "ControlPoints": [{"GridId": [8, 0]}, {"GridId": [8, 18]}]}],
    "TowerGroups": [
      {"Name": "G0", "Spots": [{"Id": "S1", "GridId": [3, 12]}]},
      {"Name": "G1", "Spots": [{"Id": "S2", "GridId": [6, 15]}]}]
  })");
  std::vector<std::string> problems;
  tools::LevelSceneSource source;
  LevelSceneData scene;
  EXPECT_TRUE(tools::ReadLevelSceneSource(dir.Path() / "Mini.json", "Mini.json", source, problems));
  EXPECT_TRUE(tools::BakeLevelScene(source, scene, problems));
  EXPECT_TRUE(problems.empty()) << problems.front();
  return scene;
}

GDLEItem Record(GDLEType type) {
  GDLEItem e;
  e.GType = type;
  return e;
}

std::array<uint8_t, 3> PixelAt(const tools::LevelMapImage& img, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * img.width + x) * 4;
  return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
}

}  // namespace

// The script decides the path colours (reveal order), which waves use which path and
// which groups are shown; the last camera event sets the limits.
TEST(LevelMap, ReadsWhatTheScriptDoesWithTheScene) {
  const LevelSceneData scene = MiniScene();
  GDLEPack script;
  GDLEItem reveal = Record(GDLEType::LEVEL_CreaturePath);
  reveal.SetI(LEVEL_CreaturePath::I_PathId, 1);
  script.eventList.push_back(reveal);
  reveal.SetI(LEVEL_CreaturePath::I_PathId, 0);
  script.eventList.push_back(reveal);
  GDLEItem group = Record(GDLEType::LEVEL_TowerPlacement);
  group.SetB(LEVEL_TowerPlacement::B_Enable, true);
  group.SetI(LEVEL_TowerPlacement::I_TPGId, 1);
  script.eventList.push_back(group);
  GDLEItem before = Record(GDLEType::WAVE_Standard);
  before.lInt = {3000101};
  before.SetF(WAVE_Standard::F_PathId, 0);
  script.eventList.push_back(before);  // before any announcement: wave 0
  script.eventList.push_back(Record(GDLEType::WAVE_Announcer));
  GDLEItem wave = before;
  wave.lInt = {3000101, 3000101, 3000201};
  wave.SetF(WAVE_Standard::F_PathId, 1);
  script.eventList.push_back(wave);
  script.eventList.push_back(Record(GDLEType::WAVE_Announcer));
  GDLEItem random = Record(GDLEType::WAVE_Random1);
  random.lInt = {3000101, 3000201};
  random.SetF(WAVE_Random1::F_CreatureCount, 4);
  random.SetF(WAVE_Random1::F_PathId, 1);
  script.eventList.push_back(random);
  GDLEItem camera = Record(GDLEType::LEVEL_CylinderCamera);
  camera.SetB(LEVEL_CylinderCamera::B_Is360, false);
  camera.SetB(LEVEL_CylinderCamera::B_LimitVertical, true);
  camera.SetF(LEVEL_CylinderCamera::F_StartAngle, 30);
  camera.SetF(LEVEL_CylinderCamera::F_EndAngle, 90);
  camera.SetF(LEVEL_CylinderCamera::F_VerticalMin, 0.2f);
  camera.SetF(LEVEL_CylinderCamera::F_VerticalMax, 0.7f);
  script.eventList.push_back(camera);

  const tools::LevelMapScript m = tools::ReadLevelMapScript(script, scene);
  EXPECT_EQ(m.pathOrder, (std::vector<int>{1, 0}));
  EXPECT_EQ(m.wavesByPath[0], (std::vector<int>{0}));
  EXPECT_EQ(m.wavesByPath[1], (std::vector<int>{1, 2}));
  EXPECT_EQ(m.creaturesByPath[1], 7);
  EXPECT_EQ(m.groupShown, (std::vector<bool>{false, true}));
  EXPECT_FALSE(m.is360);
  EXPECT_FLOAT_EQ(m.rotationMin, 30);
  EXPECT_FLOAT_EQ(m.rotationMax, 90);
  EXPECT_FLOAT_EQ(m.verticalMin, 0.2f);
  EXPECT_FLOAT_EQ(m.verticalMax, 0.7f);
}

// Cells sit where the grid puts them: blocked cells shaded, the first revealed path in
// the first path colour from its start, and the spots on their nodes.
TEST(LevelMap, DrawsCellsPathsAndSpotsInPlace) {
  const LevelSceneData scene = MiniScene();
  tools::LevelMapScript script;
  script.pathOrder = {0};
  script.wavesByPath = {{1}, {}};
  script.creaturesByPath = {5, 0};
  script.groupShown = {true, false};
  const tools::LevelMapImage img = tools::DrawLevelMap(scene, script, "Mini");
  ASSERT_GT(img.width, 0);
  ASSERT_EQ(img.rgba.size(), static_cast<size_t>(img.width) * img.height * 4);
  // Node (c, r) is drawn at the centre of its cell: 28 px margin, 16 px cells, row 0 at the bottom.
  auto at = [&](float c, float r) { return PixelAt(img, 28 + static_cast<int>((c + 0.5f) * 16), 28 + static_cast<int>((19.5f - r) * 16)); };
  EXPECT_EQ(at(5, 5), (std::array<uint8_t, 3>{120, 40, 36}));    // unwalkable
  EXPECT_EQ(at(0, 0.3f), (std::array<uint8_t, 3>{242, 191, 51}));  // path 0 leaves its start
  EXPECT_EQ(at(3.3f, 12), (std::array<uint8_t, 3>{255, 255, 255}));  // spot of group 0, filled: shown
}
