#pragma once
// What the level's control and story events ask of objects built in other folders:
// the cylinder camera's limits, the avatar's arrival notice, the tower menu's offers,
// the game bar's top bar and the pool's floating mana text. Each owner implements the
// interface on its component; the events find it with a dynamic lookup and carry on
// without it (the event still runs its course, the missing part is simply not told).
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

// Told when the avatar arrives at the spot she was last sent to.
class LEArriveListener {
 public:
  virtual ~LEArriveListener() = default;
  virtual void OnAvatarArrived(LESpotHooks* tp) = 0;
};

// The avatar's arrival notice (PlayerAvatarController implements it next to
// LEAvatarService). Without it the move-here event watches the avatar itself.
class LEAvatarArrivalHooks {
 public:
  virtual ~LEAvatarArrivalHooks() = default;
  virtual void AddArriveListener(LEArriveListener* listener) = 0;
  virtual void RemoveArriveListener(LEArriveListener* listener) = 0;
};

// The tower menu's offers that unlock events change during a level (HUD_Tower or
// LEManagerHUD implements it, on the runner's HUD object or below it).
class LETowerMenuHooks {
 public:
  virtual ~LETowerMenuHooks() = default;
  virtual void MakeTowerAvailable(int32_t towerId) = 0;
  virtual void EnableManaBoostForAllTower(bool enable) = 0;
};

// The game bar's top bar (HUD_Game or the HUD implements it, on the HUD object or below).
class LETopBarHooks {
 public:
  virtual ~LETopBarHooks() = default;
  virtual void SetTopBarVisible(bool visible) = 0;
};

// The floating mana number at a world position (the level's pool implements it).
class LEManaTextHooks {
 public:
  virtual ~LEManaTextHooks() = default;
  virtual void AddManaTextSS(const engine::Vector3& pos, const engine::Vector3& normal, float mana) = 0;
};

// Lookups of the interfaces above from the runner, or null.
struct LEStoryHooks {
  static LECylinderCameraHooks* Camera(const LEManager& runner);
  static LEAvatarArrivalHooks* Arrival(const LEManager& runner);
  static LETowerMenuHooks* TowerMenu(const LEManager& runner);
  static LETopBarHooks* TopBar(const LEManager& runner);
  static LEManaTextHooks* ManaText(const LEManager& runner);
  // The placement spot component on a spot object, or null.
  static LESpotHooks* Spot(engine::GameObject* spotObject);
};

}  // namespace ug
