/*
 * Builds the lantern popup in code and keeps its cards in step with the player's lanterns. Create
 * lays out the box, slots and strip and leaves them inactive; InitAfterStartup adds the loadout
 * and one card for each table lantern; Init re-reads everything and shows the popup. A card looks
 * up its records again before it acts, then calls LanternChanged on the pane after an unlock,
 * which refreshes the cards, the controller and the caption. The pane owns the loadout, while the
 * controller holds a plain pointer to it.
 */
#include "game/menu/MMLanternPane.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/level/WeaponSystemString.h"
#include "game/core/GameEngine.h"
#include "game/data/GDManager.h"
#include "game/data/GDTypes.h"
#include "game/localisation/LocalisationManager.h"
#include "game/menu/MMBars.h"
#include "game/menu/MMLanternArt.h"
#include "game/menu/MMLanternLoadout.h"
#include "game/menu/MMMusicManager.h"
#include "game/menu/MainMenu2.h"
#include "game/menu/MenuUI.h"
#include "game/player/PDManager.h"
#include "game/services/GameEngineAnalytic.h"
#include "game/ui/UIDraggerDropperController.h"
#include "game/ui/VRectTransform.h"

namespace ug {

namespace {

using namespace MenuUI;
using engine::GameObject;
using engine::Vector2;
using Item = MMLanternInventoryItem;

// Heights are measured inside the box. The slots end at 76 + 96 = 172, the caption runs from 182
// to 210 and the stats from 212 to 282, just above StripTop. The strip is 860 - 296 - 112 = 452
// high, which holds a card of 430 with its top padding of 8. Change one of these and the others
// need checking.
constexpr float BoxW = 524, BoxH = 860, TopBarH = 84;
// The pitch leaves 6 between slots. The outer slots are centred 204 from the middle and reach 252,
// inside the box's half width of 262.
constexpr float SlotSize = 96, SlotPitch = 102, SlotsTop = 76;
constexpr float StripTop = 296, StripBottom = 112, StripGap = 8;
const engine::Color LockedTint(0.7f, 0.7f, 0.7f, 0.7f);
const engine::Color FrameColour(0.05f, 0.1f, 0.08f, 1);

// The anchor also serves as the pivot, so a label anchored at the top centre hangs down from the
// given position.
engine::Label* PlacedLabel(GameObject* parent, const char* name, Vector2 anchor, Vector2 size, Vector2 at, float textSize,
                           engine::TextAlignV alignV = engine::TextAlignV::Middle) {
  GameObject* go = Rect(name, parent);
  RectOf(go)->Place(anchor, size, at, anchor);
  return Text(go, "Text", textSize, engine::TextAlignH::Center, alignV);
}

// A lantern picture that can be dragged (an inventory card's, a slot's, or the ghost).
VUI::UIDragger* Picture(GameObject* parent, const char* name, float size) {
  GameObject* go = Rect(name, parent);
  RectOf(go)->Place({0.5f, 0.5f}, {size, size});
  auto* img = go->AddComponent<engine::Image>();
  img->sprite = MMLanternArt::Lantern(0);
  img->preserveAspect = true;
  return go->AddComponent<VUI::UIDragger>();
}

// Can be null, so the callers test the result before using it.
PDPack* Pd() { return PlayerData(); }

}  // namespace

// ---------------------------------------------------------------- a card

const char* MMLanternInventoryItem::CurrencySprite(int32_t type) {
  // Paper has no case of its own: it shares the default icon with any type not listed here.
  switch (static_cast<LanternUpgradeType>(type)) {
    case LanternUpgradeType::Ads: return "<sprite=31>";
    case LanternUpgradeType::Gold: return "<sprite=2>";
    default: return "<sprite=5>";
  }
}

// A locked lantern priced in paper or gold shows just its price, as it is paid in one go. One
// priced in videos shows progress towards UpgradeMin: with 1 applied and a minimum of 3 it reads
// 1/3. A lit lantern counts towards UpgradeMax instead.
std::string MMLanternInventoryItem::ResourceLabel(const GDLanternItem& gd, int32_t applied, bool locked) {
  const char* sprite = CurrencySprite(gd.UpgradeRequiredType);
  if (locked && gd.UpgradeRequiredType != static_cast<int32_t>(LanternUpgradeType::Ads))
    return engine::StringFormat("{0:N0}{1}", gd.UpgradeMin, sprite);
  return engine::StringFormat("{0:N0}/{1:N0}{2}", applied, locked ? gd.UpgradeMin : gd.UpgradeMax, sprite);
}

MMLanternInventoryItem* MMLanternInventoryItem::Create(GameObject* parent, MMLanternPane* pane, int32_t lanternId) {
  GameObject* go = Panel("Lantern", parent, CardColour);
  // Only the size matters for long here, since the strip's layout group places the cards side by
  // side.
  RectOf(go)->Place({0, 1}, {Width, Height}, {0, 0}, {0, 1});
  auto* item = go->AddComponent<Item>();
  item->pane = pane;
  item->LanternId = lanternId;
  item->canvasG = go->AddComponent<engine::CanvasGroup>();
  // The picture sits on a frame that stays when the lantern is in a slot.
  GameObject* frame = Panel("Frame", go, FrameColour);
  RectOf(frame)->Place({0.5f, 1}, {124, 124}, {0, -10}, {0.5f, 1});
  item->dragger = Picture(frame, "Picture", 116);
  // The id is enough for the pane to find this card from its dragger; the other lantern data is
  // filled in each time the pane opens.
  item->dragger->lanData.Id = lanternId;
  // The icon is the dragger's own image, so a tint set on the card also colours the picture that
  // is dragged.
  item->icon = item->dragger->GetComponent<engine::Image>();
  item->LockBadge = Rect("Lock", frame);
  RectOf(item->LockBadge)->Place({1, 0}, {46, 46}, {4, -4}, {1, 0});
  auto* lock = item->LockBadge->AddComponent<engine::Image>();
  lock->sprite = MMLanternArt::Padlock();
  // The padlock overlaps the picture's corner and must not take the touches meant for it.
  lock->raycastTarget = false;
  item->NewBadge = Panel("NewBadge", go, AccentColour);
  RectOf(item->NewBadge)->Place({1, 1}, {62, 26}, {-4, -4}, {1, 1});
  engine::Label* nb = Text(item->NewBadge, "Text", 16);
  nb->color = DarkText;
  MMLocalisedText::Bind(nb, "~MenuNew");
  item->title = PlacedLabel(go, "Title", {0.5f, 1}, {Width - 12, 56}, {0, -140}, 22);
  item->title->color = GoldText;
  item->description = PlacedLabel(go, "Description", {0.5f, 1}, {Width - 12, 150}, {0, -200}, 18,
                                  engine::TextAlignV::Top);
  item->ResourceGroup = Rect("Resource", go);
  RectOf(item->ResourceGroup)->Place({0.5f, 0}, {Width - 16, 62}, {0, 12}, {0.5f, 0});
  item->ResourceButton = Button("Button", item->ResourceGroup, AccentColour, 24, [item] { item->UpgradePopup(); },
                                &item->ResourceText);
  RectOf(&item->ResourceButton->gameObject())->Stretch();
  item->ResourceText->color = DarkText;
  return item;
}

// Looks both records up by id and leaves them null when the game data or the player's entry is not
// there, so callers must test them afterwards. The description is rewritten only when both were
// found.
void MMLanternInventoryItem::InitGDLanternItem() {
  GameEngine* ge = GameEngine::Instance();
  gdBase = ge && ge->Data() ? ge->Data()->GetLanternItemById(LanternId) : nullptr;
  PDPack* pd = Pd();
  pdgdLanternItem = pd ? pd->Lantern.GetLantern(LanternId, false) : nullptr;
  if (pdgdLanternItem && gdBase) {
    WeaponSystemString::WeaponStructToString(strBuffer, *gdBase, pdgdLanternItem->gdActive);
    SetText(description, strBuffer);
  }
}

void MMLanternInventoryItem::SetDnD(VUI::UIDraggerDropperController* ctrl, VUI::UIDropper* dropper) {
  if (!dragger) return;
  dragger->theController = ctrl;
  dragger->SetDropper(dropper);
}

void MMLanternInventoryItem::StartFadeIn(float timer) {
  // The data comes first because it decides whether the card is shown at all; a hidden card starts
  // no fade.
  UpdateDataInfo();
  if (!gameObject().activeSelf()) return;
  // A negative start holds the card back, so cards fade in one after another.
  fadeT_ = timer;
  // A start of -0.5 keeps the card invisible for half a second, then takes one more second to
  // reach full alpha. A start of 1 or more shows it at once.
  canvasG->alpha = std::clamp(fadeT_, 0.0f, 1.0f);
  fading_ = canvasG->alpha < 1;
}

void MMLanternInventoryItem::Update() {
  if (!fading_) return;
  // Unscaled time lets the fade run on even when game time is slowed or stopped.
  fadeT_ += engine::Time::unscaledDeltaTime();
  canvasG->alpha = std::clamp(fadeT_, 0.0f, 1.0f);
  fading_ = canvasG->alpha < 1;
}

// Brings the whole card in line with the player's record and can be called at any time. It also
// sets whether the card is shown, so a lantern found since the last call appears without further
// work.
void MMLanternInventoryItem::UpdateDataInfo() {
  InitGDLanternItem();
  const PDLanternItem* own = pdgdLanternItem ? pdgdLanternItem->pdData : nullptr;
  // Lanterns never found have no card on the strip.
  if (!own || own->IsHidden || !gdBase) {
    Show(&gameObject(), false);
    return;
  }
  PDPack* pd = Pd();
  const LocalisationManager* loc = LocalisationManager::instance;
  SetText(title, loc ? loc->GetText(LanternId) : std::to_string(LanternId));
  if (icon) icon->sprite = MMLanternArt::Lantern(gdBase->ElementType);
  if (own->IsLocked) {
    // This replaces the text InitGDLanternItem has just written. The table record is passed on
    // both sides, so a locked lantern shows its plain stats.
    WeaponSystemString::WeaponStructToString(strBuffer, *gdBase, *gdBase);
    SetText(description, strBuffer);
    SetText(ResourceText, ResourceLabel(*gdBase, own->UpgradeApplied, true));
    if (icon) icon->color = LockedTint;
    dragger->SetLocked(true);
    Show(ResourceGroup, true);
    // A price the player cannot pay yet stays pressable: the press points at the counter.
    affordable_ = pd && pd->HasSufficientResourceToUnlock(*gdBase);
  } else {
    WeaponSystemString::WeaponStructToString(strBuffer, *gdBase, pdgdLanternItem->gdActive);
    SetText(description, strBuffer);
    if (icon) icon->color = engine::Color(1, 1, 1, 1);
    dragger->SetLocked(false);
    const bool canUpgrade = pd && pd->CanUpgradeLantern;
    // The group hangs on the player's general permission to upgrade, not on this lantern's
    // progress, so a lantern at its full upgrade still shows its button.
    Show(ResourceGroup, canUpgrade);
    if (canUpgrade) SetText(ResourceText, ResourceLabel(*gdBase, own->UpgradeApplied, false));
    affordable_ = true;
  }
  // Colour is the only sign of a missing price, because the button stays interactable in both
  // cases.
  if (auto* bg = ResourceButton->GetComponent<engine::Image>()) bg->color = affordable_ ? AccentColour : MutedColour;
  ResourceButton->interactable = true;
  Show(NewBadge, own->IsNew);
  Show(LockBadge, own->IsLocked);
  Show(&gameObject(), true);
}

// Sorts a press into three outcomes: a lit lantern opens the upgrade popup, a locked one that can
// be paid for opens the unlock box, and otherwise the denied sound plays and the short counter
// shakes. The lantern stops being new in each of them.
void MMLanternInventoryItem::UpgradePopup() {
  PDManager* pdm = PlayerManager();
  MainMenu2* menu = pane ? pane->menu : nullptr;
  InitGDLanternItem();
  if (!pdm || !menu || !pdgdLanternItem || !pdgdLanternItem->pdData || !gdBase) return;
  PDPack& pd = pdm->GetData();
  const auto type = static_cast<LanternUpgradeType>(gdBase->UpgradeRequiredType);
  pdm->Touched_LanternItem(LanternId);
  // The badge is hidden by hand because this path goes straight to the player's data and does not
  // pass through the loadout's onSeen.
  Show(NewBadge, false);
  if (!pdgdLanternItem->pdData->IsLocked) {
    menu->Popup_LanternUpgrade(*pdgdLanternItem, this);
    return;
  }
  if (pd.HasSufficientResourceToUnlock(*gdBase)) {
    menu->Popup_LanternUnlock(*pdgdLanternItem, this);
    return;
  }
  menu->PlayDenied();
  if (menu->TopResourcePane) {
    // A lantern priced in videos has no counter in the bar, so neither shake applies to it.
    if (type == LanternUpgradeType::Gold) menu->TopResourcePane->ShakeGold();
    if (type == LanternUpgradeType::Paper) menu->TopResourcePane->ShakePaper();
  }
}

// For a lantern priced in videos, true means only that a video was asked for; the unlock itself
// waits for the callback. For paper and gold, true means the lantern is lit and saved.
bool MMLanternInventoryItem::UnlockLanternAccept() {
  PDManager* pdm = PlayerManager();
  MainMenu2* menu = pane ? pane->menu : nullptr;
  InitGDLanternItem();
  if (!pdm || !pdgdLanternItem || !gdBase) return false;
  const int32_t type = gdBase->UpgradeRequiredType;
  if (type == static_cast<int32_t>(LanternUpgradeType::Ads)) {
    GameEngine* ge = GameEngine::Instance();
    if (!ge) return false;
    const int32_t id = LanternId;
    MMLanternPane* p = pane;
    MainMenu2* m = menu;
    // The callback keeps the id instead of this card and finds the card again when the video ends.
    // The menu pointer was read through the pane, so a menu that is not null also means the pane
    // was not null.
    ge->WatchAd([p, m, id](bool result) {
      // The menu may have been left while the video played.
      if (!m || MainMenu2::instance != m) return;
      if (MMLanternInventoryItem* self = p->GetItem(id)) self->UnlockLanternWithAdSuccessful(result);
    });
    return true;
  }
  if (!pdm->GetData().UnlockWithResouce(*pdgdLanternItem)) {
    // The price went away while the box was open.
    if (menu) {
      menu->PlayDenied();
      const bool gold = type == static_cast<int32_t>(LanternUpgradeType::Gold);
      menu->Popup_Info(Tr("~LanternUnlockTitle"), Tr(gold ? "~NEGold" : "~NEPaper"), "", {});
      if (menu->TopResourcePane) gold ? menu->TopResourcePane->ShakeGold() : menu->TopResourcePane->ShakePaper();
    }
    // The card is drawn again so that its button colour matches what the player can pay now.
    UpdateDataInfo();
    return false;
  }
  // The unlock is saved before it is reported and before any card or counter is redrawn.
  pdm->Save();
  GameEngineAnalytic::LanternUnlock(type, gdBase->UpgradeMin, LanternId);
  if (menu) {
    menu->PlayConfirm();
    menu->UpdateEnergyPaperGold();
  }
  if (pane) pane->LanternChanged(LanternId);
  return true;
}

void MMLanternInventoryItem::UnlockLanternCancel() {
  InitGDLanternItem();
  // The badge was hidden when the button was pressed, so it is set again from the record and not
  // simply switched back on.
  Show(NewBadge, pdgdLanternItem && pdgdLanternItem->pdData && pdgdLanternItem->pdData->IsNew);
}

void MMLanternInventoryItem::UnlockLanternWithAdSuccessful(bool result) {
  GameEngine* ge = GameEngine::Instance();
  PDManager* pdm = PlayerManager();
  InitGDLanternItem();
  // The unlock is tried only after a video that counted, and its own result decides whether
  // anything is saved or reported.
  if (result && pdm && pdgdLanternItem && gdBase && pdm->GetData().UnlockWithResouce(*pdgdLanternItem)) {
    pdm->Save();
    GameEngineAnalytic::AdShown("LanternUnlock");
    // One video is one unit of this lantern's price.
    GameEngineAnalytic::LanternUnlock(gdBase->UpgradeRequiredType, 1, LanternId);
    if (pane && pane->menu) pane->menu->UpdateEnergyPaperGold();
    if (pane) pane->LanternChanged(LanternId);
  }
  // Runs whatever the result was, so a failed or skipped video gets it too.
  if (ge) ge->EnableNormalGameSnapShoot();
}

// ---------------------------------------------------------------- the pane

MMLanternPane* MMLanternPane::Create(GameObject* parent, MainMenu2* menu) {
  // The whole screen swallows taps; the dimming and the box stay below the top bar, so
  // the paper and gold counters stay in sight.
  GameObject* root = Rect("LanternPopup", parent);
  RectOf(root)->Stretch();
  root->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0);
  auto* pane = root->AddComponent<MMLanternPane>();
  pane->menu = menu;
  GameObject* dim = Panel("Dim", root, engine::Color(0, 0, 0, 0.6f));
  // The margins run left, bottom, right, top, so only the top bar's height is left free.
  RectOf(dim)->Stretch(0, 0, 0, TopBarH);
  GameObject* box = Panel("Box", dim, PanelColour);
  RectOf(box)->Place({0.5f, 0.5f}, {BoxW, BoxH});
  pane->vRT = AddZoom(box, 0.9f, 0.9f, 0.2f, false);
  // The root goes inactive only when the closing zoom has ended; doing it sooner would cut the
  // animation off.
  pane->vRT->onTransitionOutEnd += [root] { root->SetActive(false); };
  auto* ctrl = box->AddComponent<VUI::UIDraggerDropperController>();
  pane->controller = ctrl;

