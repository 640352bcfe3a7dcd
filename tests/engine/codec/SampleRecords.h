/*
 * Plain structs that list their own fields: Fields hands a visitor each stream name with a
 * reference to the member, so one list serves writing, reading, JSON and comparison. GDTowerPack
 * is the root and reaches the other records through its lists, arrays and optionals. MakeSample
 * fills it with fixed values, which the tests write, read back and compare. Several tests also
 * quote these values or their positions, so a change here has to be carried into those tests and
 * into the C# program.
 */
#pragma once
// Records covering every field kind the codec supports, named like the game's tables.
// The conformance program (conformance/Sample.cs) declares the same classes in C#.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace sample {

// The values have a gap before 5, so code that treats them as positions in a list goes wrong on
// Chain.
enum class TowerKind : int32_t { Peashooter = 0, Slow = 1, Cannon = 2, Chain = 5 };
// Gives the class name an enum value has in the stream. The unnamed parameter only selects the
// overload for this enum.
constexpr const char* NrbfEnumName(TowerKind) { return "TowerKind"; }

struct GDWeaponMod {
  static constexpr const char* ClassName = "GDWeaponMod";
  int32_t Damage = 0;
  float Range = 0;
  template <class V>
  void Fields(V& v) {
    // The order of these calls is the order of the members in the stream, but reading matches by
    // name.
    v("Damage", Damage);
    v("Range", Range);
  }
};

struct GDTowerItem {
  static constexpr const char* ClassName = "GDTowerItem";
  int32_t Id = 0;
  int32_t Level = 0;
  float Damage = 0;
  double Rate = 0;
  bool Enabled = false;
  uint8_t Tier = 0;
  int64_t Cost = 0;
  std::string SpriteKey;
  std::string Name;
  TowerKind Kind = TowerKind::Peashooter;
  GDWeaponMod Mod;
  // An empty optional stands for a null reference, whereas Mod above always has a value.
  std::optional<GDWeaponMod> Extra;
  std::vector<int32_t> Upgrades;  // List<int>
  std::vector<int32_t> Slots;     // int[]
  std::vector<std::string> Tags;  // List<string>
  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("Level", Level);
    v("Damage", Damage);
    v("Rate", Rate);
    v("Enabled", Enabled);
    v("Tier", Tier);
    v("Cost", Cost);
    v("SpriteKey", SpriteKey);
    v("Name", Name);
    v("Kind", Kind);
    v("Mod", Mod);
    v("Extra", Extra);
    v("Upgrades", Upgrades);
    // Slots and Upgrades have the same C++ type; only this tag makes Slots an array instead of a
    // List.
    v("Slots", Slots, engine::AsArray);
    v("Tags", Tags);
  }
};

struct GDBaseItem {
  static constexpr const char* ClassName = "GDBaseItem";
  int32_t BaseId = 0;
  std::string BaseName;
  template <class V>
  void Fields(V& v) {
    v("BaseId", BaseId);
    v("BaseName", BaseName);
  }
};

// Its Fields hides the inherited one, so the base members are visited only through the Base call.
struct GDBossItem : GDBaseItem {
  static constexpr const char* ClassName = "GDBossItem";
  float Armour = 0;
  std::vector<float> Phases;  // List<float>
  template <class V>
  void Fields(V& v) {
    v("Armour", Armour);
    v("Phases", Phases);
    // Has to come last: the layout test expects the derived class's own members before those of
    // the base.
    v.Base("GDBaseItem", static_cast<GDBaseItem&>(*this));
  }
};

