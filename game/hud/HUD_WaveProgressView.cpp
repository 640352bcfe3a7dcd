/*
 * Draws the wave progress group on its own canvas and turns drags on the panel into calls on the
 * group. The canvas, bars and icon images are built once, at the first Sync that finds an
 * initialised group. From then on each Sync copies the group's state into them: visibility first,
 * then the panel, the bars and the icons. The drag component sends heights the other way, and the
 * group's new height shows at the next Sync.
 */
#include "game/hud/HUD_WaveProgressView.h"

#include "engine/render/RenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/fx/IconSprites.h"
#include "game/hud/HUD_WaveProgressGroup2.h"

namespace ug {

namespace {

// A null parent creates the object without a parent transform.
engine::GameObject* Node(const char* name, engine::GameObject* parent) {
  engine::GameObject* go = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
  go->AddComponent<engine::RectTransform>();
  return go;
}

constexpr float BarHeight = 6;
// Used both as the panel's distance from the left edge and as the padding inside it.
constexpr float Margin = 16;
constexpr float BelowGameBar = 96;

}  // namespace

float HUD_WaveProgressDrag::CanvasY(float windowY) const {
  const engine::Canvas* c = canvas ? canvas->GetComponent<engine::Canvas>() : nullptr;
  const float scale = c ? c->scaleFactor() : 1.0f;
  // Converts window units to canvas units, so that finger travel matches the panel's height. At
  // scale factor 2 a window y of 600 becomes 300. A missing canvas counts as factor 1, and a
  // factor of 0 or less leaves the value unconverted.
  return scale > 0 ? windowY / scale : windowY;
}

void HUD_WaveProgressDrag::OnBeginDrag(engine::PointerEventData& e) {
  if (!group) {
    return;
  }
  dragging_ = true;
  // The drag counts from where the finger went down, not from where it passed the
  // drag threshold.
  group->OnBeginDrag(CanvasY(e.pressPosition.y));
  // Applies the distance already covered before the drag was recognised, so the panel does not lag
  // behind the finger.
  group->OnDrag(CanvasY(e.position.y));
}

void HUD_WaveProgressDrag::OnDrag(engine::PointerEventData& e) {
  // Moves count after an accepted begin, so one that started without a group is ignored.
  if (group && dragging_) {
    group->OnDrag(CanvasY(e.position.y));
  }
}

void HUD_WaveProgressDrag::OnEndDrag(engine::PointerEventData& e) {
  if (group && dragging_) {
    group->OnEndDrag(CanvasY(e.position.y));
  }
  dragging_ = false;
}

void HUD_WaveProgressDrag::OnDisable() {
  // A panel switched off in mid-drag may get no end event. The drag is cancelled here and the flag
  // cleared, so a later move cannot continue it.
  if (group && dragging_) {
    group->OnCancelDrag();
  }
  dragging_ = false;
  engine::UIBehaviour::OnDisable();
}

void HUD_WaveProgressView::Bind(HUD_WaveProgressGroup2* group) {
  group_ = group;
  Sync();
}

// Needs a bound, initialised group, which Sync checks beforehand: the pool's size is read here
// once to decide how many images to make.
void HUD_WaveProgressView::Build() {
  canvas = Node("WaveProgressCanvas", &gameObject());
  canvas->GetComponent<engine::RectTransform>()->Stretch();
  canvas->AddComponent<engine::Canvas>()->sortingOrder = 5;
  // The panel takes touches (its drag), so the camera does not move under it.
  canvas->AddComponent<engine::GraphicRaycaster>();
  engine::GameObject* p = Node("Panel", canvas);
  panel = p->GetComponent<engine::RectTransform>();
  p->AddComponent<engine::Image>()->color = engine::Color(0.05f, 0.08f, 0.06f, 0.45f);
  drag = p->AddComponent<HUD_WaveProgressDrag>();
  drag->group = group_;
  drag->canvas = canvas;
  for (int i = 0; i < HUD_WaveProgressGroup2::PathCount; ++i) {
    engine::GameObject* bar = Node("Brush", p);
    // Bars are stored in row order, so Sync can pair bars[i] with row i.
    bars.push_back(bar->AddComponent<engine::Image>());
  }
  // Creature markers are round dots in their state's colour, not bare squares.
  const auto dot = IconSprites::Build()->sprites[IconSprites::Dot];
  // One image per pooled icon, at the same index, means that no objects have to be created while
  // creatures spawn.
  for (size_t i = 0; i < group_->GetIcons().size(); ++i) {
    engine::GameObject* icon = Node("Icon", p);
    auto* image = icon->AddComponent<engine::Image>();
    image->sprite = dot;
    // Lets touches on a marker reach the panel behind it, which handles the drag.
    image->raycastTarget = false;
    icons.push_back(image);
    icon->SetActive(false);
  }
}

void HUD_WaveProgressView::LateUpdate() {
  // Only a drawn screen shows it: headless, the labels are left as they are.
  if (engine::RenderDevice::Current()) {
    Sync();
  }
}

void HUD_WaveProgressView::Sync() {
  if (!group_ || !group_->IsInitialised()) {
    return;
  }
  if (!canvas) {
    Build();
  }
  // Registering an announcer decides whether the panel is shown, and the group has no mode until
  // the first one registers.
  const bool shown = group_->IsPanelShown() && group_->GetDisplayState() != WaveProgressDisplayType::None;
  if (canvas->activeSelf() != shown) {
    canvas->SetActive(shown);
  }
  if (!shown) {
    return;
  }

  const float h = group_->GetHeight();
  // Anchor and pivot are both the top left corner, so a taller panel grows downward and its top
  // edge stays in place.
  panel->Place({0, 1}, {PanelWidth, h}, {Margin, -BelowGameBar}, {0, 1});
  const float s = group_->GetPanelScale();
  panel->transform().SetLocalScale(engine::Vector3(s, s, 1));

  // Rows run from the top (y = 1) down; positions are fractions of the panel.
  const float usable = h - 2 * Margin;
  // Row heights count up from the panel's bottom, inside the margins. At height 140 the usable
  // part is 108, so a row at 1 lies at 124 and one at 0.2 at 37.6.
  for (int i = 0; i < HUD_WaveProgressGroup2::PathCount; ++i) {
    const HUD_WaveProgressPath2& row = group_->GetPath(i);
    engine::Image* bar = bars[static_cast<size_t>(i)];
    const bool on = row.IsBrushShown() && row.GetDisplayState() != WaveProgressDisplayType::None;
    if (bar->gameObject().activeSelf() != on) {
      bar->gameObject().SetActive(on);
    }
    if (!on) {
      continue;
    }
    bar->color = row.GetBrushColor();
    bar->gameObject().GetComponent<engine::RectTransform>()->Place(
        {0, 0}, {PanelWidth - 2 * Margin, BarHeight}, {Margin, Margin + usable * row.GetRowY()}, {0, 0.5f});
  }
  const auto& all = group_->GetIcons();
  // The second bound covers a pool that has become larger than the set of images made by Build.
  for (size_t i = 0; i < all.size() && i < icons.size(); ++i) {
    const HUD_WaveProgressIcon& icon = *all[i];
    engine::Image* image = icons[i];
    // An icon whose ending has finished is hidden by its None state even before its row has
    // returned it.
    const bool on = icon.IsActive() && icon.GetState() != HUD_WaveProgressIcon::IconState::None;
    if (image->gameObject().activeSelf() != on) {
      image->gameObject().SetActive(on);
    }
    if (!on) {
      continue;
    }
    image->color = icon.GetColor();
    // Icons are drawn at half their nominal size: 60 becomes 30, and the winning flash at scale 2
    // brings it to 60.
    const float size = icon.GetIconSize() * icon.GetScale() * 0.5f;
    const engine::Vector2 at = icon.GetAnchor();
    // Uses the same margins and usable height as the bars, so an icon follows its row's bar as the
    // panel is resized.
    image->gameObject().GetComponent<engine::RectTransform>()->Place(
        {0, 0}, {size, size}, {Margin + (PanelWidth - 2 * Margin) * at.x, Margin + usable * at.y});
  }
}

}  // namespace ug