  engine::Label* title = PlacedLabel(box, "Title", {0.5f, 1}, {BoxW - 20, 56}, {0, -12}, 34);
  title->color = GoldText;
  MMLocalisedText::Bind(title, "~MenuLanterns");

  // ---- the five slots ----
  for (int i = 0; i < 5; ++i) {
    // Slot 0 sits at x = -204, slot 2 in the middle and slot 4 at 204.
    const Vector2 at{(static_cast<float>(i) - 2) * SlotPitch, -SlotsTop};
    // What stays when the slot is still closed: a dim frame with a padlock.
    GameObject* closed = Panel("ClosedSlot", box, FrameColour);
    RectOf(closed)->Place({0.5f, 1}, {SlotSize, SlotSize}, at, {0.5f, 1});
    GameObject* pad = Rect("Lock", closed);
    RectOf(pad)->Place({0.5f, 0.5f}, {40, 40});
    auto* padImg = pad->AddComponent<engine::Image>();
    padImg->sprite = MMLanternArt::Padlock();
    padImg->color = engine::Color(1, 1, 1, 0.35f);
    GameObject* slotGo = Panel("Slot", box, CardColour);
    RectOf(slotGo)->Place({0.5f, 1}, {SlotSize, SlotSize}, at, {0.5f, 1});
    slotGo->AddComponent<MMLanternSlot>();
    engine::Label* plus = Text(slotGo, "Empty", 44);
    plus->text = '+';
    plus->color = engine::Color(1, 1, 1, 0.25f);
    GameObject* hilite = Panel("HiLite", slotGo, VUI::UIDropper::HiLiteOff);
    RectOf(hilite)->Stretch();
    // The highlight covers the whole slot, so it must let touches through to what lies beneath.
    hilite->GetComponent<engine::Image>()->raycastTarget = false;
    auto* dropper = slotGo->AddComponent<VUI::UIDropper>();
    dropper->Location = VUI::MMDragNDropLocation::Slot;
    // Slot ids follow on from FirstSlotId in the same left to right order as EquipSlots.
    dropper->SlotId = PDSlotPack::FirstSlotId + i;
    dropper->HiLiteImage = hilite->GetComponent<engine::Image>();
    // Added after the plus sign, so an equipped lantern's picture is drawn over it.
    dropper->myDraggerItem = Picture(slotGo, "Lantern", 86);
    engine::Label* x = nullptr;
    // The button gets no action here; it is handed over through the dropper's removeButton and
    // starts hidden.
    dropper->removeButton = Button("Remove", slotGo, engine::Color(0.55f, 0.2f, 0.16f, 1), 22, {}, &x);
    x->text = "\u00d7";
    RectOf(&dropper->removeButton->gameObject())->Place({1, 1}, {30, 30}, {6, 6}, {1, 1});
    dropper->removeButton->gameObject().SetActive(false);
    ctrl->EquipSlots.push_back(dropper);
  }

