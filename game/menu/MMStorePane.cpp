#include "game/menu/MMStorePane.h"

#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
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

const std::array<MMExchangeRecord, 4> MMStorePane::GoldToPaper = {{
    {"exchange_paper01", "~IAPPaperNoBonusDesc", 1250, 1250, 0, 50},
    {"exchange_paper02", "~IAPPaperWithBonusDesc", 2500, 2625, 5, 100},
    {"exchange_paper03", "~IAPPaperWithBonusDesc", 5000, 5500, 10, 200},
    {"exchange_paper04", "~IAPPaperWithBonusDesc", 12500, 14500, 16, 500},
}};

namespace {

using namespace MenuUI;
constexpr float ItemW = 480, ItemH = 120, Gap = 14;

}  // namespace

bool MMStorePane::Exchange(PDPack& pd, const MMExchangeRecord& r) {
  if (pd.Gold.Value() < r.GoldPrice) return false;
  pd.Gold.Add(-r.GoldPrice);
  pd.Paper.Add(r.PaperReceived);
  return true;
}

void MMStorePane::Build(float topBarHeight) {
  for (size_t i = 0; i < GoldToPaper.size(); ++i) {
    engine::GameObject* go = Panel("Exchange", &gameObject(), CardColour);
    RectOf(go)->Place({0.5f, 1}, {ItemW, ItemH}, {0, -topBarHeight - 90 - i * (ItemH + Gap)}, {0.5f, 1});
    auto* item = go->AddComponent<MMStoreItemButton>();
    item->record = &GoldToPaper[i];
    item->menu = menu;
    engine::GameObject* name = Rect("Name", go);
    RectOf(name)->Place({0, 1}, {280, 56}, {20, -8}, {0, 1});
    item->Name = Text(name, "Text", 34, engine::TextAlignH::Left);
    item->Name->color = GoldText;
    engine::GameObject* desc = Rect("Description", go);
    RectOf(desc)->Place({0, 0}, {280, 44}, {20, 10}, {0, 0});
    item->Description = Text(desc, "Text", 20, engine::TextAlignH::Left);
    item->theButton = Button("Price", go, AccentColour, 30, [item] { item->OnClick(); }, &item->Price);
    item->Price->color = DarkText;
    RectOf(&item->theButton->gameObject())->Place({1, 0.5f}, {150, 76}, {-16, 0}, {1, 0.5f});
    SV_GoldToPaper.push_back(item);
  }
}

void MMStorePane::UpdateExchangeButtons() {
  for (MMStoreItemButton* b : SV_GoldToPaper) b->UpdateInfo();
}

void MMStoreItemButton::UpdateInfo() {
  if (!record) return;
  theButton->interactable = true;
  SetText(Price, engine::StringFormat("{0:N0}<sprite=2>", record->GoldPrice));
  SetText(Name, engine::StringFormat("{0:N0}<sprite=5>", record->PaperReceived));
  const std::string base = engine::StringFormat("{0:N0}", record->BasePaper);
  SetText(Description, record->BonusPercent != 0 ? TrF(record->DescriptionKey, base, record->BonusPercent)
                                                 : TrF(record->DescriptionKey, base));
}

void MMStoreItemButton::OnClick() {
  if (!record || !menu) return;
  theButton->interactable = false;
  const MMExchangeRecord* r = record;
  MainMenu2* m = menu;
  auto refresh = [m] {
    if (auto* store = dynamic_cast<MMStorePane*>(m->GetMMPane(MenuPane::StorePane))) store->UpdateExchangeButtons();
  };
  m->Popup_ExchangeG2P(r->GoldPrice, r->PaperReceived, [m, r, refresh] {
    GameEngine* ge = GameEngine::Instance();
    PDManager* pdm = ge ? ge->Player() : nullptr;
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
    refresh();
  }, refresh);
}

}  // namespace ug
