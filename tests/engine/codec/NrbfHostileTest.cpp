// Hostile and broken streams: every one gives false and a clear error, never a crash,
// a hang or an allocation out of proportion to the input.
#include <gtest/gtest.h>

#include "engine/codec/Nrbf.h"
#include "engine/codec/NrbfStream.h"
#include "tests/engine/codec/SampleRecords.h"

using namespace engine;
using nrbf::BinaryType;
using nrbf::RecordType;

namespace {

// A node that can hold itself, to build reference cycles.
struct Node {
  // Matched against the class name in the stream, so it must equal the name that NodeStream
  // writes.
  static constexpr const char* ClassName = "Node";
  int32_t Value = 0;
  // Children are held by value, so a reader has to build a full copy of each node that is
  // referenced. A cycle would therefore have no finite result.
  std::vector<Node> children;
  template <class V>
  void Fields(V& v) {
    v("Value", Value);
    v("children", children, engine::AsArray);
  }
};

// Writes the stream header, a library and a "Node" class (Value int32, children object
// array) with the given id, leaving the children value to the caller.
nrbf::StreamWriter NodeStream(int32_t id = 1) {
  // The header names object 1 as the root whatever id is passed in. A caller that picks another id
  // must write an object 1 itself.
  nrbf::StreamWriter w("Test");
  w.Header(1);
  w.LibraryOnce();
  nrbf::MemberInfo value{"Value", BinaryType::Primitive, nrbf::PrimitiveType::Int32, "", false};
  nrbf::MemberInfo children{"children", BinaryType::ObjectArray, nrbf::PrimitiveType::None, "", false};
  w.ClassRecord(id, "Node", false, {value, children});
  // Fills Value. The class record has declared a second member, so whatever the caller writes next
  // is read as the value of children.
  w.I32(5);
  return w;
}

struct HostileCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* error;  // expected start of the message
};