  // ---- what the slots give together ----
  pane->ComboCaption = PlacedLabel(box, "ComboCaption", {0.5f, 1}, {BoxW - 30, 28}, {0, -SlotsTop - SlotSize - 10}, 20);
  pane->ComboCaption->color = engine::Color(0.75f, 0.85f, 0.78f, 1);
  pane->ComboStats = PlacedLabel(box, "ComboStats", {0.5f, 1}, {BoxW - 30, 70}, {0, -SlotsTop - SlotSize - 40}, 20,
                                 engine::TextAlignV::Top);
  // The pane and the controller share this label: UpdateCaption reads its text to choose the
  // caption.
  ctrl->ComboStats = pane->ComboStats;

  // ---- the strip ----
  GameObject* view = Rect("Inventory", box);
  RectOf(view)->Stretch(8, StripBottom, 8, StripTop);
  view->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.18f);  // catches drags and drops
  view->AddComponent<engine::RectMask>();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->vertical = false;
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  GameObject* content = Rect("Content", view);
  engine::RectTransform* crt = RectOf(content);
  // Anchored to the left edge at full height with its pivot there too, so a change of width
  // extends the content to the right and leaves the first card in place.
  crt->anchorMin = {0, 0};
  crt->anchorMax = {0, 1};
  crt->pivot = {0, 1};
  crt->offsetMin = {0, 0};
  crt->offsetMax = {Item::Width, 0};
  auto* layout = content->AddComponent<engine::HorizontalLayoutGroup>();
  layout->spacing = StripGap;
  layout->padding.left = StripGap / 2;
  layout->padding.top = 8;
  // Cards keep their own height of 430 and are not stretched to the strip.
  layout->childForceExpandHeight = false;
  scroll->content = crt;
  ctrl->Scroller = scroll;
  ctrl->inventoryTrans = crt;
  // One step along the strip is a card and its gap, 168 + 8 = 176.
  ctrl->ItemWidth = Item::Width + StripGap;
  auto* strip = view->AddComponent<VUI::UIDropper>();
  strip->Location = VUI::MMDragNDropLocation::Inventory;
  strip->HiLiteImage = view->GetComponent<engine::Image>();
  ctrl->InventoryContent = strip;

  engine::Label* cl = nullptr;
  pane->ButtonClose = Button("Close", box, MutedColour, 30, [pane] { pane->OnClose(); }, &cl);
  RectOf(&pane->ButtonClose->gameObject())->Place({0.5f, 0}, {240, 76}, {0, 18}, {0.5f, 0});
  MMLocalisedText::Bind(cl, "~MenuClose");

  // The ghost follows the finger over everything else in the box.
  VUI::UIDragger* ghost = Picture(box, "Ghost", 100);
  ghost->GetComponent<engine::Image>()->raycastTarget = false;
  ctrl->DragGhost = ghost;

  root->SetActive(false);
  return pane;
}

