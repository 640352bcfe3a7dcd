#pragma once
// The baked geometry of one level scene, as the level scene baker writes it to
// Scenes/<SceneName>.json in the package: the trunk, its navigation grid, the
// creature paths with their camera-follow paths, the trunk's centre line, the
// tower placement spots and the camera limits.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Maths.h"
#include "game/nav/CylinderGridPlacement.h"
#include "game/nav/CylinderNavGrid.h"
#include "game/splines/VNTLinearSpline.h"
#include "game/splines/VNTLinearSplineW.h"

namespace ug {

struct LevelSceneTrunk {
  float Radius = 1.0f;
  float Height = 8.0f;
  float BaseY = 0.0f;
};

struct LevelSceneCreaturePath {
  std::string Name;
  Vantor::VNTLinearSplineW Spline;
  Vantor::VNTLinearSpline CameraPath;  // camera-follow path lifted off the bark
};

struct LevelSceneSpot : CylinderGridPlacement {
  std::string Id;
  engine::Vector3 Position{0.0f};  // on the bark, lifted by normalOffset
  engine::Vector3 Normal{0.0f, 0.0f, 1.0f};
};

struct LevelSceneTowerGroup {
  std::string Name;
  std::vector<LevelSceneSpot> Spots;
};

struct LevelSceneCamera {
  bool CanRotate360 = true;
  float RotationLimitMin = 0.0f;
  float RotationLimitMax = 0.0f;
  float VerticalLimitMin = 0.1f;
  float VerticalLimitMax = 0.9f;
  float CameraDistance = 5.0f;
  float CamDistTopOffset = 0.0f;
  // The view: vertical field of view (degrees), where on the centre line it looks
  // (as the camera controller's LookAtScale and LookAtTFOffset), and the opening
  // location (angle in degrees round the trunk, height 0..1) before any event moves it.
  float FieldOfView = 50.0f;
  float LookAtScale = 1.0f;
  float LookAtTFOffset = 0.0f;
  float StartAngle = 0.0f;
  float StartHeight = 0.5f;
};

struct LevelSceneData {
  static constexpr int FormatVersion = 1;
  std::string SceneName;
  LevelSceneTrunk Trunk;
  CylinderNavGrid Grid;
  CylinderGridPlacementGroupPath PathSettings;
  std::vector<LevelSceneCreaturePath> CreaturePaths;  // indexed by path id
  Vantor::VNTLinearSpline CenterLine;                 // bottom to top
  std::vector<LevelSceneTowerGroup> TowerGroups;      // indexed by group index
  LevelSceneCamera Camera;

  // Index of the path with this name, or -1.
  int PathIndex(std::string_view name) const;
};

// JSON text of the baked scene.
std::string WriteLevelSceneData(const LevelSceneData& data);
// Reads baked JSON text; on failure returns false with a reason in `error` and leaves `out` unspecified.
bool ParseLevelSceneData(std::string_view text, LevelSceneData& out, std::string& error);
// The same data in the binary form the package build bakes beside the JSON
// (Scenes/<SceneName>.scene): little-endian fields in a fixed order, floats bit for bit,
// so a level opens without parsing text. Reading checks every length against the bytes
// left; on failure returns false with a reason in `error` and leaves `out` unspecified.
std::vector<uint8_t> WriteLevelSceneBinary(const LevelSceneData& data);
bool ReadLevelSceneBinary(std::span<const uint8_t> bytes, LevelSceneData& out, std::string& error);
// Reads Scenes/<name>.json style files (or the binary form, by the .scene extension); logs "Level scene could not be loaded: <file>: <reason>" on failure.
bool LoadLevelSceneData(const std::filesystem::path& file, LevelSceneData& out);

}  // namespace ug
