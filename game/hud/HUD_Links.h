#pragma once
// How a HUD screen finds the level it belongs to: the runner and the HUD above it in
// the scene, else the runner its HUD was attached to.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"

namespace ug::HUD_Links {

inline LEManager* RunnerOf(const engine::Component& screen) {
  if (LEManager* m = screen.gameObject().GetComponentInParent<LEManager>(true)) {
    return m;
  }
  const LEManagerHUD* hud = screen.gameObject().GetComponentInParent<LEManagerHUD>(true);
  return hud ? hud->Runner() : nullptr;
}

inline LEManagerHUD* HudOf(const engine::Component& screen) {
  if (LEManagerHUD* h = screen.gameObject().GetComponentInParent<LEManagerHUD>(true)) {
    return h;
  }
  const LEManager* runner = RunnerOf(screen);
  return LEManagerHUD::Of(runner);
}

inline LEEngineHost& HostOf(const LEManager* runner) {
  return runner ? runner->Host() : LEEngineHost::Detached();
}

}  // namespace ug::HUD_Links
