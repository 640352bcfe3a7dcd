// The JSON form of records: round trip, and every problem reported with its path.
#include <gtest/gtest.h>

#include "engine/codec/FieldsEqual.h"
#include "engine/codec/Nrbf.h"
#include "engine/core/JsonFields.h"
#include "tests/engine/codec/SampleRecords.h"

using namespace engine;

// The record passes through JSON text and back, so the comparison also covers how numbers are
// printed and parsed.
TEST(JsonFields, RoundTripsEveryField) {
  const auto in = sample::MakeSample();
  const nlohmann::json j = ToJson(in);
  EXPECT_EQ(j["$class"], "GDTowerPack");
  EXPECT_EQ(j["towerList"][0]["Damage"].dump(), "1.5");
  EXPECT_EQ(j["towerList"][1]["Damage"].dump(), "1.6");  // shortest form of the float
  // An absent nested record is written as an explicit null; the key is not left out.
  EXPECT_TRUE(j["Nothing"].is_null());
  sample::GDTowerPack out;
  std::vector<std::string> errors;
  ASSERT_TRUE(FromJson(nlohmann::json::parse(j.dump()), out, errors));
  std::string diff;
  EXPECT_TRUE(FieldsEqual(in, out, &diff)) << diff;
}

// Reading goes on after an error, so one pass reports every problem here. nlohmann::json keeps its
// keys sorted, so Id, Tier, Mod is the order of the record's fields, with unknown keys reported
// after them. The number 2 in Flags draws no error.
TEST(JsonFields, ReportsProblemsWithPaths) {
  const auto j = nlohmann::json::parse(R"({
    "$class": "GDTowerPack",
    "towerList": [{"$class": "GDTowerItem", "Id": "one", "Tier": 300, "Damag": 1, "Mod": {"$class": "Other"}}],
    "Flags": [true, 2, "x"],
    "Names": 5
  })");
  sample::GDTowerPack out;
  std::vector<std::string> errors;
  EXPECT_FALSE(FromJson(j, out, errors));
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "towerList[0].Id: expected an integer, found \"one\"",
                        "towerList[0].Tier: integer out of range: 300",
                        "towerList[0].Mod: expected class GDWeaponMod, found \"Other\"",
                        "towerList[0]: unknown field \"Damag\" in GDTowerItem",
                        "Flags[2]: expected a bool, found \"x\"",
                        "Names: expected an array, found 5",
                    }));
}

// Level is set beforehand and missing from the JSON, so it must stay 3. Extra is created on demand
// and needs no "$class".
TEST(JsonFields, MissingFieldsKeepDefaults) {
  sample::GDTowerItem t;
  t.Level = 3;
  std::vector<std::string> errors;
  ASSERT_TRUE(FromJson(nlohmann::json::parse(R"({"Id": 5, "Extra": {"Damage": 2}})"), t, errors));
  EXPECT_EQ(t.Id, 5);
  EXPECT_EQ(t.Level, 3);
  ASSERT_TRUE(t.Extra);
  EXPECT_EQ(t.Extra->Damage, 2);
}

TEST(JsonFields, InvalidUtf8FromFilesStillPrints) {
  sample::GDBaseItem item;
  item.BaseName = "ok\xff\xc3(\xe2\x9c\x93";  // bad byte, cut sequence, then a valid check mark
  // The quotes belong to the expected text because dump() prints a JSON string. Each broken piece
  // becomes one U+FFFD, and the "(" that cuts the sequence short is kept.
  const std::string want = "\"ok\xEF\xBF\xBD\xEF\xBF\xBD(\xE2\x9C\x93\"";
  EXPECT_EQ(ToJson(item)["BaseName"].dump(), want);
  // The binary route must clean the text in the same way as the direct one.
  const auto dynamic = nrbf::ReadToJson(nrbf::Write(item), nullptr);
  ASSERT_TRUE(dynamic);
  EXPECT_EQ((*dynamic)["BaseName"].dump(), want);
  EXPECT_EQ(ValidUtf8("\xed\xa0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // a surrogate is not text
}