// Builds each stream in its own scope with a fresh writer. Those that begin with NodeStream are
// valid up to the children slot, so the parser gets past the header and class metadata before it
// meets the one broken part.
std::vector<HostileCase> Cases() {
  std::vector<HostileCase> cases;
  cases.push_back({"empty", {}, "nrbf: truncated data at offset 0"});
  cases.push_back({"not a stream", {'{', '}', 0, 0}, "nrbf: not a serialization header"});
  {
    auto w = NodeStream();
    w.U8(0x30);
    cases.push_back({"unknown record", w.Bytes(), "nrbf: unknown record type 48 at offset"});
  }
  {
    auto w = NodeStream();
    w.U8(static_cast<uint8_t>(RecordType::MethodCall));
    cases.push_back({"method call", w.Bytes(), "nrbf: unsupported record type 21"});
  }
  {
    auto w = NodeStream();
    // The End that follows keeps the stream complete, which leaves the unresolved id as the only
    // error.
    w.Reference(99);
    w.End();
    cases.push_back({"dangling reference", w.Bytes(), "nrbf: reference to undefined object 99"});
  }
  {
    auto w = NodeStream();
    // Id 1 already belongs to the node from NodeStream.
    w.PrimitiveArrayHeader(1, 1, nrbf::PrimitiveType::Int32);
    w.I32(0);
    w.End();
    cases.push_back({"duplicate id", w.Bytes(), "nrbf: object id 1 defined twice"});
  }
  {
    auto w = NodeStream();
    // The header claims 2147483647 eight-byte values and no data follows. The length has to be
    // checked against the bytes left before any memory is reserved.
    w.PrimitiveArrayHeader(2, 0x7fffffff, nrbf::PrimitiveType::Int64);
    cases.push_back({"huge primitive array", w.Bytes(), "nrbf: array length 2147483647 exceeds the remaining data"});
  }
  {
    auto w = NodeStream();
    w.U8(static_cast<uint8_t>(RecordType::ArraySingleObject));
    w.I32(2);
    w.I32(0x7fffffff);
    // The null run has the same length as the array, so the two counts agree and a few bytes stand
    // for over two billion slots. A check of length against remaining bytes does not fit here, as
    // nulls take no data each; the limit is on the number of values.
    w.U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
    w.I32(0x7fffffff);
    w.End();
    cases.push_back({"huge null run", w.Bytes(), "nrbf: too many values for the size of the data"});
  }
  {
    nrbf::StreamWriter w("Test");
    w.Header(1);
    w.U8(static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes));
    w.I32(1);
    w.Lps("Node");
    // This is the member count, 1073741824, with no member names after it. Reserving the name list
    // before checking the count would take gigabytes.
    w.I32(0x40000000);
    cases.push_back({"huge member count", w.Bytes(), "nrbf: member count 1073741824 exceeds the remaining data"});
  }
  {
    nrbf::StreamWriter w("Test");
    w.Header(1);
    w.U8(static_cast<uint8_t>(RecordType::BinaryObjectString));
    w.I32(1);
    // The length prefix holds seven bits per byte, low bits first, and a set top bit means another
    // byte follows. ff ff ff 7f gives 28 set bits, or 268435455.
    w.U8(0xff);
    w.U8(0xff);
    w.U8(0xff);
    w.U8(0x7f);
    cases.push_back({"huge string", w.Bytes(), "nrbf: string length 268435455 exceeds the remaining data"});
  }
  {
    auto w = NodeStream();
    w.U8(static_cast<uint8_t>(RecordType::ClassWithId));
    w.I32(2);
    // A ClassWithId record borrows the member list of an earlier object. No object 77 exists, so
    // the layout of object 2 cannot be known.
    w.I32(77);
    cases.push_back({"unknown metadata", w.Bytes(), "nrbf: class metadata 77 not found"});
  }
  {
    // Inline objects nested without end.
    nrbf::StreamWriter w("Test");
    w.Header(1);
    w.LibraryOnce();
    nrbf::MemberInfo inner{"inner", BinaryType::Object, nrbf::PrimitiveType::None, "", false};
    w.ClassRecord(1, "Deep", false, {inner});
    // Each record is the "inner" value of the one before it and takes its metadata from object 1.
    // That makes 199 open objects in under two kilobytes, enough to test the depth limit that
    // protects a recursive reader's stack.
    for (int i = 2; i < 200; ++i) {
      w.U8(static_cast<uint8_t>(RecordType::ClassWithId));
      w.I32(i);
      w.I32(1);
    }
    cases.push_back({"deep nesting", w.Bytes(), "nrbf: objects nested too deeply"});
  }
  {
    auto w = NodeStream();
    // A run of three nulls would fill three slots, but a class member takes exactly one value.
    w.U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
    w.U8(3);
    cases.push_back({"null run in a class", w.Bytes(), "nrbf: null run outside an array"});
  }
  {
    auto w = NodeStream();
    w.Null();
    w.End();
    auto bytes = w.Bytes();
    // Byte 0 is the record type and bytes 1 to 4 hold the root id with the low byte first, so this
    // turns root 1 into root 9 in an otherwise complete stream.
    bytes[1] = 9;  // root id that does not exist
    cases.push_back({"missing root", bytes, "nrbf: root object 9 not found"});
  }
  {
    auto w = NodeStream();
    // Both members now have values, so only the closing record is absent.
    w.Null();
    cases.push_back({"no message end", w.Bytes(), "nrbf: no message end"});
  }
  return cases;
}

}  // namespace

TEST(NrbfHostile, BrokenStreamsGiveClearErrors) {
  for (const HostileCase& c : Cases()) {
    Node out;
    // Differs from the 5 in the streams and from the default 0, so a failed read that touched the
    // output would show.
    out.Value = 123;
    std::string error;
    EXPECT_FALSE(nrbf::Read(c.bytes, out, &error)) << c.name;
    // rfind with position 0 tests for a prefix, which lets the table leave out the byte offsets at
    // the end of some messages.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
    EXPECT_EQ(out.Value, 123) << c.name;
    EXPECT_FALSE(nrbf::ReadToJson(c.bytes, nullptr)) << c.name;
  }
}

