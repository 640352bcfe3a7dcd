/*
 * Builds a two-tab catalogue from the game tables and shows in it what the save has on record. Ids
 * carry the kind in all but the last two digits and the form or level in those two, and most of
 * the logic rests on that split. Build makes the tabs and empty grids and must run before
 * InitAfterStartup, which adds one hidden entry for each first form. On fade-in each entry decides
 * whether it shows, then the badges and the empty notice follow from that. Pressing an entry marks
 * it as touched in the save and has the badges checked again.
 */
#include "game/menu/MMEmakiPane.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameEngine.h"
#include "game/data/GDCreature.h"
#include "game/data/GDManager.h"
#include "game/data/GDTower.h"
#include "game/localisation/LocalisationManager.h"
#include "game/menu/MMBars.h"
#include "game/menu/MMLanternArt.h"
#include "game/menu/MainMenu2.h"
#include "game/menu/MenuUI.h"
#include "game/player/PDManager.h"

namespace ug {

namespace {

using namespace MenuUI;
using engine::GameObject;
using engine::Vector2;

// Two cards and a gap take 2 * 250 + 12 = 512 units of width, plus 2 of left padding in the grid.
constexpr float CardW = 250, CardH = 176, Gap = 12, TabH = 60;
// Icon colours: creatures by element (none, earth, fire, water, special), towers by kind.
const engine::Color ElementColours[] = {{0.78f, 0.72f, 0.6f, 1}, {0.46f, 0.76f, 0.32f, 1}, {0.95f, 0.45f, 0.22f, 1},
                                        {0.35f, 0.62f, 0.95f, 1}, {0.72f, 0.5f, 0.95f, 1}};
const engine::Color TowerColours[] = {{0.5f, 0.82f, 0.35f, 1}, {0.4f, 0.7f, 0.95f, 1}, {0.85f, 0.55f, 0.3f, 1},
                                      {0.62f, 0.85f, 0.3f, 1}, {0.95f, 0.85f, 0.3f, 1}};

// Without a localisation manager the bare id stands in for the name.
std::string Name(int32_t id) {
  const LocalisationManager* loc = LocalisationManager::instance;
  return loc ? loc->GetText(id) : std::to_string(id);
}

// The first letter of a name: one whole UTF-8 character, by its lead byte.
std::string Initial(const std::string& name) {
  if (name.empty()) return "?";
  const auto lead = static_cast<unsigned char>(name[0]);
  // The lead byte gives the length: 0xC3 means 2 bytes, 0xE8 means 3. A stray continuation byte
  // (0x80 to 0xBF) counts as one, and the minimum below keeps the count inside a name cut short.
  const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return name.substr(0, std::min(n, name.size()));
}

// Null while there is no engine instance, so callers check it.
const GDManager* Data() {
  GameEngine* ge = GameEngine::Instance();
  return ge ? ge->Data() : nullptr;
}

// A scrolled grid of entries, two a row.
engine::ScrollRect* Grid(const char* name, GameObject* pane, float top) {
  GameObject* view = Rect(name, pane);
  RectOf(view)->Stretch(8, 16, 8, top);
  view->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.001f);  // catches drags
  view->AddComponent<engine::RectMask>();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  GameObject* content = Rect("Content", view);
  engine::RectTransform* crt = RectOf(content);
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  // Top anchors and a top pivot make the grid grow downwards as entries become active.
  crt->pivot = {0.5f, 1};
  crt->offsetMin = {0, 0};
  crt->offsetMax = {0, 0};
  auto* grid = content->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {CardW, CardH};
  grid->spacing = {Gap, Gap};
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->padding.left = 2;
  grid->padding.top = 4;
  content->AddComponent<engine::ContentSizeFitter>()->fitVertical = true;
  scroll->content = crt;
  return scroll;
}

// Builds the card with its labels still blank and leaves it inactive; UpdateView fills it in and
// shows it once the kind is known.
MMEmakiInfo* Entry(GameObject* content, MainMenu2* menu, bool isTower, int32_t id) {
  GameObject* go = Panel("Entry", content, CardColour);
  auto* e = go->AddComponent<MMEmakiInfo>();
  e->menu = menu;
  e->IsTower = isTower;
  e->ObjectId = id;
  e->Image = go->GetComponent<engine::Image>();
  // The lambda keeps a bare pointer to the entry, which is a component on the same object as the
  // button.
  go->AddComponent<engine::Button>()->onClick += [e] { e->OnPressed(); };
  GameObject* icon = Rect("Icon", go);
  RectOf(icon)->Place({0, 1}, {72, 72}, {10, -10}, {0, 1});
  e->Icon = icon->AddComponent<engine::Image>();
  e->Icon->sprite = MMLanternArt::Disc();
  e->Icon->raycastTarget = false;
  e->IconText = Text(icon, "Initial", 38);
  e->IconText->color = DarkText;
  GameObject* title = Rect("Title", go);
  // The title starts at 88, past the icon (10 + 72) and a gap of 6, and its width of CardW - 96
  // leaves 8 free on the right.
  RectOf(title)->Place({0, 1}, {CardW - 96, 72}, {88, -10}, {0, 1});
  e->Title = Text(title, "Text", 22, engine::TextAlignH::Left);
  e->Title->color = GoldText;
  GameObject* desc = Rect("Description", go);
  RectOf(desc)->Place({0, 1}, {CardW - 20, 80}, {10, -88}, {0, 1});
  e->Description = Text(desc, "Text", 17, engine::TextAlignH::Left, engine::TextAlignV::Top);
  e->NewBadge = Panel("NewBadge", go, AccentColour);
  RectOf(e->NewBadge)->Place({1, 1}, {56, 24}, {-4, -4}, {1, 1});
  engine::Label* nb = Text(e->NewBadge, "Text", 15);
  nb->color = DarkText;
  MMLocalisedText::Bind(nb, "~MenuNew");
  go->SetActive(false);
  return e;
}

}  // namespace

