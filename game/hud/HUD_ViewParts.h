#pragma once
// Small building blocks the HUD's screen views share: a rect object, a stretched
// single-line label, and setters that touch the UI only when something changes (a
// view refreshes every frame and must not rebuild text or re-activate objects).
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/ui/Label.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace ug {
class LEManagerHUD;
}

namespace ug::HUD_ViewParts {

// A child of `parent` with a rect transform.
engine::GameObject* Rect(const char* name, engine::GameObject* parent);
// A label filling `parent`, vertically centred, not wrapped, not a pointer target.
engine::Label* Text(engine::GameObject* parent, const char* name, float size, engine::TextAlignH align);
void SetText(engine::Label* label, const std::string& text);
void Show(engine::GameObject* go, bool shown);

// The colours the level's panels share.
inline const engine::Color PanelColour(0.07f, 0.14f, 0.10f, 0.94f);
inline const engine::Color ButtonColour(0.28f, 0.62f, 0.30f, 0.97f);
inline const engine::Color QuietColour(0.22f, 0.30f, 0.26f, 0.97f);
inline const engine::Color TextColour(0.96f, 0.94f, 0.86f, 1.0f);

// A child rect placed in `parent` (anchor, size, position, pivot as RectTransform::Place).
engine::GameObject* Placed(const char* name, engine::GameObject* parent, engine::Vector2 anchor,
                           engine::Vector2 size, engine::Vector2 at, engine::Vector2 pivot = {0.5f, 0.5f});
// A plain image over the object; only a pointer target when `raycast`.
engine::Image* Fill(engine::GameObject* go, engine::Color colour, bool raycast = false);
// A label in a holder hanging from the parent's top centre, `at` below it.
engine::Label* TopText(engine::GameObject* parent, const char* name, engine::Vector2 size, engine::Vector2 at,
                       float fontSize, engine::Color colour,
                       engine::TextAlignH align = engine::TextAlignH::Center);

// A button of a screen by its HUD_Buttons name, with its label.
struct NamedButton {
  std::string name;
  engine::GameObject* object = nullptr;
  engine::Label* label = nullptr;
};
// Makes one, anchored at the parent's bottom centre and inactive; a press is
// HUD_Buttons::Tap of its name on `*hud` (read at the time of the press).
NamedButton MakeButton(engine::GameObject* parent, const char* name, engine::Vector2 size, engine::Vector2 at,
                       engine::Color colour, engine::Color textColour, float fontSize, LEManagerHUD* const* hud);
NamedButton* FindButton(std::vector<NamedButton>& buttons, const std::string& name);
// Each button shown exactly while the HUD says it can be pressed.
void ShowButtons(std::vector<NamedButton>& buttons, const LEManagerHUD* hud);

}  // namespace ug::HUD_ViewParts
