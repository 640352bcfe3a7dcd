#pragma once
// What a level scene is made of once built (LELevelScene, game/core): the parts the
// session's companions add their objects to. The HUD is here as the runner sees it
// (LEHUDHooks); assembly code in game/core that needs its screens asks
// LEManagerHUD::Of(runner).
namespace engine {
class GameObject;
}

namespace ug {

class LEHUDHooks;
class LEManager;
class LESpecificData;

struct LELevelSceneParts {
  engine::GameObject* root = nullptr;  // carries the LEManager
  LEManager* runner = nullptr;
  LEHUDHooks* hud = nullptr;                 // the runner's HUD (LEManager::HUD())
  engine::GameObject* hudObject = nullptr;   // the object the HUD and its screens are on
  LESpecificData* data = nullptr;
  engine::GameObject* systemParent = nullptr;
};

}  // namespace ug
