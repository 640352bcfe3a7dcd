// Typed MS-NRBF writer and reader: round trips, the layout .NET expects, lenient reading.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/codec/FieldsEqual.h"
#include "engine/codec/Nrbf.h"
#include "engine/codec/NrbfStream.h"
#include "engine/core/JsonFields.h"
#include "tests/engine/codec/SampleRecords.h"

using namespace engine;
using sample::GDTowerPack;
using sample::GDWeaponMod;

namespace {

// Counts string objects, not the references to them, so a string used in many fields but written
// once gives 1.
size_t CountStrings(const nrbf::Graph& g, const std::string& text) {
  return static_cast<size_t>(std::count_if(g.objects.begin(), g.objects.end(), [&](const nrbf::Object& o) {
    return o.kind == nrbf::Object::Kind::String && o.text == text;
  }));
}

// Returns the first match, or null. The pointer goes into g.objects, so it is valid only while the
// graph lives and is not changed.
const nrbf::Object* FindClass(const nrbf::Graph& g, std::string_view name) {
  for (const auto& o : g.objects)
    if (o.kind == nrbf::Object::Kind::Class && g.Meta(o).name == name) return &o;
  return nullptr;
}

}  // namespace

TEST(Nrbf, SampleRoundTripsEveryField) {
  const GDTowerPack in = sample::MakeSample();
  const auto bytes = nrbf::Write(in);
  GDTowerPack out;
  std::string error;
  ASSERT_TRUE(nrbf::Read(bytes, out, &error)) << error;
  std::string diff;
  EXPECT_TRUE(FieldsEqual(in, out, &diff)) << diff;
}

TEST(Nrbf, DynamicJsonMatchesRecordJson) {
  const GDTowerPack in = sample::MakeSample();
  std::string error;
  const auto dynamic = nrbf::ReadToJson(nrbf::Write(in), &error);
  ASSERT_TRUE(dynamic) << error;
  EXPECT_EQ(*dynamic, ToJson(in)) << dynamic->dump(1);
  // Item 1 is the only sample item with Extra set.
  EXPECT_EQ((*dynamic)["towerList"][1]["Extra"]["$class"], "GDWeaponMod");
  // An enum comes out as its plain number, though the stream stores it as an inline class.
  EXPECT_EQ((*dynamic)["towerList"][0]["Kind"], 0);
  // The largest int64 cannot be held exactly by a double, so this catches a reader that passes
  // integers through floating point.
  EXPECT_EQ((*dynamic)["Times"][2], 9223372036854775807LL);
  EXPECT_EQ((*dynamic)["bosses"][0]["Armour"].dump(), "0.75");
}

