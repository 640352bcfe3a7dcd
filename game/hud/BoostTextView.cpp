/*
 * Keeps one screen-space tab per boost counter and moves it to where the counter appears. On each
 * drawn frame LateUpdate runs Sync, which first lets Build pick up new towers through Track and
 * then updates every tab from its counter. The tabs list holds plain pointers, so a tracked
 * counter must stay alive as long as Sync runs.
 */
#include "game/hud/BoostTextView.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/BoostTextSS.h"
#include "game/combat/TowerBase.h"
#include "game/creatures/LEManagerPool.h"

namespace ug {

namespace {
const engine::Color TabColour(0.1f, 0.08f, 0.05f, 0.78f);
const engine::Color NumberColour(1.0f, 0.84f, 0.3f, 1.0f);
constexpr float TabWidth = 58, TabHeight = 36;
}  // namespace

void BoostTextView::Bind(LEManagerPool* pool) {
  pool_ = pool;
}

void BoostTextView::Build() {
  size_t towerCount = 0;
  for (const auto& [key, towers] : pool_->GetTowerPool()) {
    (void)key;
    towerCount += towers.size();
  }
  // Only the total over all the pool's lists is compared. With lists of 3 and 2 towers it is 5,
  // and nothing more happens until the total differs from 5.
  if (towerCount == builtFor_) {
    return;
  }
  builtFor_ = towerCount;
  // Towers the pool has taken since the last look get their tabs.
  for (const auto& [key, towers] : pool_->GetTowerPool()) {
    (void)key;
    for (TowerBase* tower : towers) {
      // Towers that already have a tab are passed again; Track ignores them, as it does a null
      // counter.
      Track(tower ? tower->BoostText : nullptr);
    }
  }
}

void BoostTextView::Track(BoostTextSS* counter) {
  if (!counter) {
    return;
  }
  for (const auto& tab : tabs) {
    if (tab.first == counter) {
      return;
    }
  }
  // The canvas is made with the first tab, so a view without counters adds no objects.
  if (!canvas) {
    canvas = engine::GameObject::Create("BoostTextCanvas", &gameObject().transform());
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    auto* c = canvas->AddComponent<engine::Canvas>();
    c->scaleWithScreenSize = false;  // one unit per pixel, as the camera projects
    c->sortingOrder = 3;
  }
  engine::GameObject* tab = engine::GameObject::Create("Boost", &canvas->transform());
  tab->AddComponent<engine::RectTransform>();
  tab->AddComponent<engine::Image>()->color = TabColour;
  engine::GameObject* number = engine::GameObject::Create("Number", &tab->transform());
  number->AddComponent<engine::RectTransform>()->Stretch();
  auto* label = number->AddComponent<engine::Label>();
  label->fontSize = FontSize;
  label->color = NumberColour;
  label->alignH = engine::TextAlignH::Center;
  label->alignV = engine::TextAlignV::Middle;
  label->wrap = false;
  // Hidden until Sync has a position for it.
  tab->SetActive(false);
  tabs.emplace_back(counter, label);
}

void BoostTextView::LateUpdate() {
  // Only a drawn screen shows it: headless, nothing is made or moved.
  if (engine::RenderDevice::Current()) {
    Sync();
  }
}

void BoostTextView::Sync() {
  if (pool_ && !pool_->GetTowerPool().empty()) {
    Build();
  }
  for (auto& [counter, label] : tabs) {
    engine::GameObject& tab = label->transform().parent()->gameObject();
    bool on = counter->gameObject().activeInHierarchy() && counter->IsShown();
    // A depth of -1 stands for "not visible", so a counter without any camera stays hidden, just
    // like one behind the camera.
    engine::Vector3 screen(0, 0, -1);
    if (on) {
      engine::GameObject* camObject = counter->GetCamera();
      engine::SceneCamera* cam = camObject ? camObject->GetComponent<engine::SceneCamera>() : nullptr;
      if (!cam) {
        cam = engine::SceneCamera::main();
      }
      if (cam) {
        screen = cam->WorldToScreenPoint(counter->transform().position());
      }
      on = screen.z > 0;
    }
    if (tab.activeSelf() != on) {
      tab.SetActive(on);
    }
    if (!on) {
      continue;
    }
    label->text = counter->Text();
    // The bounce scales text and tab together: at 1.5 the font is 39 and the tab 87 by 54.
    const float s = counter->transform().localScale().x;
    label->fontSize = FontSize * s;
    tab.GetComponent<engine::RectTransform>()->Place({0, 0}, {TabWidth * s, TabHeight * s}, {screen.x, screen.y});
  }
}

}  // namespace ug
