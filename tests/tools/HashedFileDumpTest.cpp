// gdtool dump's streamed text is exactly the text of the dump tree printed with
// dump(2), on streams that stress the key order, the escapes and the numbers, and
// nothing is written when the file cannot be read as JSON.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/codec/NrbfStream.h"
#include "tests/engine/codec/SampleRecords.h"
#include "tests/support/TempDir.h"
#include "tools/HashedFile.h"

namespace ug::tools {
namespace {

namespace fs = std::filesystem;
using engine::nrbf::BinaryType;
using engine::nrbf::MemberInfo;
using engine::nrbf::PrimitiveType;
using engine::nrbf::RecordType;

MemberInfo Prim(const char* name, PrimitiveType p) { return {name, BinaryType::Primitive, p, "", false}; }
MemberInfo Str(const char* name) { return {name, BinaryType::String, PrimitiveType::None, "", false}; }
MemberInfo Obj(const char* name) { return {name, BinaryType::Object, PrimitiveType::None, "", false}; }

std::string Streamed(const fs::path& file, bool* ok = nullptr, std::string* error = nullptr) {
  std::string text;
  const bool done = WriteHashedFileDump(file, [&](std::string_view piece) { text.append(piece); }, error);
  if (ok) *ok = done;
  return text;
}

void ExpectSameAsTree(const fs::path& file) {
  std::string error;
  const auto tree = DumpHashedFile(file, &error);
  ASSERT_TRUE(tree) << file << ": " << error;
  bool ok = false;
  EXPECT_EQ(Streamed(file, &ok), tree->dump(2) + "\n") << file;
  EXPECT_TRUE(ok);
}

// Classes whose keys the dump must reorder or rename, values that print in special ways.
std::vector<uint8_t> AwkwardStream() {
  engine::nrbf::StreamWriter w("Test");
  for (int i = 0; i < 10; ++i) w.NewId();  // objects 1-10 are numbered here; strings take the ids after
  w.Header(1);
  w.LibraryOnce();
  // Root: two classes of the same short name from different namespaces, a class with
  // a member called "$class", duplicate and base-class member names, and an empty class.
  w.ClassRecord(1, "A.Root", false,
                {Obj("first"), Obj("second"), Obj("third"), Obj("fourth"), Obj("fifth"), Obj("texts"),
                 Obj("numbers")});
  for (int32_t id = 2; id <= 8; ++id) w.Reference(id);
  w.ClassRecord(2, "A.Item", false, {Prim("z", PrimitiveType::Int32), Prim("a", PrimitiveType::Int32)});
  w.I32(1);
  w.I32(2);
  w.ClassRecord(3, "B.Item", false,
                {Prim("a", PrimitiveType::Int32), Prim("m", PrimitiveType::Int32), Prim("z", PrimitiveType::Int32)});
  w.I32(3);
  w.I32(4);
  w.I32(5);
  w.ClassRecord(4, "Tagged", false, {Prim("y", PrimitiveType::Int32), Str("$class"), Prim("b", PrimitiveType::Int32)});
  w.I32(6);
  w.String("A.Item");
  w.I32(7);
  w.ClassRecord(5, "Twice", false,
                {Prim("k", PrimitiveType::Int32), Prim("Base+k", PrimitiveType::Int32), Prim("Base+j", PrimitiveType::Int32),
                 Prim("k", PrimitiveType::Int32)});
  w.I32(8);
  w.I32(9);
  w.I32(10);
  w.I32(11);
  w.ClassRecord(6, "Empty", false, {});
  // Strings that need escapes, invalid UTF-8, a Char and a Decimal.
  w.ClassRecord(7, "Texts", false,
                {Str("quote"), Str("controls"), Str("utf8"), Str("broken"), Prim("ch", PrimitiveType::Char),
                 Prim("dec", PrimitiveType::Decimal), Str("none")});
  w.String("say \"hi\" \\ back/slash");
  w.String(std::string("\b\t\n\f\r\x01\x1f\x7f", 8) + std::string(1, '\0'));
  w.String("\xc3\xa9\xe2\x9c\x93\xf0\x9f\x8c\xb3");
  w.String("bad \xff\xc3 end");
  w.U8('x');
  w.Lps("12.50");
  w.Null();
  // Numbers: float and double edges, integer limits, unsigned, booleans, empty arrays.
  w.ClassRecord(8, "Numbers", false,
                {Prim("f", PrimitiveType::Single), Prim("nan", PrimitiveType::Single), Prim("negZero", PrimitiveType::Double),
                 Prim("big", PrimitiveType::Double), Prim("inf", PrimitiveType::Double), Prim("min", PrimitiveType::Int64),
                 Prim("umax", PrimitiveType::UInt64), Prim("yes", PrimitiveType::Boolean), Obj("none"), Obj("ints")});
  w.F32(0.1f);
  w.F32(std::numeric_limits<float>::quiet_NaN());
  w.F64(-0.0);
  w.F64(1e300);
  w.F64(std::numeric_limits<double>::infinity());
  w.I64(std::numeric_limits<int64_t>::min());
  w.I64(-1);  // as UInt64: the largest value
  w.U8(1);
  w.Reference(9);
  w.Reference(10);
  w.U8(static_cast<uint8_t>(RecordType::ArraySingleObject));
  w.I32(9);
  w.I32(0);
  w.PrimitiveArrayHeader(10, 3, PrimitiveType::Int16);
  for (int16_t v : {int16_t{-5}, int16_t{0}, int16_t{32767}}) {
    w.U8(static_cast<uint8_t>(v & 0xff));
    w.U8(static_cast<uint8_t>((v >> 8) & 0xff));
  }
  w.End();
  return w.Bytes();
}

TEST(HashedFileDump, StreamedTextIsTheTreeText) {
  ugtest::TempDir dir;
  std::string error;
  const fs::path awkward = dir.Path() / "awkward.bin";
  ASSERT_TRUE(WriteHashedFile(awkward, AwkwardStream(), &error)) << error;
  ExpectSameAsTree(awkward);
  // The codec's sample: every field kind, nested records, lists, enums, shared strings.
  const fs::path sample = dir.Path() / "dir \"quoted\"" / "sample.bin";
  ASSERT_TRUE(WriteRecordFile(sample, sample::MakeSample(), &error)) << error;
  ExpectSameAsTree(sample);
  // Saves as shipped by older versions and damaged ones.
  for (const auto& e : fs::directory_iterator(fs::path(UG_SOURCE_DIR) / "tests/fixtures/player"))
    if (DumpHashedFile(e.path(), nullptr)) ExpectSameAsTree(e.path());
}

TEST(HashedFileDump, NothingIsWrittenWhenTheGraphIsRefused) {
  // Node 1's children array holds node 1 again: a cycle found deep in the walk.
  engine::nrbf::StreamWriter w("Test");
  w.Header(1);
  w.LibraryOnce();
  w.ClassRecord(1, "Node", false, {Prim("Value", PrimitiveType::Int32), Obj("children")});
  w.I32(5);
  w.Reference(2);
  w.U8(static_cast<uint8_t>(RecordType::ArraySingleObject));
  w.I32(2);
  w.I32(1);
  w.Reference(1);
  w.End();
  ugtest::TempDir dir;
  const fs::path file = dir.Path() / "cycle.bin";
  std::string error;
  ASSERT_TRUE(WriteHashedFile(file, w.Bytes(), &error)) << error;
  bool ok = true;
  EXPECT_EQ(Streamed(file, &ok, &error), "");
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, file.string() + ": nrbf: reference cycle through object 1");
  EXPECT_EQ(Streamed(dir.Path() / "missing.bin", &ok, &error), "");
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace ug::tools
