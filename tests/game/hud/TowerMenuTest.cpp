// The tower menu over a tapped spot: which buttons it shows and enables, the two-tap
// confirmation, the busy menu turning into the next one, boosting repeatedly, and
// the range ring.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/SceneCamera.h"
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
    for (int i = 0; i < frames; ++i) tm->ManualUpdate(runner->SpiritMana(), 1.0f / 60.0f);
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
  runner->Economy().SetSpiritMana(30);
  Tick();
  EXPECT_TRUE(tm->BTN_Cannon.interactable);
}

TEST_F(TowerMenuTest, LevelMasksShapeTheBuildMenu) {
  StartLevel(100);
  rules().SetTowerdMask(Bit::Slow, Bit::Peashooter);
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
  EXPECT_FLOAT_EQ(runner->SpiritMana(), 70);
  EXPECT_EQ(hud->sfxPlayed.back(), "acTowerButtonConfirm");
  EXPECT_FALSE(tm->isVisible);
  EXPECT_EQ(tm->menuKind, TowerMenuKind::Hidden);
}

TEST_F(TowerMenuTest, BusyMenuTurnsIntoTheUpgradeMenuWhenTheBuildEnds) {
  StartLevel(100);
  ASSERT_TRUE(rules().BuildTower(spots[0], ug::HardedBaseTowerCode::Peashooter));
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
  EXPECT_FLOAT_EQ(runner->SpiritMana(), 95);
}

TEST_F(TowerMenuTest, BoostButtonStaysSelectedAndBoostsOnEveryFurtherTap) {
  StartLevel(100);
  Stand(0, tower::Pea1);
  rules().SetTowerdMask(Bit::Boost, 0);
  rules().EnableManaBoostForAllTower(true);
  runner->Economy().SetSpiritMana(12);  // two boosts at 5
  hud->ShowTowerUI(spots[0]);
  ASSERT_TRUE(tm->BTN_Boost.shown);
  EXPECT_FLOAT_EQ(tm->BTN_Boost.cost, 5);

  tm->OnClick_Boost();
  EXPECT_EQ(TowerAt(0)->boosts, 0);
  tm->OnClick_Boost();
  tm->OnClick_Boost();
  EXPECT_EQ(TowerAt(0)->boosts, 2);
  EXPECT_FLOAT_EQ(runner->SpiritMana(), 2);
  EXPECT_TRUE(tm->isVisible);
  EXPECT_TRUE(tm->BTN_Boost.isSelected);
  // Out of mana the button greys out and further taps do nothing.
  EXPECT_FALSE(tm->BTN_Boost.interactable);
  tm->OnClick_Boost();
  EXPECT_EQ(TowerAt(0)->boosts, 2);
  EXPECT_FLOAT_EQ(runner->SpiritMana(), 2);
}

TEST_F(TowerMenuTest, MoveHereSendsTheAvatarFromTheMenu) {
  StartLevel(100);
  hud->ShowTowerUI(spots[2]);
  tm->OnClick_MoveHere();
  EXPECT_EQ(avatar.moves, 0);
  EXPECT_FLOAT_EQ(tm->ghostRingTarget, 1.2f);
  tm->OnClick_MoveHere();
  EXPECT_EQ(avatar.current, spots[2]);
  EXPECT_TRUE(runner->HasMovedAvatar());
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

TEST_F(TowerMenuTest, HudSoundsPlayOnTheHudSourceAtAVariedPitch) {
  host.clips.SetReadsPackage(false);
  host.clips.Set("SFX_Click", engine::AudioClip::Silent("click", 0.5f));
  StartLevel(100);
  ASSERT_NE(hud->asHUD, nullptr);
  EXPECT_FALSE(hud->asHUD->isPlaying());
  hud->ShowTowerUI(spots[0]);  // the package has no menu sound: the click stands in
  EXPECT_TRUE(hud->asHUD->isPlaying());
  EXPECT_GE(hud->asHUD->pitch(), 0.9f);
  EXPECT_LE(hud->asHUD->pitch(), 1.1f);
  EXPECT_FLOAT_EQ(hud->asHUD->pitch(), hud->lastSfxPitch);
}

TEST_F(TowerMenuTest, MenuFollowsItsSpotAndStaysOnScreen) {
  engine::GameObject* cam = world.CreateGameObject("MainCamera");
  cam->SetTag("MainCamera");
  auto* sc = cam->AddComponent<engine::SceneCamera>();
  sc->camera.SetPixelSize(540, 960);
  cam->transform().SetPosition(engine::Vector3(0, 0, -5));  // looking along +Z at the spots
  StartLevel(100);
  ASSERT_EQ(tm->mainCamera, sc);
  EXPECT_FLOAT_EQ(tm->rectHalfWidth, 210);
  EXPECT_FLOAT_EQ(tm->screenYMin, 96);

  hud->ShowTowerUI(spots[1]);  // in the middle of the screen
  Tick();
  EXPECT_NEAR(tm->menuPosition.x, 270, 0.5f);
  EXPECT_NEAR(tm->menuPosition.y, 480, 0.5f);

  // A spot far off screen: the menu stops at the edges (half the menu inside the
  // width, and inside the vertical limits 96..864 by half its height).
  for (const engine::Vector3& far : {engine::Vector3(-50, -50, 0), engine::Vector3(50, 50, 0)}) {
    spots[1]->transform().SetPosition(far);
    Tick();
    EXPECT_TRUE(tm->menuPosition.x == 210 || tm->menuPosition.x == 330) << tm->menuPosition.x;
    EXPECT_TRUE(tm->menuPosition.y == 246 || tm->menuPosition.y == 714) << tm->menuPosition.y;
  }
}

}  // namespace
}  // namespace ugtest
