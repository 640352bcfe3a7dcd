// The authoring-tool record codec in both encodings, its checksum and its lenient text reading.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/DataReadWriter.h"
#include "tests/support/TempDir.h"

using ug::DataCRC;
using ug::DataReadWriter;

namespace {

// One field for each value type the codec handles, so a single row passes through all the Write
// and Read overloads used here.
struct Row {
  int32_t i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  std::vector<int32_t> li;
  std::vector<float> lf;
  std::vector<std::string> ls;
};

// The stream holds no field names, so the order of these calls is the format. ReadRow must make
// the matching calls in the same order, and a field added to one has to be added to the other.
void WriteRow(DataReadWriter& w, const Row& r) {
  w.Write(r.i);
  w.Write(r.f);
  w.Write(r.b);
  w.Write(r.s);
  w.Write(&r.li);
  w.Write(&r.lf);
  w.Write(&r.ls);
  w.Write(static_cast<const std::vector<int32_t>*>(nullptr));  // a missing list
  w.WriteNewLine();
}

Row ReadRow(DataReadWriter& r) {
  Row row;
  r.Read(row.i);
  r.Read(row.f);
  r.Read(row.b);
  r.Read(row.s);
  r.Read(&row.li);
  r.Read(&row.lf);
  r.Read(&row.ls);
  // Reading into null still consumes the field written for the missing list. Leaving it out would
  // shift the reads that follow.
  r.Read(static_cast<std::vector<int32_t>*>(nullptr));
  r.ReadNewLine();
  return row;
}

}  // namespace

