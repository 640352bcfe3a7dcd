// The JSON codec's two forms: the component form's whole-field reading, and a table of
// the inputs where the forms part ways. (The table form's paths, tags and round trip
// through binary files are pinned in tests/engine/codec/JsonFieldsTest.cpp.)
#include "engine/core/JsonFields.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

// The fixed int32_t base sets the range a JSON number must fit, which is why 1e10 is refused for
// Type below.
enum class Kind : int32_t { A = 0, B = 1 };

// ClassName supplies the "$class" tag of the table form and the class named in its error messages.
struct Inner {
  static constexpr const char* ClassName = "Inner";
  int32_t Id = 0;
  template <class V>
  void Fields(V& v) {
    v("Id", Id);
  }
};

// The defaults are mostly distinct non-zero values, so a test can tell a field that was left alone
// from one that was reset or overwritten.
struct Record {
  static constexpr const char* ClassName = "Record";
  int32_t Count = 5;
  uint8_t Small = 7;
  float Speed = 1.5f;
  bool On = true;
  Kind Type = Kind::A;
  std::string Name = "n";
  Vector3 At{1, 2, 3};
  std::vector<Inner> Items;
  std::optional<Inner> Maybe;
  template <class V>
  void Fields(V& v) {
    // This one list of names and members serves both directions: ToJson and FromJson each pass
    // their own visitor. A field left out here would be neither written nor read.
    v("Count", Count);
    v("Small", Small);
    v("Speed", Speed);
    v("On", On);
    v("Type", Type);
    v("Name", Name);
    v("At", At);
    v("Items", Items);
    v("Maybe", Maybe);
  }
};

template <JsonForm Form>
std::vector<std::string> Read(const char* text, Record& r) {
  // The result of FromJson is dropped because the callers judge a read by its error list and by
  // the state of the record.
  std::vector<std::string> errors;
  FromJson<Form>(nlohmann::json::parse(text), r, errors);
  return errors;
}

TEST(JsonFieldsTest, RoundTripsEveryFieldKindInBothForms) {
  Record r;
  r.Count = -3;
  r.Speed = 0.1f;
  r.Type = Kind::B;
  r.At = {4, 5, 6};
  r.Items = {{1}, {2}};
  r.Maybe = Inner{9};
  for (const nlohmann::json& j : {ToJson<kTableJson>(r), ToJson<kComponentJson>(r)}) {
    SCOPED_TRACE(j.dump());
    Record back;
    std::vector<std::string> errors;
    // The tag tells which form wrote the text, since only the table form adds "$class". Each text
    // is then read back by the form that produced it.
    const bool ok = j.contains("$class") ? FromJson<kTableJson>(j, back, errors) : FromJson<kComponentJson>(j, back, errors);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(back.Count, -3);
    // Exact equality is intended: both ways of writing 0.1f must read back as the same float.
    EXPECT_EQ(back.Speed, 0.1f);
    EXPECT_EQ(back.Type, Kind::B);
    EXPECT_EQ(back.At, Vector3(4, 5, 6));
    ASSERT_EQ(back.Items.size(), 2u);
    EXPECT_EQ(back.Items[1].Id, 2);
    ASSERT_TRUE(back.Maybe);
    EXPECT_EQ(back.Maybe->Id, 9);
  }
}

TEST(JsonFieldsTest, ComponentFormReportsValuesAFieldCannotHoldAndLeavesItAlone) {
  // Each text holds one value its field cannot take: 3000000000 is above the int32_t maximum of
  // 2147483647, and 256 is above 255 for a uint8_t. The array [1, "x", 3] has a good first number,
  // so it also shows that At is not left half written.
  const char* cases[] = {
      R"({"Count": 1e300})",     R"({"Count": 2.5})",   R"({"Count": 3000000000})", R"({"Small": 256})",
      R"({"Small": -1})",        R"({"Speed": 1e300})", R"({"Speed": "fast"})",     R"({"On": 1})",
      R"({"Type": 1e10})",       R"({"At": [1, 2]})",   R"({"At": [1, "x", 3]})",   R"({"Items": [3]})",
      R"({"Items": {"Id": 1}})", R"({"Maybe": 3})",     R"({"Name": null})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // A fresh record for each text, so that every field can be checked against its default, not
    // just the one named.
    Record r;
    EXPECT_EQ(Read<kComponentJson>(text, r).size(), 1u);
    EXPECT_EQ(r.Count, 5);
    EXPECT_EQ(r.Small, 7);
    EXPECT_EQ(r.Speed, 1.5f);
    EXPECT_TRUE(r.On);
    EXPECT_EQ(r.Type, Kind::A);
    EXPECT_EQ(r.Name, "n");
    EXPECT_EQ(r.At, Vector3(1, 2, 3));
    EXPECT_TRUE(r.Items.empty());
    EXPECT_FALSE(r.Maybe);
  }
}

