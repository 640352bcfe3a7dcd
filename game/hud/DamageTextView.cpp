/*
 * Shows the pool's floating numbers as labels on a canvas of its own. LateUpdate runs Sync on
 * drawn frames; the first Sync that finds texts in the pool calls Build, and each later one copies
 * position, text, colour and size from the texts to their labels. The labels hold plain pointers
 * to the pool's texts, which must outlive them.
 */
#include "game/hud/DamageTextView.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/creatures/DamageTextSS.h"
#include "game/creatures/LEManagerPool.h"

namespace ug {

void DamageTextView::Bind(LEManagerPool* pool) {
  pool_ = pool;
}

// Runs once, because a non-null canvas marks the work as done, so the pool must hold all its texts
// by then.
void DamageTextView::Build() {
  canvas = engine::GameObject::Create("DamageTextCanvas", &gameObject().transform());
  canvas->AddComponent<engine::RectTransform>()->Stretch();
  auto* c = canvas->AddComponent<engine::Canvas>();
  c->scaleWithScreenSize = false;  // one unit per pixel, as the camera projects
  c->sortingOrder = 4;
  auto add = [&](DamageTextSS* text) {
    engine::GameObject* go = engine::GameObject::Create("Number", &canvas->transform());
    go->AddComponent<engine::RectTransform>();
    auto* label = go->AddComponent<engine::Label>();
    label->fontSize = FontSize;
    label->alignH = engine::TextAlignH::Center;
    label->alignV = engine::TextAlignV::Middle;
    go->SetActive(false);
    labels.emplace_back(text, label);
  };
  // Both lists are read, since some texts may already be in use when the labels are made.
  for (DamageTextSS* t : pool_->GetInactiveDamageTexts()) add(t);
  for (DamageTextSS* t : pool_->GetActiveDamageTexts()) add(t);
}

void DamageTextView::LateUpdate() {
  // Only a drawn screen shows it: headless, the labels are left as they are.
  if (engine::RenderDevice::Current()) {
    Sync();
  }
}

void DamageTextView::Sync() {
  if (!pool_) {
    return;
  }
  if (!canvas) {
    if (pool_->GetInactiveDamageTexts().empty() && pool_->GetActiveDamageTexts().empty()) {
      return;  // not preloaded yet
    }
    Build();
  }
  for (auto& [text, label] : labels) {
    bool on = text->gameObject().activeInHierarchy();
    // The depth of -1 keeps the label hidden when no camera is found.
    engine::Vector3 screen(0, 0, -1);
    if (on) {
      engine::GameObject* camObject = text->GetCamera();
      engine::SceneCamera* cam = camObject ? camObject->GetComponent<engine::SceneCamera>() : nullptr;
      if (!cam) {
        cam = engine::SceneCamera::main();
      }
      if (cam) {
        screen = cam->WorldToScreenPoint(text->GetPosition());
      }
      on = screen.z > 0;
    }
    if (label->gameObject().activeSelf() != on) {
      label->gameObject().SetActive(on);
    }
    if (!on) {
      continue;
    }
    label->text = text->GetText();
    label->color = text->GetColor();
    // The box follows the font size: at scale 0.5 the font is 15 and the box 60 by 22.5. The
    // text's own offset is added to the projected height.
    const float size = FontSize * text->GetScale();
    label->fontSize = size;
    label->gameObject().GetComponent<engine::RectTransform>()->Place(
        {0, 0}, {size * 4, size * 1.5f}, {screen.x, screen.y + text->GetScreenOffsetY()});
  }
}

}  // namespace ug
