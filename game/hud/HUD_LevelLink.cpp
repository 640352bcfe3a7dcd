#include "game/hud/HUD_LevelLink.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEManager.h"

namespace ug {

void HUD_LevelLink::Refresh(const engine::Component& screen) {
  // What the walk finds changes only with the components or parents on the way up; a
  // destroyed parent takes the screen with it.
  const uint64_t components = engine::GameObject::ComponentChanges();
  const uint64_t hierarchy = engine::Transform::HierarchyGeneration();
  if (components == components_ && hierarchy == hierarchy_) {
    return;
  }
  components_ = components;
  hierarchy_ = hierarchy;
  runnerAbove_ = screen.gameObject().GetComponentInParent<LEManager>(true);
  hudAbove_ = screen.gameObject().GetComponentInParent<LEManagerHUD>(true);
}

LEManager* HUD_LevelLink::Runner(const engine::Component& screen) {
  Refresh(screen);
  if (runnerAbove_) {
    return runnerAbove_;
  }
  return hudAbove_ ? hudAbove_->Runner() : nullptr;
}

LEManagerHUD* HUD_LevelLink::Hud(const engine::Component& screen) {
  Refresh(screen);
  if (hudAbove_) {
    return hudAbove_;
  }
  return LEManagerHUD::Of(Runner(screen));
}

}  // namespace ug
