// The HUD's tower actions: what each costs or refunds, when the menu's rules refuse
// it (and that a refusal charges nothing), and the mask bookkeeping behind the menu.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/physics/Collider.h"
#include "game/hud/LEManagerHUD.h"
#include "tests/game/hud/TowerActionFixture.h"

namespace ugtest {
namespace {

using ug::TowerActionCheck;
namespace Bit = ug::TowerMenuButtonBit;

// Drives the tower rules through a started level and compares their answers, the player's mana and
// the spot's state before and after each step. The plain tests walk one tower through its life,
// move the avatar, change masks in mid-level and run the pool dry. The refusals sit in a table of
// RuleCase entries, and one parameterised test plays each of them: start the level, arrange the
// situation, ask the check, then try the action. Checks and actions both go through rules(), while
// arrangements may also act on the spots directly. Timed steps stay unfinished until Finish is
// called, which is how the busy states are reached.
TEST(TowerBoostCost, RoundsHalvesToEven) {
  struct Case {
    float cost, multiplier, expected;
  };
  // The products 12.5, 7.5, 6.5 and 4.5 are exact ties and go to 12, 8, 6 and 4. Both directions
  // are needed: rounding halves up would give 13 for the first, and rounding them down would give
  // 7 for the second. 10 x 0.33 is no tie and goes to the nearest whole number, 3.
  for (const Case& c : {Case{25, 0.5f, 12}, Case{15, 0.5f, 8}, Case{13, 0.5f, 6}, Case{10, 0.33f, 3},
                        Case{30, 0.5f, 15}, Case{9, 0.5f, 4}}) {
    ug::GDTowerItem wd;
    wd.Cost = c.cost;
    wd.BoostCostMultiplier = c.multiplier;
    EXPECT_EQ(ug::LETowerRules::BoostCost(wd), c.expected) << c.cost << " x " << c.multiplier;
  }
}

TEST_F(TowerActionTest, EachActionChargesOrRefundsItsRecordAmount) {
  StartLevel(100);
  ug::TowerPlacement* tp = spots[0];
  EXPECT_FLOAT_EQ(rules().GetBuildCost(tower::Pea1), 10);
  EXPECT_FLOAT_EQ(rules().GetBuildCost(tower::Cannon1), 30);
  // An id without a record is priced at -1 and not 0, so a caller can tell "no price" from "free".
  EXPECT_FLOAT_EQ(rules().GetBuildCost(12345), -1);

  // Asserted rather than expected, because everything below works on this tower.
  ASSERT_TRUE(rules().BuildTower(tp, tower::Pea1));
  EXPECT_FLOAT_EQ(runner->SpiritMana(), 90);
  EXPECT_FLOAT_EQ(rules().GetUpgradeCost(tp), -1);  // nothing to price while it builds
  Finish(tp);

  // Each upgrade costs the next level's record.
  struct Level {
    int32_t next;
    float cost, manaAfter;
  };
  // Mana runs 90 - 15 = 75, then 75 - 25 = 50. The price is read before the upgrade, since it
  // belongs to the level that comes next and not to the one standing.
  for (const Level& l : {Level{tower::Pea2, 15, 75}, Level{tower::Pea3, 25, 50}}) {
    EXPECT_FLOAT_EQ(rules().GetUpgradeCost(tp), l.cost);
    ASSERT_TRUE(rules().UpgradeTower(tp));
    EXPECT_FLOAT_EQ(runner->SpiritMana(), l.manaAfter);
    // The charge is checked above while the upgrade still runs. It has to finish before the loop
    // goes round, because a busy tower refuses the next upgrade with NotReady.
    Finish(tp);
    EXPECT_EQ(tp->GetTowerData()->Id, l.next);
  }

  // Boosting needs the Boost bit and the tower's permission.
  rules().SetTowerdMask(Bit::Boost, 0);
  rules().EnableManaBoostForAllTower(true);
  EXPECT_FLOAT_EQ(rules().GetBoostCost(tp), 12);  // 25 x 0.5 = 12.5, halves to even
  ASSERT_TRUE(rules().BoostTower(tp));
  EXPECT_FLOAT_EQ(runner->SpiritMana(), 38);
  EXPECT_EQ(TowerAt(0)->boosts, 1);

  // Selling refunds the current record's Sell at once.
  EXPECT_FLOAT_EQ(rules().GetSellRefund(tp), 20);
  ASSERT_TRUE(rules().SellTower(tp));
  EXPECT_FLOAT_EQ(runner->SpiritMana(), 58);
  // The refund is already paid, but the spot stays taken until the sale has run its time.
  EXPECT_FALSE(tp->IsEmpty());
  Finish(tp);
  EXPECT_TRUE(tp->IsEmpty());
  // Still 38 + 20 = 58: the end of the sale must not pay a second time.
  EXPECT_FLOAT_EQ(runner->SpiritMana(), 58);
}

// One rule of the menu: the situation, the check that should refuse (or allow) it,
// and the action that must then change nothing.
struct RuleCase {
  // Shown by PrintTo when a case fails.
  const char* what;
  float mana;
  // Runs after the level has started, so it may change masks, mana, spots and the avatar.
  std::function<void(TowerActionTest&)> arrange;
  // Must leave the state alone: it runs a second time for the message when the expectation fails.
  std::function<TowerActionCheck(TowerActionTest&)> check;
  // Must return false when set, so a case that expects Ok has to leave it null.
  std::function<bool(TowerActionTest&)> act;  // null: the check alone
  TowerActionCheck expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RuleCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.what;
}

// The first two cases bracket the Pea1 price: 9 is refused and 10, exactly the cost, is enough.
// Most others start with 100 so that the arranged reason refuses and not the price. Where a price
// is tested on a standing tower, the arrangement lowers the mana afterwards.
const RuleCase kRuleCases[] = {
    {"build with mana short of the cost", 9, [](TowerActionTest&) {},
     [](TowerActionTest& t) { return t.rules().CheckBuild(t.spots[0], tower::Pea1); },
     [](TowerActionTest& t) { return t.rules().BuildTower(t.spots[0], tower::Pea1); },
     TowerActionCheck::NotEnoughMana},
    {"build with exactly the cost", 10, [](TowerActionTest&) {},
     [](TowerActionTest& t) { return t.rules().CheckBuild(t.spots[0], tower::Pea1); }, nullptr,
     TowerActionCheck::Ok},
    {"build a tower the player does not own", 100, [](TowerActionTest&) {},
     [](TowerActionTest& t) { return t.rules().CheckBuild(t.spots[0], tower::Slow1); },
     [](TowerActionTest& t) { return t.rules().BuildTower(t.spots[0], tower::Slow1); },
     TowerActionCheck::Masked},
    {"build an owned tower the level excludes", 100,
     [](TowerActionTest& t) { t.rules().SetTowerdMask(0, Bit::Peashooter); },
     [](TowerActionTest& t) { return t.rules().CheckBuild(t.spots[0], tower::Pea1); },
     [](TowerActionTest& t) { return t.rules().BuildTower(t.spots[0], tower::Pea1); }, TowerActionCheck::Masked},
    {"build a tower the level includes", 100, [](TowerActionTest& t) { t.rules().SetTowerdMask(Bit::Slow, 0); },
     [](TowerActionTest& t) { return t.rules().CheckBuild(t.spots[0], tower::Slow1); }, nullptr,
     TowerActionCheck::Ok},
    {"build a level-2 id", 100, [](TowerActionTest&) {},
     [](TowerActionTest& t) { return t.rules().CheckBuild(t.spots[0], tower::Pea2); }, nullptr,
     TowerActionCheck::UnknownTower},
    {"build on a spot marked as the move-here target", 100,
     [](TowerActionTest& t) { t.spots[0]->MarkAsMoveHere(true); },
     [](TowerActionTest& t) { return t.rules().CheckBuild(t.spots[0], tower::Pea1); },
     [](TowerActionTest& t) { return t.rules().BuildTower(t.spots[0], tower::Pea1); },
     TowerActionCheck::MoveHereOnly},
    {"build on a spot still building", 100,
     [](TowerActionTest& t) { t.spots[0]->BuildFromPool(t.Data(tower::Pea1)); },
     [](TowerActionTest& t) { return t.rules().CheckBuild(t.spots[0], tower::Cannon1); },
     [](TowerActionTest& t) { return t.rules().BuildTower(t.spots[0], tower::Cannon1); },
     TowerActionCheck::NotEmpty},
    {"upgrade a tower still building", 100,
     [](TowerActionTest& t) { t.spots[0]->BuildFromPool(t.Data(tower::Pea1)); },
     [](TowerActionTest& t) { return t.rules().CheckUpgrade(t.spots[0]); },
     [](TowerActionTest& t) { return t.rules().UpgradeTower(t.spots[0]); }, TowerActionCheck::NotReady},
    {"sell a tower still upgrading", 100,
     [](TowerActionTest& t) {
       t.Stand(0, tower::Pea1);
       // Called on the spot itself and not followed by Finish, so the tower is still upgrading
       // when the sale is tried.
       t.spots[0]->UpgradeTower(t.Data(tower::Pea2));
     },
     [](TowerActionTest& t) { return t.rules().CheckSell(t.spots[0]); },
     [](TowerActionTest& t) { return t.rules().SellTower(t.spots[0]); }, TowerActionCheck::NotReady},
    {"boost a tower being sold", 100,
     [](TowerActionTest& t) {
       // With the bit and the permission both in place, NoBoost cannot be the reason, which leaves
       // the running sale.
       t.rules().SetTowerdMask(Bit::Boost, 0);
       t.rules().EnableManaBoostForAllTower(true);
       t.Stand(0, tower::Pea1);
       t.spots[0]->SellTower();
     },
     [](TowerActionTest& t) { return t.rules().CheckBoost(t.spots[0]); },
     [](TowerActionTest& t) { return t.rules().BoostTower(t.spots[0]); }, TowerActionCheck::NotReady},
    {"sell on an empty spot", 100, [](TowerActionTest&) {},
     [](TowerActionTest& t) { return t.rules().CheckSell(t.spots[0]); },
     [](TowerActionTest& t) { return t.rules().SellTower(t.spots[0]); }, TowerActionCheck::NotReady},
    {"upgrade the last level", 100, [](TowerActionTest& t) { t.Stand(0, tower::Pea3); },
     [](TowerActionTest& t) { return t.rules().CheckUpgrade(t.spots[0]); },
     [](TowerActionTest& t) { return t.rules().UpgradeTower(t.spots[0]); }, TowerActionCheck::NotUpgradable},
    {"upgrade to a level the player does not own", 100,
     [](TowerActionTest& t) { t.Stand(0, tower::Cannon1); },
     [](TowerActionTest& t) { return t.rules().CheckUpgrade(t.spots[0]); },
     [](TowerActionTest& t) { return t.rules().UpgradeTower(t.spots[0]); }, TowerActionCheck::NotUpgradable},
    {"upgrade to a level the player has but the game data lacks", 100,
     [](TowerActionTest& t) {
       t.Stand(0, tower::Pea3);
       // Pea3 is the last level, so the cache now promises an upgrade that has no record. The
       // answer has to be the same refusal as for a plain last level.
       t.rules().TowerUpgradeBoostCache[tower::Pea3].HasNextUpgrade = true;
     },
     [](TowerActionTest& t) { return t.rules().CheckUpgrade(t.spots[0]); },
     [](TowerActionTest& t) { return t.rules().UpgradeTower(t.spots[0]); }, TowerActionCheck::NotUpgradable},
    {"upgrade with mana short of the next level", 100,
     [](TowerActionTest& t) {
       t.Stand(0, tower::Pea1);
       // One short of the 15 that Pea2 costs.
       t.runner->Economy().SetSpiritMana(14);
     },
     [](TowerActionTest& t) { return t.rules().CheckUpgrade(t.spots[0]); },
     [](TowerActionTest& t) { return t.rules().UpgradeTower(t.spots[0]); }, TowerActionCheck::NotEnoughMana},
    {"boost without the lanterns' mana boost", 100, [](TowerActionTest& t) { t.Stand(0, tower::Pea1); },
     [](TowerActionTest& t) { return t.rules().CheckBoost(t.spots[0]); },
     [](TowerActionTest& t) { return t.rules().BoostTower(t.spots[0]); }, TowerActionCheck::NoBoost},
    {"boost with the bit but no permission for the tower", 100,
     [](TowerActionTest& t) {
       t.Stand(0, tower::Pea1);
       t.rules().SetTowerdMask(Bit::Boost, 0);
     },
     [](TowerActionTest& t) { return t.rules().CheckBoost(t.spots[0]); },
     [](TowerActionTest& t) { return t.rules().BoostTower(t.spots[0]); }, TowerActionCheck::NoBoost},
    {"boost with mana short of the boost price", 100,
     [](TowerActionTest& t) {
       t.Stand(0, tower::Pea1);
       t.rules().SetTowerdMask(Bit::Boost, 0);
       t.rules().EnableManaBoostForAllTower(true);
       // The price is half of Pea1's cost, 10 x 0.5.
       t.runner->Economy().SetSpiritMana(4);  // the price is 5
     },
     [](TowerActionTest& t) { return t.rules().CheckBoost(t.spots[0]); },
     [](TowerActionTest& t) { return t.rules().BoostTower(t.spots[0]); }, TowerActionCheck::NotEnoughMana},
    {"move the avatar to the spot she is on", 100, [](TowerActionTest& t) { t.avatar.current = t.spots[0]; },
     [](TowerActionTest& t) { return t.rules().CheckMoveHere(t.spots[0]); },
     [](TowerActionTest& t) { return t.rules().MoveAvatarHere(t.spots[0]); }, TowerActionCheck::AvatarHere},
    {"build on the spot the avatar stands on", 100,
     [](TowerActionTest& t) { t.spots[0]->OccupiedByAvatar(true); },
     [](TowerActionTest& t) { return t.rules().CheckBuild(t.spots[0], tower::Pea1); },
     [](TowerActionTest& t) { return t.rules().BuildTower(t.spots[0], tower::Pea1); },
     TowerActionCheck::AvatarHere},
    {"move the avatar to a spot with a tower", 100, [](TowerActionTest& t) { t.Stand(0, tower::Pea1); },
     [](TowerActionTest& t) { return t.rules().CheckMoveHere(t.spots[0]); },
     [](TowerActionTest& t) { return t.rules().MoveAvatarHere(t.spots[0]); }, TowerActionCheck::NotEmpty},
    {"no spot", 100, [](TowerActionTest&) {},
     [](TowerActionTest& t) { return t.rules().CheckBuild(nullptr, tower::Pea1); },
     [](TowerActionTest& t) { return t.rules().BuildTower(nullptr, tower::Pea1); }, TowerActionCheck::NoSpot},
};

// WithParamInterface adds only GetParam. TestWithParam would bring in a second ::testing::Test
// base beside the one the fixture already has.
class TowerMenuRuleTest : public TowerActionTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(TowerMenuRuleTest, RefusesOrAllowsAndARefusalChargesNothing) {
  const RuleCase& c = GetParam();
  StartLevel(c.mana);
  c.arrange(*this);
  EXPECT_EQ(c.check(*this), c.expected) << ug::ToString(c.check(*this));
  // Stops before the refusal checks below, which an allowed action would fail by succeeding.
  if (!c.act) return;
  // Mana and status are taken after the arrangement, which may itself have set the mana to 14 or
  // left the spot building.
  const float mana = runner->SpiritMana();
  const ug::TowerPlacementStatus status = spots[0]->GetStatus();
  EXPECT_FALSE(c.act(*this));
  EXPECT_FLOAT_EQ(runner->SpiritMana(), mana);
  EXPECT_EQ(spots[0]->GetStatus(), status);
  // Holds for the avatar cases too, since they place her by setting the state directly and not by
  // a move.
  EXPECT_EQ(avatar.moves, 0);
}

// The cases are named by their index in the table, so inserting one in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Cases, TowerMenuRuleTest, ::testing::ValuesIn(kRuleCases));

TEST_F(TowerActionTest, MoveHereSendsTheAvatarAndReleasesHerOldSpot) {
  StartLevel();
  // Her position and the spot's occupied mark are separate states, and both are set so that the
  // move has an old spot to release.
  avatar.current = spots[0];
  spots[0]->OccupiedByAvatar(true);
  ASSERT_TRUE(rules().MoveAvatarHere(spots[1]));
  EXPECT_EQ(avatar.current, spots[1]);
  // A spot's collider is off while she stands on it, so the move has to switch the old one on and
  // the new one off.
  EXPECT_TRUE(spots[0]->GetCollider()->enabled());
  EXPECT_FALSE(spots[1]->GetCollider()->enabled());
  EXPECT_TRUE(runner->HasMovedAvatar());
}

TEST_F(TowerActionTest, LevelWithoutAvatarOffersMoveHereAndBoostOnlyThroughTheIncludeMask) {
  StartLevel(100, /*hasAvatar=*/false);
  EXPECT_EQ(rules().TowerButtonMask & (Bit::MoveHere | Bit::Boost), 0);
  EXPECT_EQ(rules().CheckMoveHere(spots[1]), TowerActionCheck::Masked);
  rules().SetTowerdMask(Bit::MoveHere, 0);
  // The avatar service is present even in this level, so the include bit alone turns Masked into
  // Ok. Taking the service away below gives NoAvatar although the bit is still set.
  EXPECT_EQ(rules().CheckMoveHere(spots[1]), TowerActionCheck::Ok);
  runner->avatarService = nullptr;
  EXPECT_EQ(rules().CheckMoveHere(spots[1]), TowerActionCheck::NoAvatar);

  Stand(0, tower::Pea1);
  rules().SetTowerdMask(Bit::Boost, 0);
  // The include bit opens the button only; the tower's own permission is still missing.
  EXPECT_EQ(rules().CheckBoost(spots[0]), TowerActionCheck::NoBoost);
  rules().EnableManaBoostForAllTower(true);  // an in-level boost unlock
  EXPECT_EQ(rules().CheckBoost(spots[0]), TowerActionCheck::Ok);
}

TEST_F(TowerActionTest, TowersMadeAvailableDuringTheLevel) {
  StartLevel();
  // Set before the tower is made available, because its new cache entry is expected to take
  // CanBoost from the player's data.
  pd->GetData().CanBoostTower = true;
  // A level-1 tower adds its build bit.
  EXPECT_EQ(rules().TowerButtonMask & Bit::Slow, 0);
  rules().MakeTowerAvailable(tower::Slow1);
  EXPECT_NE(rules().TowerButtonMask & Bit::Slow, 0);
  ASSERT_NE(rules().CacheEntry(tower::Slow1), nullptr);
  EXPECT_TRUE(rules().CacheEntry(tower::Slow1)->CanBoost);
  // A higher level makes the previous one upgradable.
  Stand(0, tower::Cannon1);
  EXPECT_EQ(rules().CheckUpgrade(spots[0]), TowerActionCheck::NotUpgradable);
  // The id made available is Cannon2, yet the answer that changes is that of the standing Cannon1.
  rules().MakeTowerAvailable(tower::Cannon2);
  EXPECT_EQ(rules().CheckUpgrade(spots[0]), TowerActionCheck::Ok);
  // An id already known changes nothing.
  rules().EnableManaBoostForAllTower(false);
  rules().MakeTowerAvailable(tower::Slow1);
  // The player's data still allows boosting, so rebuilding the entry would have set this back to
  // true.
  EXPECT_FALSE(rules().CacheEntry(tower::Slow1)->CanBoost);
}

TEST_F(TowerActionTest, EmptyPoolRefusesTheBuild) {
  StartLevel();
  // Leaves a single tower to hand out, which the build on the first spot uses up.
  pool->PreloadTower(1);
  ASSERT_TRUE(rules().BuildTower(spots[0], tower::Pea1));
  EXPECT_EQ(rules().CheckBuild(spots[1], tower::Pea1), TowerActionCheck::NoFreeTower);
  // Read after the successful build, so its cost does not count as a change.
  const float mana = runner->SpiritMana();
  EXPECT_FALSE(rules().BuildTower(spots[1], tower::Pea1));
  // The menu's confirming tap refuses too, without charging.
  hud->ShowTowerUI(spots[1]);
  tm->OnClick_Build(Bit::Peashooter);
  // The first tap on a button only selects it, so a single tap would not show that confirming is
  // refused.
  tm->OnClick_Build(Bit::Peashooter);
  EXPECT_FLOAT_EQ(runner->SpiritMana(), mana);
  EXPECT_TRUE(spots[1]->IsEmpty());
}

}  // namespace
}  // namespace ugtest
