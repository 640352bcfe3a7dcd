#pragma once
// Draws the level's game bar from the state HUD_Game keeps: the trunk's health, the
// spirit mana and the wave count along the top of the screen with their icons, the
// score at the right, and the next-wave and speed buttons at the bottom right while
// the next-button panel is active (a speed button names the speed in force; a hint
// over the next-wave button while the first wave waits for it) (pressing them is the runner's OnNextWaveButton,
// OnSpeedUpButton or OnSpeedNormButton), the pause button at the bar's right end and
// a pause sign while the game is paused.
// The view only mirrors; nothing here changes the game's state except through those
// buttons.
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Label;
class RectTransform;
}  // namespace engine

namespace ug {

class HUD_Game;
class LEManager;

class HUD_GameView : public engine::Component {
 public:
  static constexpr const char* ClassName = "HUD_GameView";
  // Builds the bar's canvas under `parent` and binds it to `game` and `runner`.
  static HUD_GameView* Build(engine::GameObject& parent, HUD_Game* game, LEManager* runner);

  void LateUpdate() override;
  // Brings the drawn bar in line with HUD_Game.
  void Sync();

  // ---- the drawn tree ----
  engine::GameObject* canvas = nullptr;
  engine::GameObject* bar = nullptr;
  engine::Label* trunkLabel = nullptr;
  engine::Label* manaLabel = nullptr;
  engine::Label* waveLabel = nullptr;
  engine::Label* scoreLabel = nullptr;
  engine::GameObject* nextWaveButton = nullptr;
  engine::GameObject* speedUpButton = nullptr;
  engine::GameObject* speedNormButton = nullptr;
  engine::GameObject* pauseButton = nullptr;  // pauses the game (the pause menu opens)
  engine::GameObject* nextWaveHint = nullptr;  // "tap Next wave" over the button before the first wave
  engine::GameObject* pauseSign = nullptr;     // drawn below the bar while the game is paused

 private:
  HUD_Game* game_ = nullptr;
  LEManager* runner_ = nullptr;
};

}  // namespace ug
