#include "game/hud/HUD_ViewParts.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace ug::HUD_ViewParts {

engine::GameObject* Rect(const char* name, engine::GameObject* parent) {
  engine::GameObject* go = engine::GameObject::Create(name, &parent->transform());
  go->AddComponent<engine::RectTransform>();
  return go;
}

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

}  // namespace ug::HUD_ViewParts