// Safe to repeat: the loadout and the cards are made once, and a later call only renews the links.
// It does nothing until the player, the data and the controller are there, and Init tries again if
// the loadout is still missing.
void MMLanternPane::InitAfterStartup() {
  GameEngine* ge = GameEngine::Instance();
  if (!ge || !ge->Player() || !ge->Data() || !controller) return;
  if (!loadout_) loadout_ = std::make_unique<MMLanternLoadout>(*ge->Player(), ge->Weapons(), ge->Data()->GetLanternPack());
  controller->loadout = loadout_.get();
  loadout_->onSeen = [this](int32_t id) {
    if (Item* item = GetItem(id)) Show(item->NewBadge, false);
  };
  if (items.empty()) {
    GameObject* content = &controller->inventoryTrans->gameObject();
    for (int32_t id : loadout_->LanternIds()) {
      Item* item = Item::Create(content, this, id);
      items.push_back(item);
      // The cards and the controller's list are filled together, so both follow the order of the
      // lantern table.
      controller->LanternList.push_back(item->dragger);
    }
  }
  controller->onReveal = [this](VUI::UIDragger& d, int place) {
    // The first card starts at 0 and fades in at once; each later place starts one delay further
    // below zero.
    if (Item* item = GetItem(d.GetLanternId()))
      item->StartFadeIn(-VUI::UIDraggerDropperController::RevealDelayPerItem * static_cast<float>(place));
  };
  // The loadout, the list of draggers and onReveal are all set before this call, so the controller
  // starts with them in place.
  controller->Init();
  for (Item* item : items) {
    item->InitGDLanternItem();
    item->SetDnD(controller, controller->InventoryContent);
  }
}

