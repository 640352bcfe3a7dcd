#pragma once
// Level packs (story, quests, challenges) and their level records, with the
// availability rules that decide when a quest or challenge pack is offered.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/data/GDTypes.h"

namespace ug {

struct GDLevelItem {
  static constexpr const char* ClassName = "GDLevelItem";

  int32_t ParentId = 0;
  int32_t Id = 0;
  engine::NullableString SceneName;
  engine::NullableString LEFilename;
  int32_t EnergyRequired = 0;
  int32_t RewardCondition = 0;  // ug::RewardCondition
  int32_t RewardConditionValue = 0;
  int32_t RewardType = 0;  // ug::RewardType
  int32_t RewardCode1 = 0;
  int32_t RewardCode2 = 0;
  engine::NullableString TitleSKey;
  engine::NullableString DescSKey;
  engine::NullableString SpriteName;

  // ParentId * 100 + Id: the level's number across all packs.
  int32_t UniqueId() const { return ParentId * 100 + Id; }

  template <class V>
  void Fields(V& v) {
    v("ParentId", ParentId);
    v("Id", Id);
    v("SceneName", SceneName);
    v("LEFilename", LEFilename);
    v("EnergyRequired", EnergyRequired);
    v("RewardCondition", RewardCondition);
    v("RewardConditionValue", RewardConditionValue);
    v("RewardType", RewardType);
    v("RewardCode1", RewardCode1);
    v("RewardCode2", RewardCode2);
    v("TitleSKey", TitleSKey);
    v("DescSKey", DescSKey);
    v("SpriteName", SpriteName);
  }
  bool operator==(const GDLevelItem&) const = default;
};

// The local wall-clock values the availability rules look at.
struct GDLocalNow {
  int32_t Hour = 0;       // 0..23
  int32_t DayOfWeek = 0;  // Sunday 0 .. Saturday 6
  int32_t Month = 1;      // 1..12
  int64_t Ticks = 0;      // 100 ns units since 1 January of year 1, local time
};

// Availability helpers on local time values.
bool MatchTimeBlock(const GDLocalNow& now, int32_t block);
bool MatchDayOfWeekBit(const GDLocalNow& now, int32_t bits);
bool MatchMonth(const GDLocalNow& now, int32_t month);
bool WithinDateRange(const GDLocalNow& now, int64_t start, int64_t end);

struct GDLevelPack {
  static constexpr const char* ClassName = "GDLevelPack";

  int32_t Id = 0;
  int32_t DependLevelPackId = -1;
  int32_t DependLevelItemId = -1;
  GDLPType Type = GDLPType::Story;
  int32_t TimeBlock = 0;
  int32_t DayBits = 0;
  int32_t Month = 0;
  int64_t SDate = 0;
  int64_t EDate = 0;
  int32_t RewardCondition = 0;
  int32_t RewardConditionValue = 0;
  int32_t RewardType = 0;
  int32_t RewardCode1 = 0;
  int32_t RewardCode2 = 0;
  int64_t CountDownTimer = 0;
  bool ShowLocked = false;
  engine::NullableString TitleSKey;
  engine::NullableString DescSKey;
  engine::NullableString SpriteName;
  std::vector<GDLevelItem> levelList;

  // Whether a quest or challenge pack is offered at the given local time.
  // Story packs and unknown rules are never offered in those lists.
  bool IsAvailable(const GDLocalNow& now) const;
  // Text keys that explain when the pack is offered, in display order: "~AvailTime2";
  // "~AvailOn" then "~DaySun" ... per set day bit; "~AvailJan" ... ("~AvailMap" for
  // May); or "~AvailFrom" and "~AvailTo" around the two dates. Empty when the rule
  // names nothing to show (a month outside 1-12, story and always-on packs).
  std::vector<std::string> AvailabilityTextKeys() const;

  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("DependLevelPackId", DependLevelPackId);
    v("DependLevelItemId", DependLevelItemId);
    v("Type", Type);
    v("TimeBlock", TimeBlock);
    v("DayBits", DayBits);
    v("Month", Month);
    v("SDate", SDate);
    v("EDate", EDate);
    v("RewardCondition", RewardCondition);
    v("RewardConditionValue", RewardConditionValue);
    v("RewardType", RewardType);
    v("RewardCode1", RewardCode1);
    v("RewardCode2", RewardCode2);
    v("CountDownTimer", CountDownTimer);
    v("ShowLocked", ShowLocked);
    v("TitleSKey", TitleSKey);
    v("DescSKey", DescSKey);
    v("SpriteName", SpriteName);
    v("levelList", levelList);
  }
  bool operator==(const GDLevelPack&) const = default;
};

// Ticks (100 ns since 1 January of year 1) of a calendar date and time, for
// authoring date-based packs.
int64_t DateTimeTicks(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
                      int32_t second = 0);

}  // namespace ug
