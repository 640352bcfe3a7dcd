#pragma once
// Small building blocks the HUD's screen views share: a rect object, a stretched
// single-line label, and setters that touch the UI only when something changes (a
// view refreshes every frame and must not rebuild text or re-activate objects).
#include <string>

#include "engine/ui/Label.h"

namespace engine {
class GameObject;
}

namespace ug::HUD_ViewParts {

// A child of `parent` with a rect transform.
engine::GameObject* Rect(const char* name, engine::GameObject* parent);
// A label filling `parent`, vertically centred, not wrapped, not a pointer target.
engine::Label* Text(engine::GameObject* parent, const char* name, float size, engine::TextAlignH align);
void SetText(engine::Label* label, const std::string& text);
void Show(engine::GameObject* go, bool shown);

}  // namespace ug::HUD_ViewParts