TEST(NrbfHostile, ReferenceCycleIsRefused) {
  // Node 1 -> children array 2 -> Node 1.
  auto w = NodeStream();
  // A forward reference: array 2 is defined just after the node, so ids can only be resolved once
  // the records have been read.
  w.Reference(2);
  w.U8(static_cast<uint8_t>(RecordType::ArraySingleObject));
  w.I32(2);
  w.I32(1);
  w.Reference(1);
  w.End();
  Node out;
  std::string error;
  EXPECT_FALSE(nrbf::Read(w.Bytes(), out, &error));
  // The typed reader puts the path of the field in front of the message; the JSON reader below
  // gives the bare message.
  EXPECT_EQ(error, "nrbf: Node.children > reference cycle through object 1");
  EXPECT_FALSE(nrbf::ReadToJson(w.Bytes(), &error));
  EXPECT_EQ(error, "nrbf: reference cycle through object 1");
}

TEST(NrbfHostile, SharedReferencesCannotExplode) {
  // Twenty levels of nodes, each whose children array names the next level's node
  // 64 times: tiny on disk, 64^20 nodes when expanded.
  nrbf::StreamWriter w("Test");
  w.Header(1);
  w.LibraryOnce();
  nrbf::MemberInfo value{"Value", BinaryType::Primitive, nrbf::PrimitiveType::Int32, "", false};
  nrbf::MemberInfo children{"children", BinaryType::ObjectArray, nrbf::PrimitiveType::None, "", false};
  const int levels = 20;
  for (int level = 0; level < levels; ++level) {
    // Nodes take odd ids and their arrays the even id after, so level 0 is node 1 with array 2 and
    // the next level's node is always node + 2.
    const int32_t node = 1 + level * 2, array = node + 1;
    if (level == 0)
      w.ClassRecord(node, "Node", false, {value, children});
    else
      w.ClassWithId(node, "Node");
    w.I32(level);
    // The last node ends the chain with null children. Without this the graph would point at a
    // node 41 that is never written.
    if (level == levels - 1) {
      w.Null();
      continue;
    }
    w.Reference(array);
    w.U8(static_cast<uint8_t>(RecordType::ArraySingleObject));
    w.I32(array);
    w.I32(64);
    // Each array holds 64 references to one node. The 19 arrays make 1216 references in all, and
    // no cycle, so only a limit on expanded size can stop the read.
    for (int k = 0; k < 64; ++k) w.Reference(node + 2);
  }
  w.End();
  Node out;
  std::string error;
  EXPECT_FALSE(nrbf::Read(w.Bytes(), out, &error));
  // Searches inside the message because the typed reader adds a path whose length depends on where
  // the limit is hit.
  EXPECT_NE(error.find("shared references expand the data too much"), std::string::npos) << error;
  EXPECT_FALSE(nrbf::ReadToJson(w.Bytes(), &error));
  EXPECT_EQ(error, "nrbf: shared references expand the data too much");
}

TEST(NrbfHostile, EveryTruncationAndByteFlipIsSafe) {
  // Every field kind, kept small so the walk over all bytes stays quick.
  sample::GDTowerPack small = sample::MakeSample();
  small.towerList.resize(1);
  const auto good = nrbf::Write(small);
  // Stops one short of the full size, so each prefix must fail, even the last one, which lacks
  // only the MessageEnd byte.
  for (size_t n = 0; n < good.size(); ++n) {
    sample::GDTowerPack out;
    std::string error;
    ASSERT_FALSE(nrbf::Read(std::span(good.data(), n), out, &error)) << n;
    ASSERT_FALSE(error.empty());
  }
  // A flipped byte either still reads or fails cleanly (sanitizers watch the rest).
  for (size_t i = 0; i < good.size(); ++i) {
    auto bad = good;
    // Inverts all eight bits. A hit inside a number or a string may still leave a readable stream,
    // so success is allowed and only a failure without a message counts as wrong.
    bad[i] ^= 0xff;
    sample::GDTowerPack out;
    std::string error;
    if (!nrbf::Read(bad, out, &error)) {
      ASSERT_FALSE(error.empty());
    }
    // The JSON reader runs on one offset in eight to save time. Its result is ignored; the call
    // only has to return.
    if (i % 8 == 0) nrbf::ReadToJson(bad, nullptr);
  }
}
