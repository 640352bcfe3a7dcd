/*
 * Supplies the small building blocks HUD views are made of, each layered on Rect, which makes a
 * bare object with a RectTransform. SetText and Show write only when the value differs, so views
 * can call them every frame. Named buttons are made hidden, and ShowButtons then follows the HUD's
 * answer for each name.
 */
#include "game/hud/HUD_ViewParts.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/hud/HUD_Buttons.h"
#include "game/hud/LEManagerHUD.h"

namespace ug::HUD_ViewParts {

engine::GameObject* Rect(const char* name, engine::GameObject* parent) {
  engine::GameObject* go = engine::GameObject::Create(name, &parent->transform());
  go->AddComponent<engine::RectTransform>();
  return go;
}

// The label gets its own child object stretched over the parent, so the parent's size sets the
// text area. It takes no presses, which lets a button behind it receive them.
engine::Label* Text(engine::GameObject* parent, const char* name, float size, engine::TextAlignH align) {
  engine::GameObject* go = Rect(name, parent);
  go->GetComponent<engine::RectTransform>()->Stretch();
  auto* l = go->AddComponent<engine::Label>();
  l->fontSize = size;
  l->alignH = align;
  l->alignV = engine::TextAlignV::Middle;
  l->wrap = false;
  l->raycastTarget = false;
  return l;
}

void SetText(engine::Label* label, const std::string& text) {
  if (label && label->text != text) {
    label->text = text;
  }
}

void Show(engine::GameObject* go, bool shown) {
  if (go && go->activeSelf() != shown) {
    go->SetActive(shown);
  }
}

engine::GameObject* Placed(const char* name, engine::GameObject* parent, engine::Vector2 anchor,
                           engine::Vector2 size, engine::Vector2 at, engine::Vector2 pivot) {
  engine::GameObject* go = Rect(name, parent);
  go->GetComponent<engine::RectTransform>()->Place(anchor, size, at, pivot);
  return go;
}

engine::Image* Fill(engine::GameObject* go, engine::Color colour, bool raycast) {
  auto* image = go->AddComponent<engine::Image>();
  image->color = colour;
  image->raycastTarget = raycast;
  return image;
}

engine::Label* TopText(engine::GameObject* parent, const char* name, engine::Vector2 size, engine::Vector2 at,
                       float fontSize, engine::Color colour, engine::TextAlignH align) {
  // A holder carries the size and position, because Text stretches its label over whatever parent
  // it is given.
  engine::GameObject* holder = Placed(name, parent, {0.5f, 1}, size, at, {0.5f, 1});
  engine::Label* label = Text(holder, "Text", fontSize, align);
  label->color = colour;
  return label;
}

NamedButton MakeButton(engine::GameObject* parent, const char* name, engine::Vector2 size, engine::Vector2 at,
                       engine::Color colour, engine::Color textColour, float fontSize, LEManagerHUD* const* hud) {
  engine::GameObject* go = Placed(name, parent, {0.5f, 0}, size, at, {0.5f, 0});
  Fill(go, colour, true);
  // The handler needs its own copy of the name, since the caller's pointer may not last as long as
  // the button.
  const std::string command = name;
  // The HUD is read through the outer pointer at press time, so one assigned after building is
  // picked up. The variable it points to must outlive the button.
  go->AddComponent<engine::Button>()->onClick += [hud, command] { HUD_Buttons::Tap(*hud, command); };
  engine::Label* label = Text(go, "Text", fontSize, engine::TextAlignH::Center);
  label->color = textColour;
  go->SetActive(false);
  return {command, go, label};
}

// The result points into the vector, so it goes stale if the vector reallocates. With duplicate
// names the first one wins.
NamedButton* FindButton(std::vector<NamedButton>& buttons, const std::string& name) {
  for (NamedButton& b : buttons) {
    if (b.name == name) {
      return &b;
    }
  }
  return nullptr;
}

void ShowButtons(std::vector<NamedButton>& buttons, const LEManagerHUD* hud) {
  for (NamedButton& b : buttons) {
    // Without a HUD every button is hidden.
    Show(b.object, hud && hud->ButtonShown(b.name));
  }
}

}  // namespace ug::HUD_ViewParts
