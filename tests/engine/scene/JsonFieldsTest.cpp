/*
 * Checks that one Fields function per struct both writes it to JSON and reads it back. The
 * function hands each name and member to a visitor: JsonFieldWriter collects them in out, and
 * JsonFieldReader fills them from a JSON value and adds a message for each one it can't use. A
 * refused value leaves the member as it was, so the defaults in Record serve as the expected
 * results.
 */
#include "engine/scene/JsonFields.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

enum class Kind : int32_t { A = 0, B = 1 };

struct Inner {
  int32_t Id = 0;
  template <class V>
  void Fields(V& v) {
    v("Id", Id);
  }
};

struct Record {
  int32_t Count = 5;
  uint8_t Small = 7;
  float Speed = 1.5f;
  bool On = true;
  Kind Type = Kind::A;
  Vector3 At{1, 2, 3};
  std::vector<Inner> Items;
  std::optional<Inner> Maybe;
  template <class V>
  void Fields(V& v) {
    v("Count", Count);
    v("Small", Small);
    v("Speed", Speed);
    v("On", On);
    v("Type", Type);
    v("At", At);
    v("Items", Items);
    v("Maybe", Maybe);
  }
};

TEST(JsonFieldsTest, RoundTripsEveryFieldKind) {
  Record r;
  r.Count = -3;
  r.Type = Kind::B;
  r.Items = {{1}, {2}};
  r.Maybe = Inner{9};
  JsonFieldWriter w;
  r.Fields(w);
  Record back;
  std::vector<std::string> errors;
  JsonFieldReader reader(w.out, &errors);
  back.Fields(reader);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(back.Count, -3);
  EXPECT_EQ(back.Type, Kind::B);
  ASSERT_EQ(back.Items.size(), 2u);
  EXPECT_EQ(back.Items[1].Id, 2);
  ASSERT_TRUE(back.Maybe);
  EXPECT_EQ(back.Maybe->Id, 9);
}

// Each text holds one bad value, so exactly one error is expected. Some miss by range: 3000000000
// is above the int32_t maximum of 2147483647, and 256 is one past what uint8_t holds. Others have
// the wrong type, or an array of the wrong length.
TEST(JsonFieldsTest, ValuesAFieldCannotHoldAreReportedAndLeaveItAlone) {
  const char* cases[] = {
      R"({"Count": 1e300})",     R"({"Count": 2.5})",   R"({"Count": 3000000000})", R"({"Small": 256})",
      R"({"Small": -1})",        R"({"Speed": 1e300})", R"({"Speed": "fast"})",     R"({"On": 1})",
      R"({"Type": 1e10})",       R"({"At": [1, 2]})",   R"({"At": [1, "x", 3]})",   R"({"Items": [3]})",
      R"({"Items": {"Id": 1}})", R"({"Maybe": 3})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    Record r;
    std::vector<std::string> errors;
    const nlohmann::json in = nlohmann::json::parse(text);
    JsonFieldReader reader(in, &errors);
    r.Fields(reader);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(r.Count, 5);
    EXPECT_EQ(r.Small, 7);
    EXPECT_EQ(r.Speed, 1.5f);
    EXPECT_TRUE(r.On);
    EXPECT_EQ(r.Type, Kind::A);
    EXPECT_EQ(r.At, Vector3(1, 2, 3));
    EXPECT_TRUE(r.Items.empty());
    EXPECT_FALSE(r.Maybe);
  }
}

TEST(JsonFieldsTest, AMistypedNestedFieldIsReportedAndTheRestIsRead) {
  const nlohmann::json in = nlohmann::json::parse(R"({"Items": [{"Id": "x"}, {"Id": 4}], "Count": 2})");
  Record r;
  std::vector<std::string> errors;
  JsonFieldReader reader(in, &errors);
  r.Fields(reader);
  EXPECT_EQ(errors, std::vector<std::string>{"field Id has the wrong type"});
  // The element with the bad Id still takes its place in the list, with Id at its default 0.
  ASSERT_EQ(r.Items.size(), 2u);
  EXPECT_EQ(r.Items[0].Id, 0);
  EXPECT_EQ(r.Items[1].Id, 4);
  EXPECT_EQ(r.Count, 2);
}

}  // namespace
}  // namespace engine