// ---------------------------------------------------------------- list button

void MMEmakiItemButton::SetData(const GDCreatureItem& data) {
  // Keeps the address of the record, so the table it comes from must outlive the button. The other
  // pointer is cleared so that one kind at a time is set.
  creatureData = &data;
  towerData = nullptr;
  buttonType = MMEmakiButtonType::Creature;
  // Id 101 is shown as "C101".
  if (Text) SetText(Text, 'C' + std::to_string(data.Id));
}

void MMEmakiItemButton::SetData(const GDTowerItem& data) {
  towerData = &data;
  creatureData = nullptr;
  buttonType = MMEmakiButtonType::Tower;
  if (Text) SetText(Text, 'T' + std::to_string(data.Id));
}

// ---------------------------------------------------------------- an entry

std::string MMEmakiInfo::DescriptionText() const {
  // Needs both the table and the save; without either the description is empty.
  const GDManager* gd = Data();
  const PDPack* pd = PlayerData();
  if (!gd || !pd) return "";
  // Forms met: the records of this kind (same id apart from the last two digits).
  const int32_t kind = ObjectId / 100;
  // Id 203 is kind 2, form 3. Forms is what the table offers of the kind, met what the save has
  // reached.
  int met = 0, forms = 0;
  if (IsTower) {
    // Tower levels open in order: the highest one held tells how many are open.
    for (const GDTowerItem& t : gd->GetTowerPack().towerList) forms += t.Id / 100 == kind;
    // The highest level is taken, not the number of records: a save holding just 102 gives 2,
    // since level 1 may have no record.
    for (const PDTowerItem& t : pd->Tower.DataList)
      if (t.Id / 100 == kind) met = std::max(met, t.Id % 100);
    const GDTowerItem* t = gd->GetTowerById(ObjectId);
    if (!t) return "";
    // The figures are those of ObjectId itself, the first level, not of the highest one held.
    return TrF("~EmakiTowerStats", t->Damage, t->Range, t->Cost) +
           "\n" + TrF("~EmakiTowerLevels", met, forms);
  }
  for (const GDCreatureItem& c : gd->GetCreaturePack().creatureList) forms += c.Id / 100 == kind;
  // Creature forms are met one by one, so here the records are counted: 101 and 103 give 2.
  for (const PDCreatureItem& c : pd->Creature.DataList) met += c.Id / 100 == kind;
  const GDCreatureItem* c = gd->GetCreatureById(ObjectId);
  if (!c) return "";
  return TrF("~EmakiCreatureStats", c->HP, c->Speed, c->Damage) +
         "\n" + TrF("~EmakiForms", met, forms);
}

