// The store's gold-to-paper exchange over a booted game: the offer is confirmed first, the
// exact price is enough, one gold short is refused with the not-enough-gold box, and a
// cancelled offer changes nothing; every button is usable again afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/menu/MMPBoxes.h"
#include "game/menu/MMStorePane.h"
#include "tests/game/menu/MenuBoot.h"
#include "tests/support/TempDir.h"

using namespace ug;

namespace {

class StorePane : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ugtest::MenuBoot::PackageBuilt()) GTEST_SKIP() << "package not built";
    g = std::make_unique<ugtest::MenuBoot>(data.Path());
    ASSERT_TRUE(g->ToMenu());
    MainMenu2* m = g->Menu();
    m->Goto(MenuPane::StorePane);
    ASSERT_TRUE(g->Until([&] { return m->StorePane->IsShown() && !m->IsUIBlocked(); }));
    // The tests use offers 1 and 3 directly, so a shorter list must stop here and not at an index
    // past its end.
    ASSERT_EQ(m->StorePane->SV_GoldToPaper.size(), 4u);
    second = m->StorePane->SV_GoldToPaper[1];
  }
  PDPack& Save() { return g->Player().GetData(); }
  std::string SaveFile() const {
    std::ifstream in(g->Player().saveFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Goes through Add with the difference, which may be negative: from 500 down to 99 it adds -401.
  void SetGold(int32_t gold) { Save().Gold.Add(gold - Save().Gold.Value()); }

  // Declared before g, so that the game is gone before its directory.
  ugtest::TempDir data;
  std::unique_ptr<ugtest::MenuBoot> g;
  MMStoreItemButton* second = nullptr;
};

}  // namespace

TEST_F(StorePane, OffersAreShownWithTheirPriceAndBonus) {
  EXPECT_EQ(second->Price->text, "100<sprite=2>");
  // 2,500 paper plus 5 %, which is 125, gives 2,625. The name shows the sum and the description
  // how it comes about.
  EXPECT_EQ(second->Name->text, "2,625<sprite=5>");
  EXPECT_EQ(second->Description->text, "2,500 paper plus a 5% bonus");
  // An offer without a bonus leaves that part of the sentence out.
  EXPECT_EQ(g->Menu()->StorePane->SV_GoldToPaper[0]->Description->text, "1,250 paper");
}

TEST_F(StorePane, TheExactPriceBuysThePaperAndIsSaved) {
  SetGold(100);
  const int32_t paper = Save().Paper.Value();
  const std::string before = SaveFile();
  second->theButton->Press();
  // The button stays disabled from the press until the box is answered, so a second press cannot
  // ask twice.
  EXPECT_FALSE(second->theButton->interactable) << "one offer at a time";
  ASSERT_TRUE(g->Menu()->ConfirmPopUp->IsOpen());
  g->Menu()->ConfirmPopUp->ButtonApply->Press();
  EXPECT_EQ(Save().Gold.Value(), 0);
  // The bonus is paid out as well, not just the 2,500 base amount.
  EXPECT_EQ(Save().Paper.Value(), paper + 2625);
  EXPECT_NE(SaveFile(), before);
  EXPECT_TRUE(second->theButton->interactable);
}

TEST_F(StorePane, OneGoldShortOrCancelledChangesNothing) {
  SetGold(99);
  const int32_t paper = Save().Paper.Value();
  second->theButton->Press();
  // The offer is still put to the player with 99 gold; the shortage is found only when it is
  // accepted, and the second box then reports it.
  g->Menu()->ConfirmPopUp->ButtonApply->Press();
  EXPECT_EQ(Save().Gold.Value(), 99);
  EXPECT_EQ(Save().Paper.Value(), paper);
  ASSERT_TRUE(g->Menu()->OkPopUp->IsOpen());
  EXPECT_EQ(g->Menu()->OkPopUp->Info1->text, "Not enough gold.");
  EXPECT_TRUE(second->theButton->interactable);

  g->Menu()->OkPopUp->ButtonOk->Press();
  // Gives the box time to close before the next offer is pressed.
  g->Frames(30);
  SetGold(500);
  g->Menu()->StorePane->SV_GoldToPaper[3]->theButton->Press();
  g->Menu()->ConfirmPopUp->ButtonCancel->Press();
  EXPECT_EQ(Save().Gold.Value(), 500);
  // A cancel has to enable the button again just as a purchase or a refusal does.
  EXPECT_TRUE(g->Menu()->StorePane->SV_GoldToPaper[3]->theButton->interactable);
}

