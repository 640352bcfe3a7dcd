#pragma once
// Building blocks of the menu's screens: rect objects, panels, labels and buttons in the
// menu's colours, text that follows the interface language, and change-only setters
// (panes refresh often and must not rebuild text or re-activate objects needlessly).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"

namespace engine {
class GameObject;
class Graphic;
class Image;
class Button;
class RectTransform;
}  // namespace engine

namespace ug {

class PDManager;
struct PDPack;

namespace VUI {
class VRectTransform;
}

namespace MenuUI {

// The menu's palette.
extern const engine::Color Backdrop;     // behind every pane
extern const engine::Color PanelColour;  // popups and cards
extern const engine::Color CardColour;
extern const engine::Color BarColour;
extern const engine::Color ButtonColour;
extern const engine::Color AccentColour;  // the main call to action
extern const engine::Color MutedColour;
extern const engine::Color TextColour;
extern const engine::Color DarkText;
extern const engine::Color GoldText;
// Shared brush colours: lit and dimmed backgrounds, stars on and off.
extern const engine::Color Color_On;
extern const engine::Color Color_Off;
extern const engine::Color StarOn;
extern const engine::Color StarOff;

// A child of `parent` with a rect transform.
engine::GameObject* Rect(const char* name, engine::GameObject* parent);
engine::RectTransform* RectOf(engine::GameObject* go);
// A rect with an image of `colour`.
engine::GameObject* Panel(const char* name, engine::GameObject* parent, engine::Color colour);
// A label filling `parent` with the given margins.
engine::Label* Text(engine::GameObject* parent, const char* name, float size,
                    engine::TextAlignH align = engine::TextAlignH::Center,
                    engine::TextAlignV alignV = engine::TextAlignV::Middle);
// A button: an image of `colour` with a centred label; `press` runs on click.
engine::Button* Button(const char* name, engine::GameObject* parent, engine::Color colour, float textSize,
                       std::function<void()> press, engine::Label** label = nullptr);
// A full-screen canvas with input, drawn in `order`.
engine::GameObject* Canvas(const char* name, engine::GameObject* parent, int order);
// The label of a button made by Button().
engine::Label* LabelOf(engine::Button* button);

// A star glyph; SetStar lights it (StarOn) or dims it (StarOff) in the star colour.
engine::Label* Star(engine::GameObject* parent, const char* name, float size);
void SetStar(engine::Graphic* star, bool on);

void SetText(engine::Label* label, const std::string& text);
void Show(engine::GameObject* go, bool shown);
void SetInteractable(engine::Button* button, bool on);

// Shows and hides `go` with a short zoom: in from `inScale`, out to `outScale`, keeping
// its layout; the object deactivates itself after hiding when `disableOnHide`.
VUI::VRectTransform* AddZoom(engine::GameObject* go, float inScale, float outScale, float seconds,
                             bool disableOnHide);

// The running game's player data and its manager; null before the game has started.
PDManager* PlayerManager();
PDPack* PlayerData();

// The localised text of `key` (program keys "~..."), "nil-" + key when missing.
std::string Tr(const std::string& key);
// The localised text of `key` formatted with the given arguments ("{0}", "{1:N0}").
template <class... Args>
std::string TrF(const std::string& key, const Args&... args);

}  // namespace MenuUI

// Keeps a label on the translation of its key, formatted with fixed arguments, through
// every language change.
class MMLocalisedText : public engine::Component {
 public:
  static constexpr const char* ClassName = "MMLocalisedText";
  // Binds `label` to `key`; `format` (optional) turns the translation into the text.
  static MMLocalisedText* Bind(engine::Label* label, std::string key,
                               std::function<std::string(const std::string&)> format = {});
  void SetKey(std::string key);
  void Apply();
  // Leaves the language notices; also for labels that were never shown, which get no
  // destroy call.
  ~MMLocalisedText() override;

  std::string key;
  std::function<std::string(const std::string&)> format;
  engine::Label* label = nullptr;

 private:
  int32_t token_ = 0;
};

}  // namespace ug

#include "engine/core/Format.h"

namespace ug::MenuUI {
template <class... Args>
std::string TrF(const std::string& key, const Args&... args) {
  return engine::StringFormat(Tr(key), args...);
}
}  // namespace ug::MenuUI