// Reads everything afresh from the save and the tables, so it can be called again at any time, for
// instance after a language change.
void MMEmakiInfo::UpdateView() {
  PDPack* pd = PlayerData();
  const GDManager* gd = Data();
  bool isNew = false, known = false;
  int32_t colour = 0;
  // Any form of the kind on record makes the entry known (the first tower of a kind may
  // be held without a record of its own); its badge is the first form's.
  const int32_t kind = ObjectId / 100;
  if (pd && IsTower) {
    // May be null even for a known tower, so the badge tests the pointer first.
    const PDTowerItem* t = pd->Tower.GetTower(ObjectId, false);
    for (const PDTowerItem& r : pd->Tower.DataList) known |= r.Id / 100 == kind;
    isNew = t && t->IsNew;
    // The last digit of the kind picks the colour, counted from 1: tower 301 is kind 3 and gets
    // index 2. A kind ending in 0 gives -1, which the range check below turns into 0.
    colour = kind % 10 - 1;
  } else if (pd) {
    const PDCreatureItem* c = pd->Creature.GetCreature(ObjectId, false);
    for (const PDCreatureItem& r : pd->Creature.DataList) known |= r.Id / 100 == kind;
    isNew = c && c->IsNew;
    const GDCreatureItem* g = gd ? gd->GetCreatureById(ObjectId) : nullptr;
    colour = g ? g->ElementalType : 0;
  }
  Show(&gameObject(), known);
  // An unknown entry is hidden by now, so its old texts can stay as they are.
  if (!known) return;
  Show(NewBadge, isNew);
  // The save may know a kind that the tables lack; such an entry keeps its card but loses its
  // icon.
  const bool inTable = gd && (IsTower ? gd->GetTowerById(ObjectId) != nullptr : gd->GetCreatureById(ObjectId) != nullptr);
  Show(&Icon->gameObject(), inTable);
  if (IsTower) {
    // An index outside the five colours falls back to the first instead of reading past the array.
    Icon->color = TowerColours[colour >= 0 && colour < 5 ? colour : 0];
  } else {
    Icon->color = ElementColours[colour >= 0 && colour < 5 ? colour : 0];
  }
  const std::string name = Name(ObjectId);
  SetText(Title, name);
  SetText(IconText, Initial(name));
  SetText(Description, DescriptionText());
}

// The touch is recorded before the badges are checked again, so that the check sees the new state.
// The entry's own badge is hidden directly, without a full UpdateView.
void MMEmakiInfo::OnPressed() {
  PDManager* pdm = PlayerManager();
  if (!pdm) return;
  IsTower ? pdm->Touched_EmakiTower(ObjectId) : pdm->Touched_EmakiCreature(ObjectId);
  Show(NewBadge, false);
  if (menu) {
    menu->PlayConfirm();
    // The cast gives null for a pane of another type or none, and the recheck is then skipped.
    if (auto* pane = dynamic_cast<MMEmakiPane*>(menu->GetMMPane(MenuPane::EmakiPane))) pane->RecheckBadges();
  }
}

// ---------------------------------------------------------------- the pane