TEST(Nrbf, LayoutFollowsDotNet) {
  const GDTowerPack in = sample::MakeSample();
  const auto bytes = nrbf::Write(in);
  nrbf::Graph g;
  std::string error;
  ASSERT_TRUE(nrbf::Parse(bytes, g, &error)) << error;

  // Header, then the library, then the root class; the stream ends with MessageEnd.
  ASSERT_GT(bytes.size(), 20u);
  EXPECT_EQ(bytes[0], 0);
  // The header is one type byte and four 4-byte integers, 17 bytes in all, so the next record
  // starts at index 17.
  EXPECT_EQ(bytes[17], static_cast<uint8_t>(nrbf::RecordType::BinaryLibrary));
  EXPECT_EQ(bytes.back(), static_cast<uint8_t>(nrbf::RecordType::MessageEnd));
  ASSERT_EQ(g.libraries.size(), 1u);
  EXPECT_EQ(g.libraries[0], "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  EXPECT_EQ(g.Meta(g.At(g.root)).name, "GDTowerPack");

  // Metadata of a class is written once and reused by id.
  EXPECT_EQ(std::count_if(g.classes.begin(), g.classes.end(), [](const auto& c) { return c.name == "GDTowerItem"; }), 1);
  EXPECT_EQ(std::count_if(g.classes.begin(), g.classes.end(), [](const auto& c) { return c.name == "TowerKind"; }), 1);

  // Equal strings are written once.
  EXPECT_EQ(CountStrings(g, "shared text"), 1u);
  EXPECT_EQ(CountStrings(g, "Peashooter"), 1u);

  // List<T>: _items has the capacity as length, spare slots null, then _size and _version.
  const nrbf::Object* list = FindClass(
      g, "System.Collections.Generic.List`1[[GDTowerItem, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
         "PublicKeyToken=null]]");
  ASSERT_NE(list, nullptr);
  const auto& meta = g.Meta(*list);
  EXPECT_EQ(meta.members, (std::vector<std::string>{"_items", "_size", "_version"}));
  EXPECT_EQ(meta.classNames[0], "GDTowerItem[]");
  // Members gives the values in the order of the metadata's names, so index 0 is _items and index
  // 1 is _size. For an array, as with items below, it gives the elements.
  const auto members = g.Members(*list);
  const nrbf::Object& items = g.At(members[0].ref);
  // Five tower items need a capacity of 8: it starts at 4 and doubles.
  EXPECT_EQ(items.count, 8u);
  EXPECT_EQ(members[1].i, 5);
  // Index 4 is the fifth and last real item; index 5 is the first spare slot.
  EXPECT_EQ(g.Members(items)[4].kind, nrbf::Value::Kind::Object);
  EXPECT_EQ(g.Members(items)[5].kind, nrbf::Value::Kind::Null);

  // Derived class: own members first, then the base's, under their plain names.
  const nrbf::Object* boss = FindClass(g, "GDBossItem");
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(g.Meta(*boss).members, (std::vector<std::string>{"Armour", "Phases", "BaseId", "BaseName"}));

  // An enum member is an inline "value__" class.
  const nrbf::Object* item = FindClass(g, "GDTowerItem");
  ASSERT_NE(item, nullptr);
  const int32_t kindAt = g.Meta(*item).Find("Kind");
  EXPECT_EQ(g.Meta(*item).types[static_cast<size_t>(kindAt)], nrbf::BinaryType::Class);
  EXPECT_TRUE(g.IsEnumValue(g.At(g.Members(*item)[static_cast<size_t>(kindAt)].ref)));
}

TEST(Nrbf, ListCapacityGrowsLikeDotNet) {
  struct Case { size_t size; uint32_t capacity; };
  // The sizes sit on and just past the growth steps 4, 8, 16, 32: size 4 still fits in 4, 5 moves
  // to 8, and 17 passes 16 and moves to 32.
  for (const Case c : {Case{0, 0}, Case{1, 4}, Case{4, 4}, Case{5, 8}, Case{17, 32}}) {
    GDTowerPack p;
    p.Times.assign(c.size, 3);
    nrbf::Graph g;
    ASSERT_TRUE(nrbf::Parse(nrbf::Write(p), g, nullptr));
    const nrbf::Object* list = nullptr;
    // Finds the Times list through the element type in its generic name. The pack is otherwise at
    // its defaults, and Times is its only list of 64-bit integers.
    for (const auto& o : g.objects)
      if (o.kind == nrbf::Object::Kind::Class && g.Meta(o).name.find("System.Int64") != std::string::npos) list = &o;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(g.At(g.Members(*list)[0].ref).count, c.capacity) << c.size;
    GDTowerPack back;
    ASSERT_TRUE(nrbf::Read(nrbf::Write(p), back, nullptr));
    // The reader must go by _size and drop the spare slots: 17 values come back as 17, not as the
    // 32 slots stored.
    EXPECT_EQ(back.Times.size(), c.size);
  }
}

namespace {
// The older shape of a class. It shares its ClassName with V2, WrongType, Wide and Narrow, so a
// stream written from one can be read into another.
struct V1 {
  static constexpr const char* ClassName = "GDVersioned";
  int32_t A = 0;
  int32_t B = 0;
  std::string Gone;
  template <class V>
  void Fields(V& v) {
    v("A", A);
    v("B", B);
    v("Gone", Gone);
  }
};
// The newer shape: members in another order, one dropped, one added and one widened.
struct V2 {
  static constexpr const char* ClassName = "GDVersioned";
  int32_t B = 0;
  // The non-zero default shows that a member absent from the stream is left alone and not cleared.
  int32_t Added = 42;
  int64_t A = 0;  // widened type
  template <class V>
  void Fields(V& v) {
    v("B", B);
    v("Added", Added);
    v("A", A);
  }
};
struct WrongType {
  static constexpr const char* ClassName = "GDVersioned";
  std::string A;
  template <class V>
  void Fields(V& v) { v("A", A); }
};
// Takes the name of GDWeaponMod but declares Damage as a string, so reading a sample mod fails one
// level below the root.
struct Mismatch {
  static constexpr const char* ClassName = "GDWeaponMod";
  std::string Damage;
  template <class V>
  void Fields(V& v) { v("Damage", Damage); }
};
// Declares only mods, so the pack's other members must be skipped. The field has no AsArray though
// the sample writes an array; the reader accepts either form and gets as far as the elements.
struct PackOfMismatch {
  static constexpr const char* ClassName = "GDTowerPack";
  std::vector<Mismatch> mods;
  template <class V>
  void Fields(V& v) { v("mods", mods); }
};
struct Wide {
  static constexpr const char* ClassName = "GDVersioned";
  int64_t A = 0;
  template <class V>
  void Fields(V& v) { v("A", A); }
};
struct Narrow {
  static constexpr const char* ClassName = "GDVersioned";
  int32_t A = 0;
  template <class V>
  void Fields(V& v) { v("A", A); }
};
}  // namespace

TEST(Nrbf, MatchesMembersByNameAndKeepsDefaults) {
  V1 v1;
  v1.A = -5;
  v1.B = 9;
  v1.Gone = "x";
  V2 v2;
  std::string error;
  // The other assembly name shows that classes are matched without regard to their library.
  ASSERT_TRUE(nrbf::Read(nrbf::Write(v1, "SomeOtherAssembly"), v2, &error)) << error;
  EXPECT_EQ(v2.A, -5);
  EXPECT_EQ(v2.B, 9);
  EXPECT_EQ(v2.Added, 42);
}

TEST(Nrbf, WrongRootOrMemberTypeFailsAndLeavesOutput) {
  // The output starts full, so a read that cleared or half filled it before failing would differ
  // from the copy.
  GDTowerPack out = sample::MakeSample();
  const GDTowerPack before = out;
  std::string error;
  EXPECT_FALSE(nrbf::Read(nrbf::Write(GDWeaponMod{1, 2}), out, &error));
  EXPECT_EQ(error, "nrbf: expected class GDTowerPack, found GDWeaponMod");
  EXPECT_TRUE(FieldsEqual(before, out));

  WrongType w;
  EXPECT_FALSE(nrbf::Read(nrbf::Write(V1{}), w, &error));
  EXPECT_EQ(error, "nrbf: GDVersioned.A > expected a string, found an integer");

  // A nested failure names the path to it.
  PackOfMismatch pm;
  EXPECT_FALSE(nrbf::Read(nrbf::Write(sample::MakeSample()), pm, &error));
  // The first mod in the sample is not null, so its Damage is the first value to fail. Each level
  // adds its own "Class.field" to the path.
  EXPECT_EQ(error, "nrbf: GDTowerPack.mods > GDWeaponMod.Damage > expected a string, found an integer");
}

TEST(Nrbf, IntegerOutOfRangeIsAnError) {
  Narrow n;
  std::string error;
  EXPECT_TRUE(nrbf::Read(nrbf::Write(Wide{-7}), n, &error));
  EXPECT_EQ(n.A, -7);
  // 1 << 40 has its low 32 bits all zero, so a plain narrowing cast would quietly store 0 here.
  EXPECT_FALSE(nrbf::Read(nrbf::Write(Wide{1LL << 40}), n, &error));
  EXPECT_EQ(error, "nrbf: GDVersioned.A > value 1099511627776 out of range");
}

TEST(FieldsEqual, NamesTheFirstDifference) {
  GDTowerPack a = sample::MakeSample(), b = a;
  // Two fields are changed, but towerList comes before Names in Fields, so only this one is
  // reported. The old value is 1.5 + 2 * 0.1, shown with nine digits, enough to tell any two
  // floats apart.
  b.towerList[2].Damage = 9.0f;
  b.Names[1] = "gamma";
  std::string diff;
  EXPECT_FALSE(FieldsEqual(a, b, &diff));
  EXPECT_EQ(diff, "GDTowerPack.towerList[2].Damage: 1.70000005 != 9");
  b = a;
  b.bosses[0].BaseId = 1;  // a base-class field
  EXPECT_FALSE(FieldsEqual(a, b, &diff));
  // The path names the field as if it belonged to the boss itself, without the base class.
  EXPECT_EQ(diff, "GDTowerPack.bosses[0].BaseId: 77 != 1");
}

TEST(Nrbf, ReadsPrefixedBaseMembersAndUntypedRecords) {
  // A derived class as .NET writes private base fields ("Base+Field"), and a second
  // class record without member types whose values are typed primitive records.
  nrbf::StreamWriter w("Writer");
  w.Header(1);
  w.LibraryOnce();
  nrbf::MemberInfo armour{"Armour", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Single, "", false};
  nrbf::MemberInfo baseId{"GDBaseItem+BaseId", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32, "", false};
  // Declared as Object and not as String, so the slot may hold any record. The first stream puts a
  // class there and the second a string.
  nrbf::MemberInfo baseName{"GDBaseItem+BaseName", nrbf::BinaryType::Object, nrbf::PrimitiveType::None, "", false};
  // The namespace is ignored when matching: the read gets past the class check and fails only at
  // BaseName, and the JSON shows the bare name.
  w.ClassRecord(1, "Game.GDBossItem", false, {armour, baseId, baseName});
  w.F32(2.5f);
  w.I32(31);
  w.Reference(2);
  // ClassWithMembers: names only, then each value as a record.
  w.U8(static_cast<uint8_t>(nrbf::RecordType::ClassWithMembers));
  w.I32(2);
  w.Lps("GDWeaponMod");
  // The member count, followed by that many names. The library id comes after the names, and no
  // type information is given.
  w.I32(2);
  w.Lps("Damage");
  w.Lps("Range");
  w.I32(2);
  w.U8(static_cast<uint8_t>(nrbf::RecordType::MemberPrimitiveTyped));
  w.U8(static_cast<uint8_t>(nrbf::PrimitiveType::Int16));
  // The two bytes are the Int16 0xfffe with the low byte first, which is -2.
  w.U8(0xfe);
  w.U8(0xff);
  w.U8(static_cast<uint8_t>(nrbf::RecordType::MemberPrimitiveTyped));
  w.U8(static_cast<uint8_t>(nrbf::PrimitiveType::Double));
  w.F64(0.5);
  w.End();

  sample::GDBossItem boss;
  std::string error;
  // The string slot holds a class: a clear type error.
  EXPECT_FALSE(nrbf::Read(w.Bytes(), boss, &error));
  EXPECT_EQ(error, "nrbf: Game.GDBossItem.BaseName > expected a string, found an object of class GDWeaponMod");

  const auto json = nrbf::ReadToJson(w.Bytes(), &error);
  ASSERT_TRUE(json) << error;
  EXPECT_EQ(*json, nlohmann::json::parse(R"({"$class": "GDBossItem", "Armour": 2.5, "BaseId": 31,
      "BaseName": {"$class": "GDWeaponMod", "Damage": -2, "Range": 0.5}})"));

  // With a string in that slot the whole record reads, base fields by their prefixed names.
  nrbf::StreamWriter w2("Writer");
  // The class record below uses the literal id 1, so the first id handed out must be 1 or the root
  // would not be found.
  w2.Header(w2.NewId());
  w2.LibraryOnce();
  w2.ClassRecord(1, "GDBossItem", false, {armour, baseId, baseName});
  w2.F32(2.5f);
  w2.I32(31);
  w2.String("Thornback");
  w2.End();
  ASSERT_TRUE(nrbf::Read(w2.Bytes(), boss, &error)) << error;
  EXPECT_EQ(boss.Armour, 2.5f);
  EXPECT_EQ(boss.BaseId, 31);
  EXPECT_EQ(boss.BaseName, "Thornback");
}