TEST(DataReadWriter, BothEncodingsRoundTripWithTheSameChecksum) {
  ugtest::TempDir dir;
  // The floats have at most three decimals, which is what the text encoding keeps, so they survive
  // both encodings. The second row covers the empty string, empty lists and negative numbers.
  const Row rows[] = {
      {42, 1.25f, true, "Peashooter", {1, -2, 3}, {0.5f, -1.75f}, {"a", "b c"}},
      {-7, -0.125f, false, "", {}, {}, {}},
  };
  for (bool binary : {true, false}) {
    const std::string file = (dir / (binary ? "t.bin" : "t.txt")).string();
    DataReadWriter w;
    ASSERT_TRUE(w.EditorSaveBegin(file, binary));
    for (const Row& r : rows) WriteRow(w, r);
    // The checksum is taken before the save is closed, to be compared with the log line and later
    // with the reader's own sum.
    const uint32_t written = w.Crc().CRC();
    engine::LogCapture log;
    w.EditorSaveEnd();
    ASSERT_EQ(log.Entries().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the bit string after it is not compared.
    EXPECT_EQ(log.Entries()[0].text.rfind(" CRC = " + std::to_string(written) + " Bits = ", 0), 0u);

    DataReadWriter r;
    EXPECT_FALSE(r.EditorLoadBegin(file, binary));  // reports false even when it opened the file
    ASSERT_TRUE(r.IsOpen());
    for (const Row& expected : rows) {
      const Row got = ReadRow(r);
      EXPECT_EQ(got.i, expected.i);
      EXPECT_FLOAT_EQ(got.f, expected.f);
      EXPECT_EQ(got.b, expected.b);
      EXPECT_EQ(got.s, expected.s);
      EXPECT_EQ(got.li, expected.li);
      EXPECT_EQ(got.lf, expected.lf);
      EXPECT_EQ(got.ls, expected.ls);
    }
    // The reader builds its checksum from the values it decodes, so a match in both passes shows
    // that the sum does not depend on the encoding.
    EXPECT_EQ(r.Crc().CRC(), written) << (binary ? "binary" : "text");
    r.EditorLoadEnd();
  }
  DataReadWriter missing;
  EXPECT_FALSE(missing.EditorLoadBegin((dir / "none").string(), true));
  EXPECT_FALSE(missing.IsOpen());
}

TEST(DataReadWriter, TextIsTabSeparatedAndReadLeniently) {
  ugtest::TempDir dir;
  const auto file = dir / "t.txt";
  DataReadWriter w;
  ASSERT_TRUE(w.EditorSaveBegin(file.string(), false));
  w.Write(5);
  w.Write(2.0f / 3.0f);
  w.Write(true);
  std::vector<int32_t> li{1, 2};
  w.Write(&li);
  w.WriteNewLine();
  w.EditorSaveEnd();
  // Floats are written with three decimals, so two thirds becomes 0.667. Each list item is
  // followed by a comma, the last one too, and a tab closes each field, even before the line end.
  EXPECT_EQ(ugtest::ReadText(file), "5\t0.667\t1\t1,2,\t\n");

  // Bad numbers read as -1, and a bool is true for 7 as well as for 1. Strings are trimmed. List
  // items that do not parse or are blank are dropped rather than replaced, so 1,x,3 gives two
  // items.
  ugtest::WriteText(file, "x\t?\t7\t  padded  \t1,x,3,\t2.5,bad,\t , a ,,\t");
  DataReadWriter r;
  r.EditorLoadBegin(file.string(), false);
  int32_t i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  // The list starts with a 9 to show that Read replaces the old content instead of appending to
  // it.
  std::vector<int32_t> ints{9};
  std::vector<float> floats;
  std::vector<std::string> strings;
  r.Read(i);
  r.Read(f);
  r.Read(b);
  r.Read(s);
  r.Read(&ints);
  r.Read(&floats);
  r.Read(&strings);
  EXPECT_EQ(i, -1);
  EXPECT_EQ(f, -1);
  EXPECT_TRUE(b);
  EXPECT_EQ(s, "padded");
  EXPECT_EQ(ints, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(floats, (std::vector<float>{2.5f}));
  EXPECT_EQ(strings, (std::vector<std::string>{"a"}));
}

TEST(DataReadWriter, TruncatedBinaryReadsNeutralValues) {
  ugtest::TempDir dir;
  const auto file = dir / "t.bin";
  // A string claiming 100 bytes, then a list claiming two billion ints, then nothing.
  ugtest::WriteText(file, std::string("\x64" "ab", 3));
  DataReadWriter r;
  r.EditorLoadBegin(file.string(), true);
  // The variables start with other values, so the checks prove that a failed read overwrites its
  // target: empty for the string and the list, -1 for the int.
  std::string s = "old";
  std::vector<int32_t> list{1};
  int32_t i = 0;
  r.Read(s);
  r.Read(&list);
  r.Read(i);
  EXPECT_EQ(s, "");
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(i, -1);
}

TEST(DataCRC, Rules) {
  DataCRC c;
  // An int is added to the counter, the result is XORed into the sum, and the counter then goes up
  // by one. The bool therefore enters as 1 + 1 = 2, and 5 XOR 2 leaves 7.
  c.AddInt(5);  // 5 + 0
  EXPECT_EQ(c.CRC(), 5u);
  c.AddBool(true);  // 1 + 1
  EXPECT_EQ(c.CRC(), 5u ^ 2u);
  EXPECT_EQ(c.Counter(), 2u);
  c.Reset();
  c.AddFloat(1.5f);  // trunc(1500) / 7 = 214, counter unchanged
  EXPECT_EQ(c.CRC(), 214u);
  EXPECT_EQ(c.Counter(), 0u);
  // XOR with 0 changes nothing, so the sum stays at 214 after both of these values.
  c.AddFloat(std::numeric_limits<float>::quiet_NaN());  // counts as 0
  c.AddFloat(3.0e38f);                                   // beyond 64 bits counts as 0
  EXPECT_EQ(c.CRC(), 214u);
  c.Reset();
  // Every third character is summed, starting with the first. The counter was 0 when the string
  // was added and is 1 afterwards.
  c.AddString("abcdefg");  // a + d + g = 97 + 100 + 103
  EXPECT_EQ(c.CRC(), 300u);
  EXPECT_EQ(c.Counter(), 1u);
  c.Reset();
  const std::vector<float> fl{1.5f, 1.5f};
  // The two equal floats cancel under XOR, yet the list as a whole moves the counter on by one,
  // which single floats do not.
  c.AddFloatList(fl);
  EXPECT_EQ(c.CRC(), 0u);  // 214 ^ 214
  EXPECT_EQ(c.Counter(), 1u);
  c.Reset();
  c.AddInt(5);
  // The bits are the sum in binary without leading zeros, so 5 is shown as 101.
  EXPECT_EQ(c.Describe("Tower"), "Tower CRC = 5 Bits = 101");
}