MMLanternInventoryItem* MMLanternPane::GetItem(int32_t lanternId) const {
  for (Item* item : items)
    if (item->LanternId == lanternId) return item;
  return nullptr;
}

void MMLanternPane::InitInventory() {
  for (Item* item : items) item->UpdateDataInfo();
}

void MMLanternPane::CheckAllLanternUpgradeAvailability() {
  InitInventory();
  if (controller) controller->CheckAllLanternUpgradeAvailability();
}

void MMLanternPane::Init(std::function<void()> closeEvent) {
  onClose = std::move(closeEvent);
  // A pane opened before the startup step has succeeded gets it now; if that fails as well,
  // nothing is shown.
  if (!loadout_) InitAfterStartup();
  if (!controller || !loadout_) return;
  ShowPopup();
  // The lanterns as they are now (found, lit or upgraded since the last opening).
  CheckAllLanternUpgradeAvailability();
  for (Item* item : items) {
    // The dragger holds a copy of the stats, which does not follow later upgrades, so it is taken
    // afresh at each opening.
    if (const GDLanternItem* l = loadout_->GetLantern(item->LanternId)) item->dragger->lanData = *l;
    item->dragger->RefreshVisual();
    // Each lantern is first marked as not in use, which clears the marks of the last opening
    // before the slots are laid out.
    controller->SetInventoryItemInUse(item->LanternId, false);
  }
  controller->InitLanternSlotSetup();
  controller->RevealLanterns();
  UpdateCaption();
  if (menu) {
    menu->ShowTopResourcePane();
    if (menu->MusicManager) menu->MusicManager->RequestMusic();
  }
}

