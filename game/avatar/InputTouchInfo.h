#pragma once
// One tracked finger of the input dispatcher: where it went down, where it was last
// frame and where it is now, what it hit when it went down, and its mode (ready to
// tap, dragging, drag complete).
#include <cstdint>

#include "engine/core/Maths.h"
#include "engine/input/Input.h"

namespace engine {
class GameObject;
}

namespace ug {

enum class InputTouchMode : int32_t {
  None = 0,
  Ready = 1,
  Dragged = 2,
  DragComplete = 3,
  MoveAvatar = 4,
  TowerMenu = 5
};
enum class EntityType : int32_t { Nothing = 0, UI = 1, Trunk = 2, TowerPlacement = 3, Player = 4, Enemy = 5 };

const char* InputTouchModeName(InputTouchMode mode);
const char* EntityTypeName(EntityType type);
const char* TouchPhaseName(engine::TouchPhase phase);

class InputTouchInfo {
 public:
  explicit InputTouchInfo(int id = 0, double now = 0.0);

  // Back to a lifted finger, keeping what the previous touch needs for double taps.
  void Reset(double now);
  // Takes this frame's phase and position.
  void RecordPhase(engine::TouchPhase phase, const engine::Vector2& position, double now);
  // |now - down| below the threshold on both axes.
  bool IsSingleTapPositionWithinThreshold(float posThreshold) const;
  bool HasBeenDoubleTapped(float timeThreshold, float posThreshold) const;
  void SetMode(InputTouchMode mode);
  // The drag restarts from where the finger is.
  void ResetToCurrentPosition();

  int fingerId = 0;
  bool isActive = false;
  InputTouchMode prevTouchMode = InputTouchMode::None;
  InputTouchMode thisTouchMode = InputTouchMode::None;
  engine::TouchPhase thisPhase = engine::TouchPhase::Ended;
  bool updatedThisFrame = false;
  engine::Vector2 screenPosI{0.0f};  // where it went down
  engine::Vector2 screenPosL{0.0f};  // last frame
  engine::Vector2 screenPosC{0.0f};  // now
  engine::Vector2 prevScreenPosI{0.0f};
  engine::Vector3 worldPosI{0.0f};
  engine::Vector3 worldPosL{0.0f};
  double prevBeginTime = 0.0;
  double thisBeginTime = 0.0;
  EntityType hitEntityType = EntityType::Nothing;
  engine::GameObject* hitEntityGO = nullptr;
  bool hasBeenDragged = false;
  bool hasBeenProcessed = false;
  bool hasBeenPrevProcessed = false;
  bool isMouse = false;
};

}  // namespace ug
