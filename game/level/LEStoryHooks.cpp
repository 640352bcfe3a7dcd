#include "game/level/LEStoryHooks.h"

#include "engine/scene/GameObject.h"
#include "game/level/LEHooks.h"
#include "game/level/LEManager.h"

namespace ug {

// The HUD's top bar, else one on the runner's object tree.
LETopBarHooks* LEStoryHooks::TopBar(const LEManager& runner) {
  if (LEHUDHooks* hud = runner.HUD()) {
    if (LETopBarHooks* bar = hud->TopBar()) {
      return bar;
    }
  }
  return runner.gameObject().GetComponentInChildren<LETopBarHooks>(true);
}

LESpotHooks* LEStoryHooks::Spot(engine::GameObject* spotObject) {
  return spotObject ? spotObject->GetComponent<LESpotHooks>() : nullptr;
}

}  // namespace ug