void MMLanternPane::LanternChanged(int32_t lanternId) {
  CheckAllLanternUpgradeAvailability();
  if (Item* item = GetItem(lanternId)) {
    item->UpdateDataInfo();
    // A lantern that is equipped keeps its picture out of the strip.
    if (PDPack* pd = Pd(); pd && pd->Slot.IsLanternEquiped(lanternId)) item->dragger->SetAlpha(0);
  }
  if (controller) controller->UpdateSpecAfterLanternUpgrade();
  UpdateCaption();
}

void MMLanternPane::UpdateCaption() {
  // The caption depends on the stats text alone: empty text means nothing is equipped to describe.
  // Call this after the stats have changed.
  const bool any = ComboStats && !ComboStats->text.empty();
  if (ComboCaption) SetText(ComboCaption, Tr(any ? "~LanternCombo" : "~LanternComboNone"));
}

// The stats label can change during a drag without a call to the pane, so the caption is checked
// on each update.
void MMLanternPane::Update() { UpdateCaption(); }

void MMLanternPane::LanguageChanged() {
  UpdateCaption();
  // A closed pane can skip its cards, as Init re-reads them at the next opening.
  if (gameObject().activeSelf()) InitInventory();
}

void MMLanternPane::OnClose() {
  Hide();
  if (onClose) {
    // The callback is taken out and cleared before it runs. If it opens the pane again with a new
    // callback, that one is kept, and a second close does not repeat the old one.
    auto notify = std::move(onClose);
    onClose = nullptr;
    notify();
  }
  if (menu) {
    menu->PlayScreenTransition();
    menu->HideTopResourcePaneIfRequire();
    // Lanterns seen here are new no more.
    if (menu->BottomPane && menu->BottomPane->BtnLantern)
      if (auto* mb = menu->BottomPane->BtnLantern->gameObject().GetComponent<MMButton>()) mb->CheckHasNew();
  }
}

}  // namespace ug