TEST(JsonFieldsTest, ComponentFormReportsAMistypedNestedFieldAndReadsTheRest) {
  Record r;
  // The error names only the inner field, without a path. An element that is an object is kept
  // even when a field in it fails, so Items still gets two entries and the first keeps Id 0. An
  // element that is no object, as in [3], makes the component form refuse the whole list.
  EXPECT_EQ(Read<kComponentJson>(R"({"Items": [{"Id": "x"}, {"Id": 4}], "Count": 2})", r),
            std::vector<std::string>{"field Id has the wrong type"});
  ASSERT_EQ(r.Items.size(), 2u);
  EXPECT_EQ(r.Items[0].Id, 0);
  EXPECT_EQ(r.Items[1].Id, 4);
  EXPECT_EQ(r.Count, 2);
}

// Every input on which the two forms read differently, each form's result side by side.
TEST(JsonFieldsTest, WhereTheFormsPartWays) {
  // tableRead is a predicate because the table form's outcome differs from row to row, while the
  // component outcome follows one rule that the loop can check.
  struct Case {
    const char* text;
    std::vector<std::string> tableErrors;
    std::function<bool(const Record&)> tableRead;
    std::vector<std::string> componentErrors;  // the component form always keeps the field
  };
  const auto wrong = [](const char* field) { return std::vector<std::string>{std::string("field ") + field + " has the wrong type"}; };
  // The table form is the more lenient on values: 0 reads as false, null empties a string or list,
  // and a bad element becomes a default one. It is stricter on keys, reporting unknown ones. A
  // wrong "$class" stops its read, so Count stays 5, whereas the component form ignores the tag
  // and reads 1.
  const Case cases[] = {
      {R"({"On": 0})", {}, [](const Record& r) { return !r.On; }, wrong("On")},
      {R"({"Speed": 1e300})", {"Speed: number out of range: 1e+300"}, [](const Record& r) { return r.Speed == 1.5f; }, wrong("Speed")},
      {R"({"Name": null})", {}, [](const Record& r) { return r.Name.empty(); }, wrong("Name")},
      {R"({"Items": null})", {}, [](const Record& r) { return r.Items.empty(); }, wrong("Items")},
      {R"({"Items": [3, {"Id": 4}]})",
       {"Items[0]: expected an object of class Inner"},
       [](const Record& r) { return r.Items.size() == 2 && r.Items[0].Id == 0 && r.Items[1].Id == 4; },
       wrong("Items")},
      {R"({"Maybe": 3})",
       {"Maybe: expected an object of class Inner"},
       [](const Record& r) { return r.Maybe && r.Maybe->Id == 0; },
       wrong("Maybe")},
      {R"({"Count": "x"})", {"Count: expected an integer, found \"x\""}, [](const Record& r) { return r.Count == 5; }, wrong("Count")},
      {R"({"Count": 1, "Extra": 2})",
       {"$: unknown field \"Extra\" in Record"},
       [](const Record& r) { return r.Count == 1; },
       {}},
      {R"({"$class": "Other", "Count": 1})",
       {"$: expected class Record, found \"Other\""},
       [](const Record& r) { return r.Count == 5; },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Record table;
    EXPECT_EQ(Read<kTableJson>(c.text, table), c.tableErrors);
    EXPECT_TRUE(c.tableRead(table));
    Record component;
    EXPECT_EQ(Read<kComponentJson>(c.text, component), c.componentErrors);
    // The rows without component errors are the two whose only oddity is an additional key, and
    // both carry Count 1. In the other rows the component form must leave Count at 5.
    const bool extraKeysOnly = c.componentErrors.empty();
    EXPECT_EQ(component.On, true);
    EXPECT_EQ(component.Speed, 1.5f);
    EXPECT_EQ(component.Name, "n");
    EXPECT_TRUE(component.Items.empty());
    EXPECT_FALSE(component.Maybe);
    EXPECT_EQ(component.Count, extraKeysOnly ? 1 : 5);
  }
}

TEST(JsonFieldsTest, TheFormsWriteTagsAndFloatsTheirOwnWay) {
  Record r;
  r.Speed = 0.1f;
  r.At = {0.1f, 0, 0};
  // An engaged optional is needed here so that a nested object is written and its tag can be
  // checked.
  r.Maybe = Inner{};
  const nlohmann::json table = ToJson<kTableJson>(r);
  EXPECT_EQ(table["$class"], "Record");
  EXPECT_EQ(table["Maybe"]["$class"], "Inner");
  // Comparing the dumped text exposes the digits. The table form writes the shortest ones that
  // identify the float, while the component form widens 0.1f to double and shows
  // 0.10000000149011612.
  EXPECT_EQ(table["Speed"].dump(), "0.1");
  EXPECT_EQ(table["At"].dump(), "[0.1,0.0,0.0]");
  const nlohmann::json component = ToJson<kComponentJson>(r);
  EXPECT_FALSE(component.contains("$class"));
  EXPECT_FALSE(component["Maybe"].contains("$class"));
  EXPECT_EQ(component["Speed"].dump(), "0.10000000149011612");
  EXPECT_EQ(component["At"].dump(), "[0.10000000149011612,0.0,0.0]");
}

}  // namespace
}  // namespace engine
