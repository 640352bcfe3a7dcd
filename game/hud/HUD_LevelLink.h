#pragma once
// A screen's way to its level, for screens that ask every frame: the runner and HUD
// above it in the scene are looked for once and again only after a component was
// added or removed or an object got a new parent anywhere (a walk up the scene costs
// a type check per component on the way). The answers are those of HUD_Links'
// RunnerOf and HudOf.
#include <cstdint>

namespace engine {
class Component;
}

namespace ug {

class LEManager;
class LEManagerHUD;

class HUD_LevelLink {
 public:
  LEManager* Runner(const engine::Component& screen);
  LEManagerHUD* Hud(const engine::Component& screen);

 private:
  void Refresh(const engine::Component& screen);

  uint64_t components_ = 0, hierarchy_ = 0;  // the scene's change counts when found
  LEManager* runnerAbove_ = nullptr;
  LEManagerHUD* hudAbove_ = nullptr;
};

}  // namespace ug
