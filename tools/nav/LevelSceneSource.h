#pragma once
// The designer's level scene source (content/scenes/<SceneName>.json), read
// with every problem reported by file and item.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "game/nav/CylinderGridPlacement.h"
#include "game/nav/LevelSceneData.h"

namespace ug::tools {

// A place on the trunk: a grid id (column, row) plus a fraction toward the next column and row.
struct SourceGridPoint {
  engine::Vector2 GridId{0.0f};
  engine::Vector2 SubGrid{0.0f};
};

struct SourceBlockedCells {
  int NodeType = NodeType_NBLOCK;
  std::vector<engine::Vector2> Cells;
  // Optional rectangle of cells, inclusive; a From column above the To column runs across the seam.
  bool HasRect = false;
  engine::Vector2 From{0.0f};
  engine::Vector2 To{0.0f};
};

struct SourceCreaturePath {
  std::string Name;
  float Width = 0.3f;          // distance between the left and right edges
  float NormalOffset = 0.02f;  // lift off the bark
  std::vector<SourceGridPoint> ControlPoints;
};

struct SourceSpot {
  std::string Id;
  SourceGridPoint Place;
  float normalOffset = 0.0f;
};

struct SourceTowerGroup {
  std::string Name;
  std::vector<SourceSpot> Spots;
};

struct LevelSceneSource {
  std::string label;  // file name used in messages
  std::string SceneName;
  LevelSceneTrunk Trunk;
  int columns = 24;
  int rows = 32;
  std::vector<SourceBlockedCells> Blocked;
  CylinderGridPlacementGroupPath PathSettings;
  std::vector<SourceCreaturePath> CreaturePaths;
  std::vector<SourceGridPoint> CenterLine;  // empty: bottom row to top row
  CylinderGridCentrePathGenerator CenterSettings;
  std::vector<SourceTowerGroup> TowerGroups;
  LevelSceneCamera Camera;
};

// Reads one source file. Returns false (with problems appended) when it cannot be used.
bool ReadLevelSceneSource(const std::filesystem::path& file, const std::string& label, LevelSceneSource& out,
                          std::vector<std::string>& problems);

// Bakes a source into scene data; geometry problems (a path off the trunk, a spot on an
// unwalkable node) are appended. Returns false when any problem was found.
bool BakeLevelScene(const LevelSceneSource& source, LevelSceneData& out, std::vector<std::string>& problems);

}  // namespace ug::tools
