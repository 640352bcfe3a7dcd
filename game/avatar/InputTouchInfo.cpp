/*
 * Keeps one finger's record from frame to frame, with what is left of its previous touch.
 * RecordPhase shifts the positions as phases arrive, and a Began first goes through Reset, which
 * moves the old start, time and mode aside for the double tap test. Modes are set from outside,
 * because the phase alone does not tell a tap from a drag.
 */
#include "game/avatar/InputTouchInfo.h"

#include <cmath>

namespace ug {

const char* InputTouchModeName(InputTouchMode mode) {
  switch (mode) {
    case InputTouchMode::None:
      return "None";
    case InputTouchMode::Ready:
      return "Ready";
    case InputTouchMode::Dragged:
      return "Dragged";
    case InputTouchMode::DragComplete:
      return "DragComplete";
    case InputTouchMode::MoveAvatar:
      return "MoveAvatar";
    case InputTouchMode::TowerMenu:
      return "TowerMenu";
  }
  // Reached only by a value cast from outside the enum.
  return "None";
}

const char* EntityTypeName(EntityType type) {
  switch (type) {
    case EntityType::Nothing:
      return "Nothing";
    case EntityType::UI:
      return "UI";
    case EntityType::Trunk:
      return "Trunk";
    case EntityType::TowerPlacement:
      return "TowerPlacement";
    case EntityType::Player:
      return "Player";
    case EntityType::Enemy:
      return "Enemy";
  }
  return "Nothing";
}

const char* TouchPhaseName(engine::TouchPhase phase) {
  switch (phase) {
    case engine::TouchPhase::Began:
      return "Began";
    case engine::TouchPhase::Moved:
      return "Moved";
    case engine::TouchPhase::Stationary:
      return "Stationary";
    case engine::TouchPhase::Ended:
      return "Ended";
    case engine::TouchPhase::Canceled:
      return "Canceled";
  }
  return "Ended";
}

InputTouchInfo::InputTouchInfo(int id, double now) : fingerId(id) {
  thisPhase = engine::TouchPhase::Ended;
  thisTouchMode = InputTouchMode::None;
  Reset(now);
}

void InputTouchInfo::Reset(double now) {
  thisPhase = engine::TouchPhase::Ended;
  isActive = false;
  // Each previous value is saved before its current one is overwritten below; the order matters.
  prevScreenPosI = screenPosI;
  prevTouchMode = thisTouchMode;
  thisTouchMode = InputTouchMode::None;
  hasBeenPrevProcessed = hasBeenProcessed;
  hasBeenDragged = false;
  hasBeenProcessed = false;
  prevBeginTime = thisBeginTime;
  thisBeginTime = now;
  screenPosI = screenPosL = screenPosC = engine::Vector2(0.0f);
  worldPosI = worldPosL = engine::Vector3(0.0f);
  hitEntityType = EntityType::Nothing;
  hitEntityGO = nullptr;
}

void InputTouchInfo::RecordPhase(engine::TouchPhase phase, const engine::Vector2& position, double now) {
  switch (phase) {
    case engine::TouchPhase::Began:
      Reset(now);
      isActive = true;
      screenPosI = screenPosL = screenPosC = position;
      break;
    case engine::TouchPhase::Moved:
      // Shift first, then store: last 100 and now 110 with a new 125 become last 110 and now 125.
      screenPosL = screenPosC;
      screenPosC = position;
      break;
    case engine::TouchPhase::Ended:
      screenPosL = screenPosC;
      screenPosC = position;
      isActive = false;
      break;
    case engine::TouchPhase::Canceled:
      // The positions stay as they were, so the last motion of a cancelled drag can still feed the
      // camera's inertia.
      isActive = false;
      break;
    case engine::TouchPhase::Stationary:
      break;
  }
  updatedThisFrame = true;
  thisPhase = phase;
}

bool InputTouchInfo::IsSingleTapPositionWithinThreshold(float posThreshold) const {
  // A square, not a circle: with a threshold of 8, an offset of (7, 7) passes although it is about
  // 9.9 long.
  return std::fabs(screenPosC.x - screenPosI.x) < posThreshold &&
         std::fabs(screenPosC.y - screenPosI.y) < posThreshold;
}

bool InputTouchInfo::HasBeenDoubleTapped(float timeThreshold, float posThreshold) const {
  // Ask this after a Began is recorded and before the next SetMode, which overwrites the previous
  // touch's mode. Times and places are those of the two finger-downs.
  return prevTouchMode == InputTouchMode::Ready && thisBeginTime - prevBeginTime < timeThreshold &&
         std::fabs(screenPosI.x - prevScreenPosI.x) < posThreshold &&
         std::fabs(screenPosI.y - prevScreenPosI.y) < posThreshold;
}

void InputTouchInfo::SetMode(InputTouchMode mode) {
  prevTouchMode = thisTouchMode;
  thisTouchMode = mode;
}

void InputTouchInfo::ResetToCurrentPosition() {
  // The last position is reset too, so the per-frame motion starts from zero along with the drag.
  screenPosI = screenPosL = screenPosC;
}

}  // namespace ug
