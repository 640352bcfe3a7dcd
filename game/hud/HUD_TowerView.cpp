/*
 * Draws the tower menu as a panel of pooled entries. Build makes the whole tree once, and Sync
 * then copies HUD_Tower's state onto it on every late update and after each press, packing the
 * shown entries into a grid. A press travels from the entry's index through Press to the matching
 * OnClick method. That index also selects the object name, the text key and the button in
 * HUD_Tower::Buttons(), so all these orders must agree.
 */
#include "game/hud/HUD_TowerView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/fx/IconSprites.h"
#include "game/hud/HUD_Tower.h"
#include "game/hud/HUD_ViewParts.h"
#include "game/hud/LEManagerHUD.h"
#include "game/localisation/LocalisationManager.h"

namespace ug {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

using HUD_ViewParts::Rect;
using HUD_ViewParts::SetText;
using HUD_ViewParts::Show;

constexpr int Columns = 3;
constexpr float EntryWidth = 96, EntryHeight = 84, Gap = 8, TitleHeight = 34;
const Color PanelColour(0.05f, 0.11f, 0.08f, 0.86f);
const Color EntryColour(0.28f, 0.62f, 0.30f, 0.95f);
const Color SelectedColour(1.0f, 0.80f, 0.25f, 1.0f);
const Color GreyedColour(0.36f, 0.38f, 0.37f, 0.90f);
const Color TextColour(0.96f, 0.94f, 0.86f, 1);
const Color GreyedText(0.70f, 0.70f, 0.68f, 1);
const Color SelectedText(0.15f, 0.08f, 0.02f, 1);

// Object names and the text keys of their short names, in HUD_Tower::Buttons() order.
const char* const EntryNames[HUD_TowerView::EntryCount] = {"Pea",     "Slow",  "Cannon", "Poison", "Chain",
                                                           "Upgrade", "Boost", "Sell",   "Move"};
const char* const EntryKeys[HUD_TowerView::EntryCount] = {"~TMPea",     "~TMSlow",  "~TMCannon",
                                                          "~TMPoison",  "~TMChain", "~TMUpgrade",
                                                          "~TMBoost",   "~TMSell",  "~TMMove"};

std::string Tr(const char* key) {
  return LocalisationManager::Text(key);
}

engine::Label* Text(GameObject* parent, const char* name, float size, engine::TextAlignH align) {
  engine::Label* l = HUD_ViewParts::Text(parent, name, size, align);
  l->color = TextColour;
  return l;
}

// A tap waiting for confirmation outranks the menu kind. The hidden kind gives an empty key, which
// Sync draws as empty text without a lookup.
const char* TitleFor(const HUD_Tower& menu) {
  if (menu.confirmMarkerShown) {
    return "~TMTapAgain";
  }
  switch (menu.menuKind) {
    case TowerMenuKind::Build:
      return "~TMBuild";
    case TowerMenuKind::Upgrade:
      return "~TMTower";
    case TowerMenuKind::Busy:
      return "~TMWorking";
    case TowerMenuKind::Hidden:
      break;
  }
  return "";
}

}  // namespace

