#pragma once
// The level scene's description of its level: cameras, the navigation grid, the
// tower placement groups with their spots, the creature path splines, the cutscene
// controller, the path colours and the script used for a level started without a
// catalogue entry. The level scene builder fills it from the baked scene data.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/scene/Component.h"
#include "game/nav/LevelSceneData.h"

namespace engine {
class GameObject;
}

namespace ug {

class LECameraShakeHooks;

class LESpecificData : public engine::Component {
 public:
  static constexpr const char* ClassName = "LESpecificData";

  // Placement groups, creature paths and the internal cutscene start inactive; the
  // sharpening effect goes off at low quality.
  void InitAfterStart(int batteryNQualityIndex);

  // The number of spots of placement group `groupId`, 0 when it does not exist.
  int SpotCount(int groupId) const;
  // The spline of path `pathId`, or null.
  const Vantor::VNTLinearSplineW* GetPath(int pathId) const;

  engine::GameObject* TheMainCamera = nullptr;
  LECameraShakeHooks* TheCameraShaker = nullptr;
  CylinderNavGrid* TheCylinderGrid = nullptr;
  engine::GameObject* TheCylinderCamera = nullptr;
  engine::GameObject* TheTPMarker = nullptr;
  std::vector<engine::GameObject*> TheTowerGroup;         // each child is a placement spot
  std::vector<engine::GameObject*> TheCreaturePathGroup;  // one object per path, by path id
  engine::GameObject* TheTimelineGroup = nullptr;
  engine::GameObject* TheCreaturePathWalker = nullptr;
  engine::GameObject* TheCutscene = nullptr;
  bool OverridePathColor = false;
  std::vector<engine::Color> CreaturePathColorList;
  std::string instantLEFiilename;
  bool sharpeningEnabled = true;

  // The baked scene this data was built from (shared by the scene's copies).
  std::shared_ptr<LevelSceneData> sceneData;
};

}  // namespace ug
