#pragma once
// What the level's story events ask of objects built in other folders that have no
// such operation of their own yet: the game bar's top bar. The owner implements the
// interface on its component; the events find it with a dynamic lookup and carry on
// without it (the event still runs its course, the missing part is simply not told).
#include <cstdint>

namespace engine {
class GameObject;
}

namespace ug {

class LESpotHooks;
class LEManager;

// The game bar's top bar (HUD_Game implements it; the HUD hands it out, LEHUDHooks::TopBar).
class LETopBarHooks {
 public:
  virtual ~LETopBarHooks() = default;
  virtual void SetTopBarVisible(bool visible) = 0;
};

// Lookups of the interfaces above from the runner, or null.
struct LEStoryHooks {
  static LETopBarHooks* TopBar(const LEManager& runner);
  // The placement spot component on a spot object, or null.
  static LESpotHooks* Spot(engine::GameObject* spotObject);
};

}  // namespace ug