HUD_TowerView* HUD_TowerView::Build(GameObject& parent, LEManagerHUD* hud) {
  GameObject* root = GameObject::Create("HUD_TowerView", &parent.transform());
  root->AddComponent<engine::RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = 8;  // over the game bar, under the dialogue
  root->AddComponent<engine::GraphicRaycaster>();
  auto* view = root->AddComponent<HUD_TowerView>();
  view->canvas = root;
  view->canvasComponent_ = canvas;
  view->hud_ = hud;

  auto icons = IconSprites::Build();
  GameObject* panel = Rect("Panel", root);
  view->panel = panel->GetComponent<engine::RectTransform>();
  // This size is provisional; Sync sizes and places the panel again whenever the menu is visible.
  view->panel->Place({0, 0}, {EntryWidth, EntryHeight});
  panel->AddComponent<engine::Image>()->color = PanelColour;
  GameObject* title = Rect("Title", panel);
  title->GetComponent<engine::RectTransform>()->Place({0.5f, 1}, {Columns * EntryWidth, TitleHeight}, {0, -2},
                                                      {0.5f, 1});
  view->title = Text(title, "Text", 24, engine::TextAlignH::Center);

  for (int i = 0; i < EntryCount; ++i) {
    Entry& e = view->entries[static_cast<size_t>(i)];
    e.object = Rect(EntryNames[i], panel);
    e.object->GetComponent<engine::RectTransform>()->Place({0, 1}, {EntryWidth, EntryHeight}, {0, 0}, {0, 1});
    e.background = e.object->AddComponent<engine::Image>();
    e.background->color = EntryColour;
    auto* button = e.object->AddComponent<engine::Button>();
    // The menu's own colours say selected and greyed; no extra tint on top.
    button->transition = engine::Selectable::Transition::None;
    // The index is captured by value, so each button keeps its own. The view is held as a plain
    // pointer and sits on the root object above these buttons.
    button->onClick += [view, i] { view->Press(i); };
    GameObject* name = Rect("Name", e.object);
    name->GetComponent<engine::RectTransform>()->Place({0.5f, 1}, {EntryWidth, 40}, {0, -4}, {0.5f, 1});
    e.name = Text(name, "Text", 24, engine::TextAlignH::Center);
    e.name->text = Tr(EntryKeys[i]);
    e.costRow = Rect("Cost", e.object);
    e.costRow->GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {EntryWidth, 36}, {0, 4}, {0.5f, 0});
    GameObject* icon = Rect("Icon", e.costRow);
    icon->GetComponent<engine::RectTransform>()->Place({0, 0.5f}, {30, 30}, {8, 0}, {0, 0.5f});
    auto* image = icon->AddComponent<engine::Image>();
    image->sprite = icons->sprites[IconSprites::Mana];
    image->preserveAspect = true;
    // The icon takes no presses, so a tap on it reaches the entry's button.
    image->raycastTarget = false;
    GameObject* figure = Rect("Figure", e.costRow);
    figure->GetComponent<engine::RectTransform>()->Place({0, 0.5f}, {EntryWidth - 42, 36}, {40, 0},
                                                         {0, 0.5f});
    e.cost = Text(figure, "Text", 24, engine::TextAlignH::Left);
    e.object->SetActive(false);
  }
  view->Sync();
  return view;
}

// The lookup is repeated until it finds a menu, then the pointer is kept. Until then callers get
// null, which Press ignores and Sync treats as hidden.
HUD_Tower* HUD_TowerView::Menu() {
  if (!menu_ && hud_) {
    menu_ = hud_->hudTower ? hud_->hudTower : hud_->GetComponentInChildren<HUD_Tower>(true);
  }
  return menu_;
}

void HUD_TowerView::Press(int index) {
  HUD_Tower* menu = Menu();
  if (!menu || index < 0 || index >= EntryCount) {
    return;
  }
  switch (index) {
    case 5:
      menu->OnClick_Upgrade();
      break;
    case 6:
      menu->OnClick_Boost();
      break;
    case 7:
      menu->OnClick_Sell();
      break;
    case 8:
      menu->OnClick_MoveHere();
      break;
    default:
      // OnClick_Build expects a button bit, not an index, so indices 0 to 4 are translated through
      // the button array.
      menu->OnClick_Build(menu->Buttons()[static_cast<size_t>(index)]->theButtonBit);
      break;
  }
  // Draw the tap's outcome in the frame it happened.
  Sync();
}

void HUD_TowerView::LateUpdate() {
  Sync();
}

