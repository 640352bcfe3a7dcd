// The menu's rules that need no screen: when a pack is offered and what its availability
// line says, by a pinned clock; the level info's result columns; reward amounts; the
// energy countdown.
#include <gtest/gtest.h>

#include "engine/time/WallClock.h"
#include "game/data/GDLevelPack.h"
#include "game/menu/MMBars.h"
#include "game/menu/MMPLevelInfo.h"
#include "game/menu/MMPReward.h"
#include "game/menu/MMQuestListPane.h"
#include "game/player/PDEnergyPack.h"
#include "game/player/PDLevel.h"

using namespace ug;

namespace {

// Pins the local clock to a calendar moment (UTC offset 0) while it lives.
struct LocalClock {
  // Fixes the offset at 0 so that the given calendar fields are local time whatever the machine's
  // zone. The moment is built as whole days plus seconds of the day: 05:59:59 gives 21599, one
  // second short of the 21600 of 06:00.
  LocalClock(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    engine::WallClock::SetFakeUtcOffset(0);
    const int64_t days = engine::WallClock::DaysFromCivil(year, month, day);
    const int64_t unix = days * 86400 + hour * 3600 + minute * 60 + second;
    // The fake clock takes microseconds, hence the factor of a million on the seconds.
    engine::WallClock::SetFakeNow(unix * 1000000);
  }
  // Drops both the pinned time and the offset, so the next test or loop pass does not inherit
  // them.
  ~LocalClock() { engine::WallClock::ResetOverrides(); }
};

// Sets only the id and the type; the caller fills in the one field that this type is judged by.
GDLevelPack Pack(GDLPType type) {
  GDLevelPack p;
  p.Id = 3000;
  p.Type = type;
  return p;
}

}  // namespace

