#pragma once
// The goal marker: while creatures close to the end of their path are out of the
// camera's sight, an arrow-like tab at the left or right screen edge (the shorter way
// round the trunk) shows how many; a tap on it turns the camera toward them. It only
// mirrors CameraGoalWatch.
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace ug {

class CameraGoalWatch;

class HUD_GoalMarkerView : public engine::Component {
 public:
  static constexpr const char* ClassName = "HUD_GoalMarkerView";
  static HUD_GoalMarkerView* Build(engine::GameObject& parent, CameraGoalWatch* watch);

  void LateUpdate() override;
  void Sync();

  engine::GameObject* canvas = nullptr;
  engine::GameObject* left = nullptr;
  engine::GameObject* right = nullptr;
  engine::Label* leftLabel = nullptr;
  engine::Label* rightLabel = nullptr;

 private:
  CameraGoalWatch* watch_ = nullptr;
};

}  // namespace ug
