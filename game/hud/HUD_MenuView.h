#pragma once
// Draws the pause menu from the state HUD_Menu keeps (the main pane with the equipped
// lanterns and their combination text, the restart pane with its energy price, the
// quit pane with its energy note, each growing in and out), the full-screen fader at
// the HUD's fade, and the small tamper marker when a data file or the save was found
// altered. The menu's buttons are shown exactly while LEManagerHUD::ButtonShown says
// so; pressing one is HUD_Buttons::Tap.
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/hud/HUD_ViewParts.h"

namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine

namespace ug {

class LEManagerHUD;

class HUD_MenuView : public engine::Component {
 public:
  static constexpr const char* ClassName = "HUD_MenuView";

  static HUD_MenuView* Build(engine::GameObject& parent, LEManagerHUD* hud);

  void LateUpdate() override;
  void Sync();

  using ViewButton = HUD_ViewParts::NamedButton;
  ViewButton* Find(const std::string& name) { return HUD_ViewParts::FindButton(buttons, name); }

  // ---- the drawn tree ----
  engine::GameObject* menuCanvas = nullptr;
  engine::GameObject* backdrop = nullptr;
  engine::GameObject* mainPane = nullptr;
  std::array<engine::Image*, 5> lanterns{};
  engine::Label* lanternPower = nullptr;
  engine::GameObject* restartPane = nullptr;
  engine::Label* restartFree = nullptr;
  engine::GameObject* energyGroup = nullptr;
  engine::Label* energyAvail = nullptr;
  engine::Label* energyRequire = nullptr;
  engine::GameObject* quitPane = nullptr;
  engine::Label* quitEnergyInfo = nullptr;
  engine::GameObject* faderCanvas = nullptr;
  engine::Image* fader = nullptr;
  engine::Image* tamperMarker = nullptr;
  std::vector<ViewButton> buttons;

 private:
  LEManagerHUD* hud_ = nullptr;
};

}  // namespace ug
