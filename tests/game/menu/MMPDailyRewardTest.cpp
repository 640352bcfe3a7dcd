// The daily reward calendar's texts: amounts hidden by size until their day is claimed,
// and the countdown's hours, minutes and (subscript) seconds.
#include <gtest/gtest.h>

#include "game/data/GDDailyRewardPack.h"
#include "game/data/GDTypes.h"
#include "game/menu/MMPDailyReward.h"

using namespace ug;

TEST(DailyRewardTexts, AmountsShowOnlyOnClaimedDays) {
  struct Case {
    DailyRewardType type;
    int32_t value;
    const char* ahead;
    const char* claimed;
  };
  // Hidden amounts show one question mark per digit and no separator, so 1500 gives four marks
  // while the claimed text is 1,500. The marks are escaped because two of them followed by < form
  // a trigraph, which some language modes turn into an opening brace.
  const Case cases[] = {
      {DailyRewardType::Paper, 99, "\?\?<sprite=5>", "99<sprite=5>"},
      {DailyRewardType::Paper, 100, "\?\?\?<sprite=5>", "100<sprite=5>"},
      {DailyRewardType::Paper, 1500, "\?\?\?\?<sprite=5>", "1,500<sprite=5>"},
      {DailyRewardType::Gold, 9, "?<sprite=2>", "9<sprite=2>"},
      {DailyRewardType::Gold, 10, "\?\?<sprite=2>", "10<sprite=2>"},
      {DailyRewardType::Gold, 250, "\?\?\?<sprite=2>", "250<sprite=2>"},
  };
  for (const Case& c : cases) {
    GDDailyRewardItem ri;
    ri.RType = static_cast<int32_t>(c.type);
    ri.RValue = c.value;
    EXPECT_EQ(MMPDailyRewardItem::DetailText(ri, false), c.ahead) << c.value;
    EXPECT_EQ(MMPDailyRewardItem::DetailText(ri, true), c.claimed) << c.value;
  }
  GDDailyRewardItem lantern;
  lantern.RType = static_cast<int32_t>(DailyRewardType::Lantern);
  // For a lantern the value is an id, not an amount, so hiding its digits would make no sense and
  // the text is empty.
  lantern.RValue = 50000101;
  EXPECT_EQ(MMPDailyRewardItem::DetailText(lantern, false), "") << "a lantern ahead is a surprise";
}

TEST(DailyRewardTexts, CountdownInHoursMinutesAndSeconds) {
  // 3909 seconds is 1 hour, 5 minutes and 9 seconds; minutes and seconds are padded to two digits,
  // hours are not.
  EXPECT_EQ(MMPDailyReward::CountdownText(3600 + 5 * 60 + 9), "1:05.<sub>09</sub>");
  // A full day stays 24 hours and does not wrap to 0.
  EXPECT_EQ(MMPDailyReward::CountdownText(86400), "24:00.<sub>00</sub>");
  EXPECT_EQ(MMPDailyReward::CountdownText(59), "0:00.<sub>59</sub>");
  EXPECT_EQ(MMPDailyReward::CountdownText(-30), "0:00.<sub>00</sub>") << "overdue shows zero, not minus";
}