void MMEmakiPane::Build(float topBarHeight) {
  // Tabs sit 72 units below the top bar, and the grids start 10 units below the tabs.
  const float tabTop = topBarHeight + 72;
  auto tab = [&](const char* name, float x, const char* key, NButton type, std::function<void()> press,
                 engine::Image** bg) {
    engine::Label* l = nullptr;
    engine::Button* b = Button(name, &gameObject(), ButtonColour, 26, std::move(press), &l);
    RectOf(&b->gameObject())->Place({0.5f, 1}, {250, TabH}, {x, -tabTop}, {0.5f, 1});
    MMLocalisedText::Bind(l, key);
    *bg = b->GetComponent<engine::Image>();
    // The MMButton carries the tab's type and badge, and RecheckBadges later calls CheckHasNew on
    // it. Until then the badge stays hidden.
    auto* mb = b->gameObject().AddComponent<MMButton>();
    mb->ButtonType = type;
    GameObject* badge = Panel("NewBadge", &b->gameObject(), AccentColour);
    RectOf(badge)->Place({1, 1}, {24, 24}, {-6, -6}, {1, 1});
    mb->NewBadge = badge;
    badge->SetActive(false);
    return mb;
  };
  // Wraps a show method into a click handler that plays the confirm sound first. It holds the
  // pane's own pointer, which suits buttons that are the pane's children.
  auto press = [this](void (MMEmakiPane::*show)()) {
    return [this, show] {
      if (menu) menu->PlayConfirm();
      (this->*show)();
    };
  };
  // Centres at -130 and 130 with a width of 250 leave a gap of 10 between the tabs.
  InsectTab = tab("InsectTab", -130, "~EmakiCreatures", NButton::EmakiCreatureTab, press(&MMEmakiPane::ShowInsectView),
                  &InsectBtnBG);
  TowerTab = tab("TowerTab", 130, "~EmakiTowers", NButton::EmakiTowerTab, press(&MMEmakiPane::ShowTowerView),
                 &TowerBtnBG);
  // Both grids fill the same area; ShowView keeps one of them active.
  InsectScrollview = Grid("InsectScrollview", &gameObject(), tabTop + TabH + 10);
  TowerScrollview = Grid("TowerScrollview", &gameObject(), tabTop + TabH + 10);
  GameObject* empty = Rect("Empty", &gameObject());
  RectOf(empty)->Place({0.5f, 0.5f}, {440, 160}, {0, 40});
  EmptyText = Text(empty, "Text", 26);
  MMLocalisedText::Bind(EmptyText, "~EmakiNone");
}

void MMEmakiPane::InitAfterStartup() {
  const GDManager* gd = Data();
  // The check for no entries keeps a second call from adding each kind twice.
  if (gd && entries.empty()) {
    // One entry per kind: its first form stands for the others.
    for (const GDCreatureItem& c : gd->GetCreaturePack().creatureList)
      if (c.Id % 100 == 1) entries.push_back(Entry(&InsectScrollview->content->gameObject(), menu, false, c.Id));
    for (const GDTowerItem& t : gd->GetTowerPack().towerList)
      if (t.Id % 100 == 1) entries.push_back(Entry(&TowerScrollview->content->gameObject(), menu, true, t.Id));
  }
  // ShowView returns early when the view is already current, so it is reset to None to make sure
  // the first view is really applied.
  viewType = ViewType::None;
  ShowInsectView();
}

// The entries go first because UpdateEmpty counts the ones they leave active.
void MMEmakiPane::OnFadeInStart() {
  for (MMEmakiInfo* e : entries) e->UpdateView();
  RecheckBadges();
  UpdateEmpty();
}

void MMEmakiPane::RecheckBadges() {
  for (MMButton* b : {InsectTab, TowerTab})
    if (b) b->CheckHasNew();
  if (menu && menu->BottomPane && menu->BottomPane->BtnEmaki)
    if (auto* mb = menu->BottomPane->BtnEmaki->gameObject().GetComponent<MMButton>()) mb->CheckHasNew();
}

void MMEmakiPane::ShowTowerView() { ShowView(ViewType::Tower); }
void MMEmakiPane::ShowInsectView() { ShowView(ViewType::Insect); }

// Switching tabs does not touch the entries; it swaps the grids, tints the tabs and works out the
// empty notice for the new view.
void MMEmakiPane::ShowView(ViewType v) {
  if (viewType == v) return;
  viewType = v;
  Show(&TowerScrollview->gameObject(), v == ViewType::Tower);
  Show(&InsectScrollview->gameObject(), v == ViewType::Insect);
  auto tint = [](engine::Image* bg, bool on) {
    // Only the alpha comes from Color_On or Color_Off; the hue stays that of the button.
    if (bg) bg->color = engine::Color(ButtonColour.r, ButtonColour.g, ButtonColour.b, (on ? Color_On : Color_Off).a);
  };
  tint(TowerBtnBG, v == ViewType::Tower);
  tint(InsectBtnBG, v == ViewType::Insect);
  UpdateEmpty();
}

// An entry counts if it belongs to the current tab and its own active flag is set. Any view other
// than Tower is treated as the creature tab.
void MMEmakiPane::UpdateEmpty() {
  bool any = false;
  for (MMEmakiInfo* e : entries)
    any |= e->IsTower == (viewType == ViewType::Tower) && e->gameObject().activeSelf();
  if (EmptyText) Show(&EmptyText->gameObject(), !any);
}

}  // namespace ug