struct GDTowerPack {
  static constexpr const char* ClassName = "GDTowerPack";
  std::vector<GDTowerItem> towerList;
  std::vector<GDBossItem> bosses;
  std::vector<std::optional<GDWeaponMod>> mods;  // GDWeaponMod[] with nulls
  std::vector<TowerKind> kinds;                  // List<TowerKind>
  std::string Shared1;
  std::string Shared2;  // the same string object as Shared1 in C#
  std::optional<GDWeaponMod> Nothing;
  std::vector<int64_t> Times;       // List<long>
  // vector<bool> packs its bits and yields proxies, so a visitor cannot bind a bool& to an element
  // as it can with the other lists.
  std::vector<bool> Flags;          // List<bool>
  std::vector<uint8_t> Bytes;       // byte[]
  std::vector<std::string> Names;   // string[]
  std::vector<double> Weights;      // double[]
  // A std::string cannot tell null from empty, hence the separate type.
  engine::NullableString NullText;   // null in C#
  engine::NullableString EmptyText;  // "" in C#
  std::vector<engine::NullableString> MaybeNames;  // List<string> holding a null
  template <class V>
  void Fields(V& v) {
    v("towerList", towerList);
    v("bosses", bosses);
    v("mods", mods, engine::AsArray);
    v("kinds", kinds);
    v("Shared1", Shared1);
    v("Shared2", Shared2);
    v("Nothing", Nothing);
    v("Times", Times);
    v("Flags", Flags);
    v("Bytes", Bytes, engine::AsArray);
    v("Names", Names, engine::AsArray);
    v("Weights", Weights, engine::AsArray);
    v("NullText", NullText);
    v("EmptyText", EmptyText);
    v("MaybeNames", MaybeNames);
  }
};

// The sample both sides build; the C# program builds the same values.
inline GDTowerPack MakeSample() {
  GDTowerPack p;
  for (int i = 0; i < 5; ++i) {
    GDTowerItem t;
    t.Id = 1000101 + i * 100;
    t.Level = i + 1;
    t.Damage = 1.5f + static_cast<float>(i) * 0.1f;
    t.Rate = 0.25 * (i + 1);
    t.Enabled = i % 2 == 0;
    // 200 to 204 do not fit a signed byte, so a sign mistake would show.
    t.Tier = static_cast<uint8_t>(200 + i);
    // Above the 32-bit range, so a cut to 32 bits would show.
    t.Cost = 5000000000LL + i;
    t.SpriteKey = "tower_" + std::to_string(i);
    t.Name = i < 3 ? "Peashooter" : "Cannon";  // repeated strings
    // Items 0 to 3 get the values 0, 1, 2, 0; the last gets 5, the value after the gap.
    t.Kind = i == 4 ? TowerKind::Chain : static_cast<TowerKind>(i % 3);
    t.Mod.Damage = i * 3;
    t.Mod.Range = 2.5f * static_cast<float>(i);
    if (i == 1) t.Extra = GDWeaponMod{7, -1.25f};
    // Item 0 has an empty list, item 1 has {-3} and item 3 has {-3, 8, 19}.
    for (int k = 0; k < i; ++k) t.Upgrades.push_back(k * 11 - 3);
    t.Slots = {i, -i, 2147483647};
    // Item 2 keeps an empty list. The second tag has characters of several bytes, so its byte
    // length differs from its character count.
    if (i != 2) t.Tags = {"fire", "é\xe2\x9c\x93", ""};
    p.towerList.push_back(t);
  }
  GDBossItem boss;
  boss.BaseId = 77;
  boss.BaseName = "Thornback";
  boss.Armour = 0.75f;
  boss.Phases = {1.0f, 0.5f, 0.125f};
  p.bosses.push_back(boss);
  // Two nulls side by side between real values, which a stream may store as a single run.
  p.mods = {GDWeaponMod{1, 1.0f}, std::nullopt, std::nullopt, GDWeaponMod{2, 2.0f}};
  p.kinds = {TowerKind::Cannon, TowerKind::Slow, TowerKind::Chain};
  p.Shared1 = "shared text";
  p.Shared2 = "shared text";
  p.Times = {-1, 0, 9223372036854775807LL};
  p.Flags = {true, false, true};
  p.Bytes = {0, 1, 255};
  p.Names = {"alpha", "beta", "alpha"};
  // 0.1 has no exact binary form and -2.5e300 is beyond the range of a float, so a detour through
  // float would change both.
  p.Weights = {0.1, -2.5e300};
  p.NullText = engine::NullableString::Null();
  p.EmptyText = "";
  p.MaybeNames = {engine::NullableString::Null(), "", "gamma"};
  return p;
}

}  // namespace sample
