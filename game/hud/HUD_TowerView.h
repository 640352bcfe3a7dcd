#pragma once
// Draws the tower menu from the state HUD_Tower keeps: a small panel at the menu's
// screen position with a title and one button per shown entry (the tower's or
// action's short name, and its cost beside the mana icon), greyed while the entry
// cannot be used and lit while it waits for its confirming tap. Pressing a button is
// the same HUD_Tower tap the entry takes (OnClick_Build, OnClick_Upgrade, ...), so
// the first press selects and the second confirms. Nothing else here changes the
// game's state.
#include <array>

#include "engine/scene/Component.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class Label;
class RectTransform;
}  // namespace engine

namespace ug {

class HUD_Tower;
class LEManagerHUD;

class HUD_TowerView : public engine::Component {
 public:
  static constexpr const char* ClassName = "HUD_TowerView";
  static constexpr int EntryCount = 9;  // HUD_Tower::Buttons() order

  // Builds the menu's canvas under `parent`; the tower menu is the HUD's (found
  // when first needed, since the HUD makes it when it wakes).
  static HUD_TowerView* Build(engine::GameObject& parent, LEManagerHUD* hud);

  void LateUpdate() override;
  // Brings the drawn menu in line with HUD_Tower.
  void Sync();
  HUD_Tower* Menu();

  // One drawn entry, pooled: made at Build, shown and placed by Sync.
  struct Entry {
    engine::GameObject* object = nullptr;
    engine::Image* background = nullptr;
    engine::Label* name = nullptr;
    engine::GameObject* costRow = nullptr;
    engine::Label* cost = nullptr;
  };

  // ---- the drawn tree ----
  engine::GameObject* canvas = nullptr;
  engine::RectTransform* panel = nullptr;
  engine::Label* title = nullptr;
  std::array<Entry, EntryCount> entries{};

 private:
  void Press(int index);
  LEManagerHUD* hud_ = nullptr;
  HUD_Tower* menu_ = nullptr;
  engine::Canvas* canvasComponent_ = nullptr;
};

}  // namespace ug
