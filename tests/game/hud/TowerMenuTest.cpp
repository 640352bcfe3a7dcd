// The tower menu over a tapped spot: which buttons it shows and enables, the two-tap
// confirmation, the busy menu turning into the next one, boosting repeatedly, and
// the range ring.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "game/hud/LEManagerHUD.h"
#include "tests/game/hud/TowerActionFixture.h"

namespace ugtest {
namespace {

using ug::TowerActionCheck;
using ug::TowerMenuKind;
namespace Bit = ug::TowerMenuButtonBit;

class TowerMenuTest : public TowerActionTest {
 protected:
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) tm->ManualUpdate(runner->SpiritMana, 1.0f / 60.0f);
  }
};

TEST_F(TowerMenuTest, BuildMenuShowsOwnedTowersAndGreysWhatManaCannotPay) {
  StartLevel(20);
  hud->ShowTowerUI(spots[0]);
  EXPECT_EQ(tm->menuKind, TowerMenuKind::Build);
  EXPECT_EQ(tm->selectedTowerPlacement, spots[0]);
  EXPECT_EQ(hud->sfxPlayed.back(), "acTowerMenuUp");

  struct Expect {
    ug::HUD_TowerButton* button;
    bool shown, interactable;
    TowerActionCheck reason;
  };
  for (const Expect& e : {Expect{&tm->BTN_Peashooter, true, true, TowerActionCheck::Ok},
                          Expect{&tm->BTN_Cannon, true, false, TowerActionCheck::NotEnoughMana},
                          Expect{&tm->BTN_Slow, false, false, TowerActionCheck::Masked},  // not owned
                          Expect{&tm->BTN_Poison, false, false, TowerActionCheck::Masked},
                          Expect{&tm->BTN_MoveHere, true, true, TowerActionCheck::Ok},
                          Expect{&tm->BTN_Upgrade, false, false, TowerActionCheck::NotReady},
                          Expect{&tm->BTN_Boost, false, false, TowerActionCheck::NotReady},
                          Expect{&tm->BTN_Sell, false, false, TowerActionCheck::NotReady}}) {
    SCOPED_TRACE(e.button->theButtonBit);
    EXPECT_EQ(e.button->shown, e.shown);
    EXPECT_EQ(e.button->interactable, e.interactable);
    EXPECT_EQ(e.button->reason, e.reason);
  }
  EXPECT_FLOAT_EQ(tm->BTN_Cannon.cost, 30);
  // Mana arriving enables the greyed button on the next frame.
  runner->SpiritMana = 30;
  Tick();
  EXPECT_TRUE(tm->BTN_Cannon.interactable);
}

TEST_F(TowerMenuTest, LevelMasksShapeTheBuildMenu) {
  StartLevel(100);
  hud->SetTowerMask(Bit::Slow, Bit::Peashooter);
  hud->ShowTowerUI(spots[0]);
  EXPECT_FALSE(tm->BTN_Peashooter.shown);  // owned but excluded
  EXPECT_TRUE(tm->BTN_Slow.shown);         // not owned but included
  EXPECT_TRUE(tm->BTN_Cannon.shown);

  // A spot marked as the move-here target offers only move-here.
  spots[1]->MarkAsMoveHere(true);
  hud->ShowTowerUI(spots[1]);
  for (ug::HUD_TowerButton* b : tm->Buttons()) EXPECT_EQ(b->shown, b == &tm->BTN_MoveHere) << b->theButtonBit;
  EXPECT_EQ(tm->BTN_Cannon.reason, TowerActionCheck::MoveHereOnly);
}

TEST_F(TowerMenuTest, EveryActionTakesTwoTapsOnTheSameButton) {
  StartLevel(100);
  hud->ShowTowerUI(spots[0]);
  tm->OnClick_Build(Bit::Peashooter);
  EXPECT_TRUE(spots[0]->IsEmpty());  // the first tap never builds
  EXPECT_TRUE(tm->BTN_Peashooter.isSelected);
  EXPECT_TRUE(tm->confirmMarkerShown);
  EXPECT_TRUE(tm->ghostRingShown);
  EXPECT_FLOAT_EQ(tm->ghostRingTarget, 1.0f);  // the option's range
  EXPECT_EQ(hud->sfxPlayed.back(), "acTowerButtonPreview");

  tm->OnClick_Build(Bit::Cannon);  // a different button moves the selection
  EXPECT_FALSE(tm->BTN_Peashooter.isSelected);
  EXPECT_TRUE(tm->BTN_Cannon.isSelected);
  EXPECT_TRUE(spots[0]->IsEmpty());

  tm->OnClick_Build(Bit::Cannon);
  EXPECT_EQ(spots[0]->GetStatus(), ug::TowerPlacementStatus::Building);
  EXPECT_EQ(TowerAt(0)->Kind(), ug::TowerKind::Cannon);
  EXPECT_FLOAT_EQ(runner->SpiritMana, 70);
  EXPECT_EQ(hud->sfxPlayed.back(), "acTowerButtonConfirm");
  EXPECT_FALSE(tm->isVisible);
  EXPECT_EQ(tm->menuKind, TowerMenuKind::Hidden);
}