TEST(MenuAvailability, PacksOpenByTimeBlockWeekdayMonthAndDate) {
  GDLevelPack evening = Pack(GDLPType::TimeBased);
  // The cases below place 19:00 and 23:59:59 in block 3, and midnight up to 05:59:59 in block 0;
  // 06:00 is already outside block 0.
  evening.TimeBlock = 3;
  GDLevelPack night = Pack(GDLPType::TimeBased);
  night.TimeBlock = 0;
  GDLevelPack weekend = Pack(GDLPType::DayBased);
  // 65 is 1 + 64, so bits 0 and 6 are set: the first and last day of a week that starts on Sunday.
  weekend.DayBits = 65;  // Sunday and Saturday
  GDLevelPack december = Pack(GDLPType::MonthBased);
  december.Month = 12;
  GDLevelPack dated = Pack(GDLPType::DateBased);
  dated.SDate = DateTimeTicks(2026, 12, 1);
  // The end carries an explicit 23:59:59 because both ends count as open; with a bare date the
  // pack would close as its last day begins.
  dated.EDate = DateTimeTicks(2026, 12, 24, 23, 59, 59);

  struct Case {
    const char* when;
    int y, mo, d, h, mi, s;
    bool evening, night, weekend, december, dated;
  };
  // 2026-12-23 is a Wednesday, 2026-12-26 a Saturday.
  const Case cases[] = {
      {"Wednesday 19:00", 2026, 12, 23, 19, 0, 0, true, false, false, true, true},
      {"Wednesday 05:59", 2026, 12, 23, 5, 59, 59, false, true, false, true, true},
      {"Saturday 06:00", 2026, 12, 26, 6, 0, 0, false, false, true, true, false},
      {"first instant of the range", 2026, 12, 1, 0, 0, 0, false, true, false, true, true},
      {"last instant of the range", 2026, 12, 24, 23, 59, 59, true, false, false, true, true},
      {"a second after it", 2026, 12, 25, 0, 0, 0, false, true, false, true, false},
      {"a Sunday in January", 2027, 1, 3, 12, 0, 0, false, false, true, false, false},
  };
  for (const Case& c : cases) {
    // Lives for one pass only, so each row is judged at its own moment.
    LocalClock clock(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(MMQuestListPane::CanShowLevelPack(evening), c.evening) << c.when;
    EXPECT_EQ(MMQuestListPane::CanShowLevelPack(night), c.night) << c.when;
    EXPECT_EQ(MMQuestListPane::CanShowLevelPack(weekend), c.weekend) << c.when;
    EXPECT_EQ(MMQuestListPane::CanShowLevelPack(december), c.december) << c.when;
    EXPECT_EQ(MMQuestListPane::CanShowLevelPack(dated), c.dated) << c.when;
  }
  // No clock is pinned here: the answer for these two types must not depend on the time. A story
  // pack is turned down by this rule at any hour.
  EXPECT_TRUE(MMQuestListPane::CanShowLevelPack(Pack(GDLPType::AlwayOn)));
  EXPECT_FALSE(MMQuestListPane::CanShowLevelPack(Pack(GDLPType::Story)));
}

TEST(MenuAvailability, TheLineSaysWhenAPackOpens) {
  // Without a language the keys show through as "nil-" + key, which is what is checked.
  GDLevelPack weekend = Pack(GDLPType::DayBased);
  weekend.DayBits = 65;
  bool shown = false;
  // The day names follow each other without a separator, in week order, after the heading and one
  // space.
  EXPECT_EQ(MMQuestListButton::NonAvailableText(weekend, "", &shown), "nil-~AvailOn nil-~DaySunnil-~DaySat");
  EXPECT_TRUE(shown);

  GDLevelPack dated = Pack(GDLPType::DateBased);
  dated.SDate = DateTimeTicks(2026, 12, 1);
  dated.EDate = DateTimeTicks(2027, 2, 3, 23, 59, 59);
  // Only the dates are printed; the time of day in the end date is left out.
  EXPECT_EQ(MMQuestListButton::NonAvailableText(dated, "", &shown), "nil-~AvailFrom 2026-12-01 nil-~AvailTo 2027-02-03");

  struct Case {
    GDLPType type;
    int value;
    std::string text;
    bool shown;
  };
  // A time block above 3 is shown as block 3. Month 13 has no name, so the text passed in comes
  // back unchanged, yet the line still counts as shown. For the always open and story types the
  // text is also kept, but shown turns false.
  const Case cases[] = {
      {GDLPType::TimeBased, 0, "nil-~AvailTime0", true},  {GDLPType::TimeBased, 2, "nil-~AvailTime2", true},
      {GDLPType::TimeBased, 7, "nil-~AvailTime3", true},  {GDLPType::MonthBased, 5, "nil-~AvailMap", true},
      {GDLPType::MonthBased, 12, "nil-~AvailDec", true},  {GDLPType::MonthBased, 13, "before", true},
      {GDLPType::AlwayOn, 0, "before", false},            {GDLPType::Story, 0, "before", false},
  };
  for (const Case& c : cases) {
    GDLevelPack p = Pack(c.type);
    // The value goes into both fields, as each type reads just its own and ignores the other.
    p.TimeBlock = c.value;
    p.Month = c.value;
    EXPECT_EQ(MMQuestListButton::NonAvailableText(p, "before", &shown), c.text) << int(c.type) << " " << c.value;
    EXPECT_EQ(shown, c.shown) << int(c.type) << " " << c.value;
  }
}

TEST(MenuLevelInfo, ResultColumnsShowTheLatestOrThePreviousResult) {
  EXPECT_STREQ(MMPLevelInfo::RankLetter(8), "XS++");
  EXPECT_STREQ(MMPLevelInfo::RankLetter(0), "-");
  // A rank outside the table gives the same dash as no rank at all.
  EXPECT_STREQ(MMPLevelInfo::RankLetter(42), "-");
  PDLevelItem r;
  r.Rank = 4;
  r.HiScore = 12345;
  r.TrunkHPLeft = 7;
  // Printed as 2:05: 125 whole seconds are 2 * 60 + 5, and the fraction is dropped rather than
  // rounded up.
  r.LevelPlaytime = 125.7f;
  r.GameWon = 2;
  r.GameLost = 1;
  r.PaperCollected = 1500;
  r.GoldCollected = 20;
  // After the time come two blank lines, then the games played, 2 won + 1 lost = 3, and the games
  // won. The last argument adds the paper and gold lines.
  EXPECT_EQ(MMPLevelInfo::StatsDataText(r, true, false), "A\n12,345\n7\n2:05\n\n\n3\n2");
  EXPECT_EQ(MMPLevelInfo::StatsDataText(r, true, true), "A\n12,345\n7\n2:05\n\n\n3\n2\n1,500\n20");
  EXPECT_NE(MMPLevelInfo::StatsHeadingText(r, true, false).find("HP"), std::string::npos);

  // Only the Prev fields are filled. With the second argument false they are the ones shown, each
  // marked with an asterisk, and the trunk HP line disappears from the data and the heading alike.
  PDLevelItem previous;
  previous.PrevRank = 8;
  previous.PrevHiScore = 900;
  previous.PrevLevelPlaytime = 61;
  EXPECT_EQ(MMPLevelInfo::StatsDataText(previous, false, false), "XS++*\n900*\n1:01*\n\n\n0\n0");
  EXPECT_EQ(MMPLevelInfo::StatsHeadingText(previous, false, false).find("HP"), std::string::npos);
}

TEST(MenuReward, PaperAndGoldAmountsWithTheirIcons) {
  // An amount of zero drops its whole line, icon included, and the line break appears only when
  // both amounts are there.
  EXPECT_EQ(MMPReward::PaperGoldText(1500, 0), "1,500<sprite=5>");
  EXPECT_EQ(MMPReward::PaperGoldText(0, 30), "30<sprite=2>");
  EXPECT_EQ(MMPReward::PaperGoldText(1000, 30), "1,000<sprite=5>\n30<sprite=2>");
  EXPECT_EQ(MMPReward::PaperGoldText(0, 0), "");
}

TEST(MenuEnergy, CountdownToTheNextRechargeStep) {
  PDEnergyPack e;
  e.Energy = 40;
  e.MaxEnergy = 100;
  // Steps are 60 seconds long and counted from this moment: at 1005 five seconds are used, leaving
  // 0:55. At 1125 the 125 seconds passed are two full steps and 5 seconds, so 0:55 again. Exactly
  // on a step the full 1:00 is shown, not 0:00.
  e.lastRechargeTime = 1000;
  EXPECT_EQ(MMTopResourcePane::CountdownText(e, 1000), "1:00");
  EXPECT_EQ(MMTopResourcePane::CountdownText(e, 1005), "0:55");
  EXPECT_EQ(MMTopResourcePane::CountdownText(e, 1059), "0:01");
  EXPECT_EQ(MMTopResourcePane::CountdownText(e, 1125), "0:55");  // two steps not yet applied
  // At full energy nothing recharges, so the text is empty instead of a time.
  e.Energy = 100;
  EXPECT_EQ(MMTopResourcePane::CountdownText(e, 1005), "");
}
