/*
 * Checks the four typed slot lists of a level event record and the static table that describes
 * event types. Setters grow a list up to the index they write, while getters never grow it: they
 * log and answer a neutral value. The type table maps a numeric type to labels, a behaviour flag
 * and named slots, and a slot's list letter and index tell which list of the record to use.
 */
#include "game/data/GDLEItem.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace ug {
namespace {

TEST(GDLEItem, SetGrowsTheListWithDefaultsAndKeepsOtherSlots) {
  GDLEItem item;
  // Writing index 3 of an empty list makes it four long, with zeros in slots 0 to 2.
  item.SetI(3, 7);
  EXPECT_EQ(item.lInt, (std::vector<int32_t>{0, 0, 0, 7}));
  item.SetI(1, 5);
  EXPECT_EQ(item.lInt, (std::vector<int32_t>{0, 5, 0, 7}));

  item.lString = {"a", "b"};
  item.SetS(0, "x");
  EXPECT_EQ(item.lString, (std::vector<engine::NullableString>{"x", "b"}));

  item.SetB(2, true);
  EXPECT_EQ(item.lBool, (std::vector<bool>{false, false, true}));
  item.SetF(0, 1.5f);
  EXPECT_EQ(item.GetFCount(), 1);
  EXPECT_FLOAT_EQ(item.GetF(0), 1.5f);
}

TEST(GDLEItem, ReadingPastTheEndLogsAndAnswersNeutral) {
  GDLEItem item;
  item.Id = 12;
  item.SetI(0, 4);
  engine::LogCapture log;
  EXPECT_EQ(item.GetI(1), 0);
  EXPECT_FALSE(item.GetB(0));
  EXPECT_EQ(item.GetF(-1), 0.0f);
  EXPECT_EQ(item.GetS(0), "");
  // Four bad reads, one per list and one of them with a negative index, leave one log entry each.
  EXPECT_EQ(log.Entries().size(), 4u);
  EXPECT_TRUE(log.HasPart("GDLEItem 12: int slot 1"));
}

TEST(GDLEItem, NewRecordAndSizeArray) {
  GDLEItem item;
  EXPECT_EQ(item.DurationToNextId, -1.0f);
  EXPECT_TRUE(item.lBool.empty() && item.lInt.empty() && item.lFloat.empty() && item.lString.empty());
  std::vector<float> list{1, 2, 3};
  SizeArray(list, 1);  // already long enough
  EXPECT_EQ(list.size(), 3u);
  // The second argument is an index that must become valid, not a length: index 4 takes the list
  // from three to five elements.
  SizeArray(list, 4);
  EXPECT_EQ(list, (std::vector<float>{1, 2, 3, 0, 0}));
}

TEST(GDLETypeInfo, LabelsBehaviourAndSlots) {
  struct Row {
    int32_t value;
    const char* shortLabel;
    const char* medium;
    bool behaviour;
  };
  // Values without a type, such as 102 or 999, must answer "unknown" instead of failing. 502 shows
  // that a labelled type can still have no behaviour.
  const Row rows[] = {
      {0, "unknown", "unknown", false},       {100, "Start", "Start", true},
      {101, "CyCam", "Cylinder Cam", true},   {102, "unknown", "unknown", false},
      {103, "unknown", "unknown", false},     {105, "unknown", "unknown", false},
      {106, "Creatu.Path", "CreaturePath", true}, {501, "Wave R1", "Wave Random 1", true},
      {502, "Wave R2", "Wave Random 2", false}, {510, "Wave Ind", "Wave Indicator", true},
      {601, "unknown", "unknown", false},     {700, "Item", "Item Unlock", true},
      {999, "unknown", "unknown", false},
  };
  for (const auto& r : rows) {
    const auto type = static_cast<GDLEType>(r.value);
    EXPECT_STREQ(GDLETypeInfo::Short(type), r.shortLabel) << r.value;
    EXPECT_STREQ(GDLETypeInfo::Medium(type), r.medium) << r.value;
    EXPECT_EQ(GDLETypeInfo::HasBehaviour(type), r.behaviour) << r.value;
  }

  EXPECT_EQ(LEVEL_Start::F_HP, 0);
  EXPECT_EQ(WAVE_Random1::F_PathId, 8);
  EXPECT_EQ(WAVE_Random2::F_CreatureCount, 6);
  const GDLESlotInfo* slot = GDLETypeInfo::FindSlot(GDLEType::DIALOG_TalkingHead, "S_VOKey3");
  ASSERT_NE(slot, nullptr);
  // The letter selects the string list and the index is the position inside it.
  EXPECT_EQ(slot->list, 'S');
  EXPECT_EQ(slot->index, 5);
  // The lookup is per type: a slot name that another type uses is not found here.
  EXPECT_EQ(GDLETypeInfo::FindSlot(GDLEType::WAVE_Standard, "F_CreatureCount"), nullptr);
  EXPECT_EQ(GDLETypeInfo::Slots(GDLEType::LEVEL_Start).size(), 8u);

  GDLEType parsed{};
  EXPECT_TRUE(GDLETypeInfo::FromName("WAVE_Announcer", parsed));
  EXPECT_EQ(parsed, GDLEType::WAVE_Announcer);
  EXPECT_FALSE(GDLETypeInfo::FromName("WAVE_Nothing", parsed));
}

}  // namespace
}  // namespace ug
