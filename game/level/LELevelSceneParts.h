#pragma once
// What a level scene is made of once built (LELevelScene, game/core): the parts the
// session's companions add their objects to.
namespace engine {
class GameObject;
}

namespace ug {

class HUD_Game;
class LEManager;
class LEManagerHUD;
class LESpecificData;

struct LELevelSceneParts {
  engine::GameObject* root = nullptr;  // carries the LEManager
  LEManager* runner = nullptr;
  LEManagerHUD* hud = nullptr;
  HUD_Game* game = nullptr;
  LESpecificData* data = nullptr;
  engine::GameObject* systemParent = nullptr;
};

}  // namespace ug
