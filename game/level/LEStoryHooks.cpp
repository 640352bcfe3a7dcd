#include "game/level/LEStoryHooks.h"

#include "engine/scene/GameObject.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEHooks.h"
#include "game/level/LEManager.h"

namespace ug {

namespace {

// The first component implementing T on the HUD's object tree, else on the runner's.
template <class T>
T* OnHUDOrRunner(const LEManager& runner) {
  if (runner.lemHUD) {
    if (T* t = runner.lemHUD->gameObject().GetComponentInChildren<T>(true)) {
      return t;
    }
  }
  return runner.gameObject().GetComponentInChildren<T>(true);
}

}  // namespace

LETopBarHooks* LEStoryHooks::TopBar(const LEManager& runner) {
  return OnHUDOrRunner<LETopBarHooks>(runner);
}

LESpotHooks* LEStoryHooks::Spot(engine::GameObject* spotObject) {
  return spotObject ? spotObject->GetComponent<LESpotHooks>() : nullptr;
}

}  // namespace ug
