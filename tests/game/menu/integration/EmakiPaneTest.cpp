// The catalogue pane over a booted game: it shows the creatures and towers the save has
// met (one entry per kind), new ones with a badge until pressed, and the tabs' and the
// bottom bar's badges follow.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/menu/MMBars.h"
#include "game/menu/MMEmakiPane.h"
#include "tests/game/menu/MenuBoot.h"
#include "tests/support/TempDir.h"

using namespace ug;

namespace {

// Beetle and MossBeetle are two forms of one kind. The pane lists a kind once, under its first
// form's id, so Beetle has an entry and MossBeetle has none.
constexpr int32_t Beetle = 3000101, MossBeetle = 3000102, Ant = 3000201, Peashooter = 1000101;

class EmakiPane : public ::testing::Test {
 protected:
  // GTEST_SKIP and a failed ASSERT both return from here, and gtest then leaves the test body out,
  // so the bodies can use g and pane without checking them.
  void SetUp() override {
    if (!ugtest::MenuBoot::PackageBuilt()) GTEST_SKIP() << "package not built";
    g = std::make_unique<ugtest::MenuBoot>(data.Path());
    ASSERT_TRUE(g->ToMenu());
    pane = g->Menu()->EmakiPane;
  }
  PDPack& Pd() { return g->Player().GetData(); }
  // Leaves the pane first when it is already current, so that going to it again shows records a
  // test has added since. Both waits are needed because the UI is blocked while panes change.
  void Open() {
    MainMenu2* m = g->Menu();
    if (m->CurrentPane() == MenuPane::EmakiPane) m->Back();
    ASSERT_TRUE(g->Until([&] { return !m->IsUIBlocked(); }));
    m->Goto(MenuPane::EmakiPane);
    ASSERT_TRUE(g->Until([&] { return pane->IsShown() && !m->IsUIBlocked(); }));
  }
  // Matches the id an entry is listed under, so a later form gives null even when its kind is on
  // the pane.
  MMEmakiInfo* EntryOf(int32_t id) {
    for (MMEmakiInfo* e : pane->entries)
      if (e->ObjectId == id) return e;
    return nullptr;
  }

  // Declared before g, so it is destroyed after it: the game goes before the directory that holds
  // its save.
  ugtest::TempDir data;
  std::unique_ptr<ugtest::MenuBoot> g;
  MMEmakiPane* pane = nullptr;
};

}  // namespace

TEST_F(EmakiPane, ShowsWhatTheSaveHasMet) {
  Open();
  ASSERT_NE(EntryOf(Beetle), nullptr);
  EXPECT_EQ(EntryOf(MossBeetle), nullptr) << "one entry per kind";
  EXPECT_FALSE(EntryOf(Beetle)->gameObject().activeSelf()) << "nothing met on a new save";
  EXPECT_TRUE(pane->EmptyText->gameObject().activeSelf());
  EXPECT_EQ(pane->viewType, MMEmakiPane::ViewType::Insect) << "creatures first";

  // A level met beetles in two forms (as a level's waves record them) and built a tower.
  Pd().Creature.GetCreature(Beetle, true);
  // Passing true creates the missing record. With this second one the Beetle entry counts two
  // forms, although no entry of its own appears for MossBeetle.
  Pd().Creature.GetCreature(MossBeetle, true);
  PDTowerItem* pea = Pd().Tower.GetTower(Peashooter, true);
  // Clearing the flag on the tower alone lets the test tell the two tabs' badges apart: insects
  // new, towers not.
  pea->IsNew = false;
  Open();
  MMEmakiInfo* beetle = EntryOf(Beetle);
  EXPECT_TRUE(beetle->gameObject().activeSelf());
  EXPECT_FALSE(EntryOf(Ant)->gameObject().activeSelf()) << "never met";
  EXPECT_FALSE(pane->EmptyText->gameObject().activeSelf());
  EXPECT_EQ(beetle->Title->text, "Beetle");
  EXPECT_NE(beetle->Description->text.find("Forms met: 2 of 4"), std::string::npos) << beetle->Description->text;
  EXPECT_TRUE(beetle->NewBadge->activeSelf());
  EXPECT_TRUE(pane->InsectTab->IsNew());
  EXPECT_FALSE(pane->TowerTab->IsNew()) << "the tower was seen already";

  // Goes through the tab's real button, so the switch of view and of the two scroll views is
  // tested together.
  pane->TowerTab->gameObject().GetComponent<engine::Button>()->Press();
  EXPECT_EQ(pane->viewType, MMEmakiPane::ViewType::Tower);
  EXPECT_TRUE(pane->TowerScrollview->gameObject().activeSelf());
  EXPECT_FALSE(pane->InsectScrollview->gameObject().activeSelf());
  EXPECT_TRUE(EntryOf(Peashooter)->gameObject().activeSelf());
  EXPECT_NE(EntryOf(Peashooter)->Description->text.find("Levels unlocked: 1 of 5"), std::string::npos);
  // A kind known only by a later form (the first cannon held without a record).
  Pd().Tower.GetTower(1000302, true);
  Open();
  pane->ShowTowerView();
  ASSERT_TRUE(EntryOf(1000301)->gameObject().activeSelf());
  // The count follows the form's level, not the number of records: the single record of 1000302
  // gives 2 of 5.
  EXPECT_NE(EntryOf(1000301)->Description->text.find("Levels unlocked: 2 of 5"), std::string::npos);
  EXPECT_FALSE(EntryOf(1000301)->NewBadge->activeSelf()) << "its first form has no record to be new";
}

TEST_F(EmakiPane, PressingANewEntryClearsItsBadgesDownToTheBottomBar) {
  Pd().Creature.GetCreature(Beetle, true);
  Open();
  auto* bottomBadge = g->Menu()->BottomPane->BtnEmaki->gameObject().GetComponent<MMButton>();
  // The record went straight into the save, so the bar's badge is brought up to date by hand
  // before the press.
  bottomBadge->CheckHasNew();
  ASSERT_TRUE(bottomBadge->IsNew());
  MMEmakiInfo* beetle = EntryOf(Beetle);
  beetle->gameObject().GetComponent<engine::Button>()->Press();
  EXPECT_FALSE(Pd().Creature.GetCreature(Beetle, false)->IsNew);
  EXPECT_FALSE(beetle->NewBadge->activeSelf());
  EXPECT_FALSE(pane->InsectTab->IsNew());
  // CheckHasNew is not called again here, so the press on the entry must itself have refreshed the
  // bar.
  EXPECT_FALSE(bottomBadge->IsNew()) << "no new entry is left";
}
