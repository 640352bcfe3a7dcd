/*
 * Fills the store pane with two tabs of offer cards and carries out the exchange of gold for
 * paper. Build makes one card for each GoldToPaper record plus one energy card; a tab press shows
 * one group, hides the other and refreshes the texts. A press on a paper card locks its button and
 * asks through the menu's confirm box; accepting runs Exchange, saves and updates the bar, and
 * either answer leads back to UpdateExchangeButtons, which unlocks the button. The energy card
 * leaves the purchase to the menu and reads its price again on a timer.
 */
#include "game/menu/MMStorePane.h"

#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameEngine.h"
#include "game/menu/MMBars.h"
#include "game/menu/MainMenu2.h"
#include "game/menu/MenuUI.h"
#include "game/player/PDManager.h"
#include "game/services/GameEngineAnalytic.h"

namespace ug {

// One gold buys 25 base paper in each record (1250 / 50, 12500 / 500). PaperReceived and
// BonusPercent are stored apart and not computed, so change them together: 2500 with 5 percent
// gives 2625. A record with no bonus needs a description that takes only the base amount.
const std::array<MMExchangeRecord, 4> MMStorePane::GoldToPaper = {{
    {"exchange_paper01", "~IAPPaperNoBonusDesc", 1250, 1250, 0, 50},
    {"exchange_paper02", "~IAPPaperWithBonusDesc", 2500, 2625, 5, 100},
    {"exchange_paper03", "~IAPPaperWithBonusDesc", 5000, 5500, 10, 200},
    {"exchange_paper04", "~IAPPaperWithBonusDesc", 12500, 14500, 16, 500},
}};

namespace {

using namespace MenuUI;
constexpr float ItemW = 480, ItemH = 120, Gap = 14, TabH = 60;

// An offer: its name and description on the left, its price button on the right.
engine::GameObject* Card(engine::GameObject* parent, float y, engine::Label** name, engine::Label** description,
                         engine::Button** button, engine::Label** price, std::function<void()> press) {
  engine::GameObject* go = Panel("Exchange", parent, CardColour);
  RectOf(go)->Place({0.5f, 1}, {ItemW, ItemH}, {0, y}, {0.5f, 1});
  engine::GameObject* n = Rect("Name", go);
  RectOf(n)->Place({0, 1}, {280, 56}, {20, -8}, {0, 1});
  *name = Text(n, "Text", 34, engine::TextAlignH::Left);
  (*name)->color = GoldText;
  engine::GameObject* desc = Rect("Description", go);
  RectOf(desc)->Place({0, 0}, {290, 48}, {20, 8}, {0, 0});
  *description = Text(desc, "Text", 20, engine::TextAlignH::Left);
  *button = Button("Price", go, AccentColour, 30, std::move(press), price);
  (*price)->color = DarkText;
  RectOf(&(*button)->gameObject())->Place({1, 0.5f}, {150, 76}, {-16, 0}, {1, 0.5f});
  return go;
}

// Only the alpha comes from Color_On or Color_Off; the tab keeps the hue of ButtonColour.
void Tint(engine::Image* brush, bool on) {
  if (brush) brush->color = engine::Color(ButtonColour.r, ButtonColour.g, ButtonColour.b, (on ? Color_On : Color_Off).a);
}

}  // namespace

bool MMStorePane::Exchange(PDPack& pd, const MMExchangeRecord& r) {
  // Checked before anything is touched, so a refusal leaves both amounts alone. Exactly the price
  // is enough; 120 gold at a price of 100 leaves 20. Saving is left to the caller.
  if (pd.Gold.Value() < r.GoldPrice) return false;
  pd.Gold.Add(-r.GoldPrice);
  pd.Paper.Add(r.PaperReceived);
  return true;
}

// menu must be set before this runs, because the items copy the pointer. With a bar of 84 the tabs
// start at 156 and the lists at 156 + 60 + 16 = 232.
void MMStorePane::Build(float topBarHeight) {
  const float tabTop = topBarHeight + 72;
  auto tab = [&](const char* name, float x, const char* key, std::function<void()> press, engine::Image** brush) {
    engine::Label* l = nullptr;
    engine::Button* b = Button(name, &gameObject(), ButtonColour, 26, std::move(press), &l);
    RectOf(&b->gameObject())->Place({0.5f, 1}, {230, TabH}, {x, -tabTop}, {0.5f, 1});
    MMLocalisedText::Bind(l, key);
    *brush = b->GetComponent<engine::Image>();
    return b;
  };
  auto press = [this](void (MMStorePane::*open)()) {
    // Captures the member pointer by value, as the handler outlives this call.
    return [this, open] {
      if (menu) menu->PlayConfirm();
      (this->*open)();
    };
  };
  tab("PaperTab", -120, "~StoreTabPaper", press(&MMStorePane::OnGoldToPaperTab), &Brush_GoldToPaper);
  EnergyTab = tab("EnergyTab", 120, "~StoreTabEnergy", press(&MMStorePane::OnGoldToEnergyTab), &Brush_GoldToEnergy);

  const float listTop = tabTop + TabH + 16;
  GoldToPaperGroup = Rect("GoldToPaper", &gameObject());
  RectOf(GoldToPaperGroup)->Stretch();
  for (size_t i = 0; i < GoldToPaper.size(); ++i) {
    MMStoreItemButton* item = nullptr;
    engine::Label *name = nullptr, *desc = nullptr, *price = nullptr;
    engine::Button* button = nullptr;
    // Cards lie 134 apart (-232, -366 and so on). The press handler is left empty and added below,
    // since the item it calls does not exist yet.
    engine::GameObject* go = Card(GoldToPaperGroup, -listTop - static_cast<float>(i) * (ItemH + Gap), &name, &desc,
                                  &button, &price, {});
    item = go->AddComponent<MMStoreItemButton>();
    // Points into the static table, so the record outlives the item.
    item->record = &GoldToPaper[i];
    item->menu = menu;
    item->Name = name;
    item->Description = desc;
    item->theButton = button;
    item->Price = price;
    button->onClick += [item] { item->OnClick(); };
    SV_GoldToPaper.push_back(item);
  }
  GoldToEnergyGroup = Rect("GoldToEnergy", &gameObject());
  RectOf(GoldToEnergyGroup)->Stretch();
  engine::Label *name = nullptr, *desc = nullptr, *price = nullptr;
  engine::Button* button = nullptr;
  engine::GameObject* go = Card(GoldToEnergyGroup, -listTop, &name, &desc, &button, &price, {});
  SV_GoldToEnergy = go->AddComponent<MMStoreEnergyItem>();
  SV_GoldToEnergy->menu = menu;
  SV_GoldToEnergy->Name = name;
  SV_GoldToEnergy->Description = desc;
  SV_GoldToEnergy->theButton = button;
  SV_GoldToEnergy->Price = price;
  button->onClick += [item = SV_GoldToEnergy] { item->OnClick(); };
  // Bound once here, because the energy item's UpdateInfo does not write Name.
  MMLocalisedText::Bind(name, "~StoreEnergyName");
  GoldToEnergyGroup->SetActive(false);
}

void MMStorePane::OnFadeInStart() {
  const PDPack* pd = PlayerData();
  if (EnergyTab) Show(&EnergyTab->gameObject(), pd && pd->IsMenuVisible(MenuVisibilityType::Energy));
  // Opening on the paper tab keeps the energy list from showing while its tab is hidden.
  OnGoldToPaperTab();
}

void MMStorePane::OnGoldToPaperTab() {
  Show(GoldToPaperGroup, true);
  Show(GoldToEnergyGroup, false);
  Tint(Brush_GoldToPaper, true);
  Tint(Brush_GoldToEnergy, false);
  UpdateExchangeButtons();
}

void MMStorePane::OnGoldToEnergyTab() {
  Show(GoldToPaperGroup, false);
  Show(GoldToEnergyGroup, true);
  Tint(Brush_GoldToPaper, false);
  Tint(Brush_GoldToEnergy, true);
  UpdateExchangeButtons();
}

void MMStorePane::UpdateExchangeButtons() {
  for (MMStoreItemButton* b : SV_GoldToPaper) b->UpdateInfo();
  if (SV_GoldToEnergy) SV_GoldToEnergy->UpdateInfo();
}

// ---------------------------------------------------------------- energy

void MMStoreEnergyItem::UpdateInfo() {
  const PDPack* pd = PlayerData();
  if (!pd) return;
  const PDEnergyPack& e = pd->Energy;
  // One missing point is not sold: at 29 of 30 the card reads full and shows an icon in place of
  // the price, at 28 it offers the refill.
  const bool canTopUp = e.MaxEnergy - e.Energy > 1;
  SetText(Description, canTopUp ? TrF("~ExchangeG2EDetail2", e.MaxEnergy, e.RechargeRate) : Tr("~StoreEnergyFull"));
  SetText(Price, canTopUp ? engine::StringFormat("{0:N0}<sprite=2>", e.GoldRequiredForTopup()) : "<sprite=4>");
  if (auto* bg = theButton->GetComponent<engine::Image>()) bg->color = canTopUp ? AccentColour : MutedColour;
}

void MMStoreEnergyItem::OnClick() {
  // No test for full energy here; the menu's box makes it.
  if (menu) menu->Popup_EnergyTopup();
}

void MMStoreEnergyItem::Update() {
  // Energy recharges while the pane is open; the price follows twice a second.
  refreshTimer_ -= engine::Time::unscaledDeltaTime();
  // The timer starts at 0, so the first Update refreshes at once. It runs on unscaled time.
  if (refreshTimer_ > 0) return;
  refreshTimer_ = 0.5f;
  if (PDPack* pd = PlayerData()) pd->Energy.UpdateAndCheckForChange();
  UpdateInfo();
}

void MMStoreItemButton::UpdateInfo() {
  if (!record) return;
  // Undoes the lock set by OnClick.
  theButton->interactable = true;
  SetText(Price, engine::StringFormat("{0:N0}<sprite=2>", record->GoldPrice));
  SetText(Name, engine::StringFormat("{0:N0}<sprite=5>", record->PaperReceived));
  const std::string base = engine::StringFormat("{0:N0}", record->BasePaper);
  SetText(Description, record->BonusPercent != 0 ? TrF(record->DescriptionKey, base, record->BonusPercent)
                                                 : TrF(record->DescriptionKey, base));
}

void MMStoreItemButton::OnClick() {
  if (!record || !menu) return;
  // Locked until the box is answered, so a second press cannot open it again.
  theButton->interactable = false;
  // The callbacks hold the record and the menu, not this item.
  const MMExchangeRecord* r = record;
  MainMenu2* m = menu;
  auto refresh = [m] {
    if (auto* store = dynamic_cast<MMStorePane*>(m->GetMMPane(MenuPane::StorePane))) store->UpdateExchangeButtons();
  };
  m->Popup_ExchangeG2P(r->GoldPrice, r->PaperReceived, [m, r, refresh] {
    GameEngine* ge = GameEngine::Instance();
    PDManager* pdm = ge ? ge->Player() : nullptr;
    // Gold is first checked here, on accepting. A missing player manager ends in the same refusal
    // as too little gold.
    if (!pdm || !MMStorePane::Exchange(pdm->GetData(), *r)) {
      m->PlayDenied();
      m->Popup_Info(Tr("~MenuStore"), Tr("~NEGold"), "", {});
      if (m->TopResourcePane) m->TopResourcePane->ShakeGold();
    } else {
      pdm->Save();
      m->PlayConfirm();
      m->UpdateEnergyPaperGold();
      GameEngineAnalytic::GoldToPaper(r->PaperReceived, r->Key);
    }
    // Runs after success and refusal alike, or the pressed button would stay locked.
    refresh();
  }, refresh);
}

}  // namespace ug