void HUD_TowerView::Sync() {
  HUD_Tower* menu = Menu();
  const bool visible = menu && menu->isVisible && menu->menuKind != TowerMenuKind::Hidden;
  // Only the panel is switched off. The view sits on the root above it, so it stays active and can
  // show the panel again.
  Show(&panel->gameObject(), visible);
  if (!visible) {
    return;
  }
  const char* titleKey = TitleFor(*menu);
  SetText(title, *titleKey ? Tr(titleKey) : std::string());
  const std::array<HUD_TowerButton*, 9> buttons = menu->Buttons();
  int shown = 0;
  for (int i = 0; i < EntryCount; ++i) {
    const HUD_TowerButton& b = *buttons[static_cast<size_t>(i)];
    Entry& e = entries[static_cast<size_t>(i)];
    Show(e.object, b.shown);
    if (!b.shown) {
      continue;
    }
    // Cells are counted by shown entries, not by index, so hidden ones leave no gaps. The fifth
    // shown entry has shown at 4, giving column 1 and row 1, and so x 112 and y -126.
    const int col = shown % Columns, row = shown / Columns;
    e.object->GetComponent<engine::RectTransform>()->Place(
        {0, 1}, {EntryWidth, EntryHeight},
        {Gap + col * (EntryWidth + Gap), -(TitleHeight + row * (EntryHeight + Gap))}, {0, 1});
    ++shown;
    e.object->GetComponent<engine::Button>()->interactable = b.interactable;
    // Selection outranks greying, so a selected entry keeps its lit colour even when the mana no
    // longer covers it.
    e.background->color = b.isSelected ? SelectedColour : b.interactable ? EntryColour : GreyedColour;
    const Color text = b.isSelected ? SelectedText : b.interactable ? TextColour : GreyedText;
    e.name->color = text;
    e.cost->color = text;
    // The name is looked up on each pass, so a changed translation shows up without rebuilding the
    // entry.
    SetText(e.name, Tr(EntryKeys[i]));
    // Selling pays back; move-here costs nothing and shows no figure.
    const bool hasCost = b.cost > 0;
    Show(e.costRow, hasCost);
    if (hasCost) {
      // Halves round away from zero: a cost of 12.5 shows as 13, and a sale worth 37.5 as +38.
      // Index 7 is the sell entry.
      const long figure = std::lround(b.cost);
      std::string text = i == 7 ? "+" : "";
      text += std::to_string(figure);
      SetText(e.cost, text);
    }
  }
  // At least one column is kept, so a busy menu with no entries still has width for its title.
  // Rows round up: five entries make (5 + 2) / 3 = 2 rows and a panel 320 wide and 222 high.
  const int cols = std::max(1, std::min(shown, Columns));
  const int rows = (shown + Columns - 1) / Columns;
  const Vector2 size(Gap + cols * (EntryWidth + Gap), TitleHeight + rows * (EntryHeight + Gap) + Gap * 0.5f);
  // HUD_Tower keeps the spot's point on screen; the panel itself is also kept
  // inside the canvas, whatever the window's size.
  const float scale = canvasComponent_ ? canvasComponent_->scaleFactor() : 1.0f;
  const Vector2 area = canvasComponent_ ? canvasComponent_->canvasSize() : Vector2(540, 960);
  // HUD_Tower keeps the position in screen pixels while the panel is placed in canvas units, so
  // 600 pixels at a scale of 2 become 300. A scale of zero skips the division.
  Vector2 at = scale > 0 ? menu->menuPosition / scale : menu->menuPosition;
  // On a canvas 540 wide a panel of 320 keeps its centre between 160 and 380. If the panel is
  // wider than the canvas, the inner max lifts the upper bound to half the panel's size, so both
  // bounds meet instead of crossing.
  at.x = std::min(std::max(at.x, size.x * 0.5f), std::max(size.x * 0.5f, area.x - size.x * 0.5f));
  at.y = std::min(std::max(at.y, size.y * 0.5f), std::max(size.y * 0.5f, area.y - size.y * 0.5f));
  panel->Place({0, 0}, size, at);
}

}  // namespace ug
