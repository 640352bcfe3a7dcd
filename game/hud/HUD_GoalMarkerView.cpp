/*
 * Builds two hidden tabs on a canvas of their own and, in each LateUpdate, shows at most one of
 * them from the count and side the CameraGoalWatch gives. Data flows from the watch to the tabs;
 * the one call back is a tap, which reaches LookAtUnseen. Build comes first, since Sync uses the
 * tabs and labels it makes.
 */
#include "game/hud/HUD_GoalMarkerView.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/avatar/CameraGoalWatch.h"
#include "game/hud/HUD_ViewParts.h"

namespace ug {

namespace {

const engine::Color MarkerColour(0.78f, 0.16f, 0.12f, 0.92f);
constexpr float MarkerW = 64, MarkerH = 92, MarkerY = 0.62f;  // height as a fraction of the screen

engine::GameObject* Marker(engine::GameObject* parent, const char* name, float side, CameraGoalWatch* watch,
                           engine::Label*& label) {
  // Anchor and pivot share the same x, 1 at the right and 0 at the left, so the tab lies flush
  // against its edge.
  engine::GameObject* go =
      HUD_ViewParts::Placed(name, parent, {side > 0 ? 1.0f : 0.0f, MarkerY}, {MarkerW, MarkerH}, {0, 0},
                            {side > 0 ? 1.0f : 0.0f, 0.5f});
  HUD_ViewParts::Fill(go, MarkerColour, true);
  // The handler holds the bare pointer and tests it only for null, so the watch must outlive the
  // tab.
  go->AddComponent<engine::Button>()->onClick += [watch] {
    if (watch) {
      watch->LookAtUnseen();
    }
  };
  label = HUD_ViewParts::Text(go, "Text", 30, engine::TextAlignH::Center);
  label->color = HUD_ViewParts::TextColour;
  go->SetActive(false);
  return go;
}

}  // namespace

HUD_GoalMarkerView* HUD_GoalMarkerView::Build(engine::GameObject& parent, CameraGoalWatch* watch) {
  engine::GameObject* root = HUD_ViewParts::Rect("HUD_GoalMarkerView", &parent);
  root->GetComponent<engine::RectTransform>()->Stretch();
  root->AddComponent<engine::Canvas>()->sortingOrder = 4;
  root->AddComponent<engine::GraphicRaycaster>();
  auto* view = root->AddComponent<HUD_GoalMarkerView>();
  view->canvas = root;
  view->watch_ = watch;
  view->left = Marker(root, "Left", -1, watch, view->leftLabel);
  view->right = Marker(root, "Right", 1, watch, view->rightLabel);
  return view;
}

void HUD_GoalMarkerView::LateUpdate() {
  Sync();
}

void HUD_GoalMarkerView::Sync() {
  const int n = watch_ ? watch_->UnseenCount() : 0;
  // Side is asked only when n is above 0, which also keeps a null watch from being used; 0 hides
  // both tabs.
  const int side = n > 0 ? watch_->Side() : 0;
  HUD_ViewParts::Show(left, side < 0);
  HUD_ViewParts::Show(right, side > 0);
  const std::string text = side < 0 ? "< " + std::to_string(n) : std::to_string(n) + " >";
  HUD_ViewParts::SetText(side < 0 ? leftLabel : rightLabel, text);
}

}  // namespace ug
