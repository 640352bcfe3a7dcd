#pragma once
// What the level's control and story events ask of objects built in other folders
// that have no such operation of their own: the cylinder camera's limits and the game
// bar's top bar. The owner implements the interface on its component; the events find
// it with a dynamic lookup and carry on without it (the event still runs its course,
// the missing part is simply not told).
#include <cstdint>

#include "engine/core/Maths.h"

namespace engine {
class GameObject;
}

namespace ug {

class LESpotHooks;
class LEManager;

// The limits of the orbiting camera that a level event changes over time.
struct LECameraLimits {
  bool CanRotate360 = true;
  float CameraDistance = 5;
  float RotationLimitMin = 0, RotationLimitMax = 0;
  float VerticalLimitMin = 0.1f, VerticalLimitMax = 0.9f;
  engine::Vector2 OverscrollThreshold{100, 0.05f};  // degrees, height
};

// The level's orbiting camera (CylinderCameraController implements it).
class LECylinderCameraHooks {
 public:
  virtual ~LECylinderCameraHooks() = default;
  virtual LECameraLimits GetCameraLimits() const = 0;
  virtual void SetCameraLimits(const LECameraLimits& limits) = 0;
  // A drag of `offset` pixels in progress; a zero offset re-applies the limits.
  virtual void MoveDelta(const engine::Vector2& offset) = 0;
};

// The game bar's top bar (HUD_Game or the HUD implements it, on the HUD object or below).
class LETopBarHooks {
 public:
  virtual ~LETopBarHooks() = default;
  virtual void SetTopBarVisible(bool visible) = 0;
};

// Lookups of the interfaces above from the runner, or null.
struct LEStoryHooks {
  static LECylinderCameraHooks* Camera(const LEManager& runner);
  static LETopBarHooks* TopBar(const LEManager& runner);
  // The placement spot component on a spot object, or null.
  static LESpotHooks* Spot(engine::GameObject* spotObject);
};

}  // namespace ug