TEST_F(TowerMenuTest, BusyMenuTurnsIntoTheUpgradeMenuWhenTheBuildEnds) {
  StartLevel(100);
  ASSERT_TRUE(hud->BuildTower(spots[0], ug::HardedBaseTowerCode::Peashooter));
  hud->ShowTowerUI(spots[0]);
  EXPECT_EQ(tm->menuKind, TowerMenuKind::Busy);
  for (ug::HUD_TowerButton* b : tm->Buttons()) EXPECT_FALSE(b->shown);

  Finish(spots[0]);
  Tick();
  EXPECT_EQ(tm->menuKind, TowerMenuKind::Upgrade);
  EXPECT_TRUE(tm->BTN_Upgrade.shown);
  ASSERT_NE(tm->BTN_Upgrade.weaponData, nullptr);
  EXPECT_EQ(tm->BTN_Upgrade.weaponData->Id, tower::Pea2);
  EXPECT_FLOAT_EQ(tm->BTN_Upgrade.cost, 15);
  EXPECT_TRUE(tm->BTN_Sell.shown);
  EXPECT_FLOAT_EQ(tm->BTN_Sell.cost, 5);
  EXPECT_FALSE(tm->BTN_Boost.shown);  // no mana-boost lantern
  EXPECT_FALSE(tm->BTN_Peashooter.shown);

  tm->OnClick_Sell();
  tm->OnClick_Sell();
  EXPECT_EQ(spots[0]->GetStatus(), ug::TowerPlacementStatus::Selling);
  EXPECT_FLOAT_EQ(runner->SpiritMana, 95);
}

TEST_F(TowerMenuTest, BoostButtonStaysSelectedAndBoostsOnEveryFurtherTap) {
  StartLevel(100);
  Stand(0, tower::Pea1);
  hud->SetTowerMask(Bit::Boost, 0);
  tm->EnableManaBoostForAllTower(true);
  runner->SpiritMana = 12;  // two boosts at 5
  hud->ShowTowerUI(spots[0]);
  ASSERT_TRUE(tm->BTN_Boost.shown);
  EXPECT_FLOAT_EQ(tm->BTN_Boost.cost, 5);

  tm->OnClick_Boost();
  EXPECT_EQ(TowerAt(0)->boosts, 0);
  tm->OnClick_Boost();
  tm->OnClick_Boost();
  EXPECT_EQ(TowerAt(0)->boosts, 2);
  EXPECT_FLOAT_EQ(runner->SpiritMana, 2);
  EXPECT_TRUE(tm->isVisible);
  EXPECT_TRUE(tm->BTN_Boost.isSelected);
  // Out of mana the button greys out and further taps do nothing.
  EXPECT_FALSE(tm->BTN_Boost.interactable);
  tm->OnClick_Boost();
  EXPECT_EQ(TowerAt(0)->boosts, 2);
  EXPECT_FLOAT_EQ(runner->SpiritMana, 2);
}

TEST_F(TowerMenuTest, MoveHereSendsTheAvatarFromTheMenu) {
  StartLevel(100);
  hud->ShowTowerUI(spots[2]);
  tm->OnClick_MoveHere();
  EXPECT_EQ(avatar.moves, 0);
  EXPECT_FLOAT_EQ(tm->ghostRingTarget, 1.2f);
  tm->OnClick_MoveHere();
  EXPECT_EQ(avatar.current, spots[2]);
  EXPECT_TRUE(runner->movedAvatarToPosition);
  EXPECT_FALSE(spots[2]->GetCollider()->enabled());
}

TEST_F(TowerMenuTest, RangeRingGrowsToTheSpotAndFollowsTheTowerRange) {
  StartLevel(100);
  hud->ShowTowerUI(spots[0]);
  EXPECT_TRUE(tm->rangeRingShown);
  EXPECT_FLOAT_EQ(tm->rangeRingTarget, 0.5f);
  Tick();
  EXPECT_FLOAT_EQ(tm->rangeRingScale, 0.25f);  // halfway each frame
  Tick(10);
  EXPECT_FLOAT_EQ(tm->rangeRingScale, 0.5f);  // snapped once within 0.01

  Stand(1, tower::Pea1);
  hud->ShowTowerUI(spots[1]);
  Tick(12);
  EXPECT_FLOAT_EQ(tm->rangeRingScale, 1.0f);  // the tower's range
  hud->HideTowerUI();
  EXPECT_FALSE(tm->rangeRingShown);
  EXPECT_FALSE(tm->ghostRingShown);
  EXPECT_EQ(tm->selectedTowerPlacement, nullptr);
}

}  // namespace
}  // namespace ugtest