TEST_F(StorePane, TheEnergyTabRefillsForGoldWhenEnergyIsPartOfTheGame) {
  MainMenu2* m = g->Menu();
  MMStorePane* store = m->StorePane;
  EXPECT_FALSE(store->EnergyTab->gameObject().activeSelf()) << "no energy menu yet";
  Save().SetMenuVisible(MenuVisibilityType::Energy, true);
  // Whether the tab is shown is settled when the pane opens, so after the flag is set the store
  // has to be left and entered again.
  m->Back();
  ASSERT_TRUE(g->Until([&] { return !m->IsUIBlocked(); }));
  m->Goto(MenuPane::StorePane);
  ASSERT_TRUE(g->Until([&] { return store->IsShown() && !m->IsUIBlocked(); }));
  ASSERT_TRUE(store->EnergyTab->gameObject().activeSelf());
  EXPECT_TRUE(store->GoldToPaperGroup->activeSelf()) << "the paper tab comes first";
  store->EnergyTab->Press();
  EXPECT_FALSE(store->GoldToPaperGroup->activeSelf());
  ASSERT_TRUE(store->GoldToEnergyGroup->activeSelf());

  // A reference into the live save, so the checks below see what a purchase does to the energy.
  PDEnergyPack& e = Save().Energy;
  e.Energy = e.MaxEnergy / 2;
  g->Frames(40);  // the offer follows the energy
  const int32_t price = e.GoldRequiredForTopup();
  // A price of 0 would make the two gold amounts tried below meaningless.
  ASSERT_GT(price, 0);
  EXPECT_EQ(store->SV_GoldToEnergy->Price->text, std::to_string(price) + "<sprite=2>");
  // Exactly the price is not enough here; one more is.
  SetGold(price);
  // The paper exchange accepts its exact price, but the refill needs at least one gold more.
  store->SV_GoldToEnergy->theButton->Press();
  ASSERT_TRUE(m->ConfirmPopUp->IsOpen());
  m->ConfirmPopUp->ButtonApply->Press();
  EXPECT_EQ(Save().Gold.Value(), price);
  EXPECT_LT(e.Energy, e.MaxEnergy);
  ASSERT_TRUE(m->OkPopUp->IsOpen());
  m->OkPopUp->ButtonOk->Press();
  g->Frames(30);
  SetGold(price + 1);
  const std::string before = SaveFile();
  store->SV_GoldToEnergy->theButton->Press();
  m->ConfirmPopUp->ButtonApply->Press();
  // Only the price is charged, so the one extra gold that was needed is still there.
  EXPECT_EQ(Save().Gold.Value(), 1);
  EXPECT_EQ(e.Energy, e.MaxEnergy);
  EXPECT_TRUE(SaveFile() != before);
  // The offer's text changes with the purchase itself; no frames are run in between.
  EXPECT_EQ(store->SV_GoldToEnergy->Description->text, "Your energy is full.");
}

TEST_F(StorePane, ThePaperOfferIsAskedAsAnExchange) {
  second->theButton->Press();
  ASSERT_TRUE(g->Menu()->ConfirmPopUp->IsOpen());
  EXPECT_EQ(g->Menu()->ConfirmPopUp->Title->text, "Exchange");
  // The question repeats price and amount exactly as the offer shows them, bonus included.
  EXPECT_EQ(g->Menu()->ConfirmPopUp->Info1->text, "Exchange 100<sprite=2> for 2,625<sprite=5>?");
  g->Menu()->ConfirmPopUp->ButtonCancel->Press();
}
