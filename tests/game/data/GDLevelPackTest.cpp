/*
 * Checks when a level pack is open, which text keys describe that, and the helpers for dates,
 * level lookup and lantern slots. Availability is decided from a GDLocalNow passed in by the
 * caller, so the tests never depend on the real clock. The pack's Type selects which one of its
 * fields counts, which lets a single pack be switched from rule to rule.
 */
#include "game/data/GDLevelPack.h"

#include <gtest/gtest.h>

#include "game/data/GDHelper.h"

namespace ug {
namespace {

// Weekday 0 is Sunday and 6 is Saturday; ticks matter just for date-based packs.
GDLocalNow At(int hour, int weekday, int month, int64_t ticks = 0) { return {hour, weekday, month, ticks}; }

TEST(GDLevelPack, AvailabilityRules) {
  GDLevelPack pack;
  pack.Type = GDLPType::DayBased;
  // 65 is 1 + 64, so bits 0 and 6 are set, and a day's bit is 1 shifted left by its weekday.
  pack.DayBits = 65;  // Sunday and Saturday
  EXPECT_TRUE(pack.IsAvailable(At(10, 0, 1)));
  EXPECT_TRUE(pack.IsAvailable(At(10, 6, 1)));
  for (int day = 1; day <= 5; ++day) EXPECT_FALSE(pack.IsAvailable(At(10, day, 1))) << day;

  pack.Type = GDLPType::TimeBased;
  // A block spans six hours: block 0 covers hours 0 to 5 and block 3 covers 18 to 23.
  pack.TimeBlock = 0;
  EXPECT_TRUE(pack.IsAvailable(At(0, 3, 1)));
  EXPECT_TRUE(pack.IsAvailable(At(5, 3, 1)));
  EXPECT_FALSE(pack.IsAvailable(At(6, 3, 1)));
  pack.TimeBlock = 3;
  EXPECT_TRUE(pack.IsAvailable(At(18, 3, 1)));
  EXPECT_TRUE(pack.IsAvailable(At(23, 3, 1)));
  EXPECT_FALSE(pack.IsAvailable(At(17, 3, 1)));

  pack.Type = GDLPType::MonthBased;
  pack.Month = 12;
  EXPECT_TRUE(pack.IsAvailable(At(1, 1, 12)));
  EXPECT_FALSE(pack.IsAvailable(At(1, 1, 11)));

  pack.Type = GDLPType::DateBased;
  pack.SDate = DateTimeTicks(2027, 1, 1);
  pack.EDate = DateTimeTicks(2027, 1, 31, 23, 59, 59);
  // Both ends are inclusive, and one tick outside either end closes the pack.
  EXPECT_TRUE(pack.IsAvailable(At(0, 0, 1, pack.SDate)));
  EXPECT_TRUE(pack.IsAvailable(At(0, 0, 1, pack.EDate)));
  EXPECT_FALSE(pack.IsAvailable(At(0, 0, 1, pack.SDate - 1)));
  EXPECT_FALSE(pack.IsAvailable(At(0, 0, 1, pack.EDate + 1)));

  pack.Type = GDLPType::AlwayOn;
  EXPECT_TRUE(pack.IsAvailable(At(3, 3, 3)));
  pack.Type = GDLPType::Story;
  EXPECT_FALSE(pack.IsAvailable(At(3, 3, 3)));
  // A type value outside the enum counts as unavailable.
  pack.Type = static_cast<GDLPType>(9);
  EXPECT_FALSE(pack.IsAvailable(At(3, 3, 3)));
}

TEST(GDLevelPack, AvailabilityTextKeys) {
  using Keys = std::vector<std::string>;
  GDLevelPack pack;
  pack.Type = GDLPType::TimeBased;
  pack.TimeBlock = 2;
  EXPECT_EQ(pack.AvailabilityTextKeys(), (Keys{"~AvailTime2"}));
  pack.Type = GDLPType::DayBased;
  pack.DayBits = 65;
  EXPECT_EQ(pack.AvailabilityTextKeys(), (Keys{"~AvailOn", "~DaySun", "~DaySat"}));
  pack.Type = GDLPType::MonthBased;
  pack.Month = 5;
  EXPECT_EQ(pack.AvailabilityTextKeys(), (Keys{"~AvailMap"}));
  // Month 13 does not exist, so no text is offered.
  pack.Month = 13;
  EXPECT_TRUE(pack.AvailabilityTextKeys().empty());
  pack.Type = GDLPType::DateBased;
  EXPECT_EQ(pack.AvailabilityTextKeys(), (Keys{"~AvailFrom", "~AvailTo"}));
  pack.Type = GDLPType::AlwayOn;
  EXPECT_TRUE(pack.AvailabilityTextKeys().empty());
}

TEST(GDLevelPack, DateTicksMatchTheCalendar) {
  EXPECT_EQ(DateTimeTicks(1, 1, 1), 0);
  EXPECT_EQ(DateTimeTicks(2001, 1, 1), 631139040000000000LL);
  // One day is 86400 seconds of 10,000,000 ticks, here across the step into a leap day.
  EXPECT_EQ(DateTimeTicks(2024, 2, 29, 12) - DateTimeTicks(2024, 2, 28, 12), 864000000000LL);
}

TEST(GDHelper, LevelLookupAndLanternArrays) {
  GDLevelPack pack;
  pack.levelList.resize(2);
  pack.levelList[0].Id = 1;
  pack.levelList[1].Id = 2;
  EXPECT_EQ(GDHelper::GetLevelItem(&pack, 2), &pack.levelList[1]);
  EXPECT_EQ(GDHelper::GetLevelItem(&pack, 3), nullptr);
  EXPECT_EQ(GDHelper::GetLevelItem(nullptr, 1), nullptr);
  pack.levelList[1].ParentId = 2000;
  // The parent id is multiplied by 100 before the level id is added: 2000 * 100 + 2.
  EXPECT_EQ(pack.levelList[1].UniqueId(), 200002);

  std::vector<int32_t> slots{7, -1, 3, -1, -1};
  GDHelper::SortLanternArr(slots);
  // Ascending order puts the -1 of the empty slots in front.
  EXPECT_EQ(slots, (std::vector<int32_t>{-1, -1, -1, 3, 7}));
  EXPECT_EQ(GDHelper::CountLanternArr(slots), 2);
  // Empty slots count in the sum: 3 + 7 - 3 = 7.
  EXPECT_EQ(GDHelper::TotalIdFromLanternArr(slots), 7);
}

}  // namespace
}  // namespace ug
