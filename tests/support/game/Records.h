#pragma once
// Record builders for the game-data tables tests make: every field is set by name on a
// record that starts from a stated default, so a test reads as the data it means
// (`TowerItem(Cannon1).Damage(10).Range(2)`) instead of a row of positional numbers.
// Each builder converts to its record where one is expected.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/data/GDCreature.h"
#include "game/data/GDLEItem.h"
#include "game/data/GDLantern.h"
#include "game/data/GDLevelPack.h"
#include "game/data/GDTower.h"
#include "game/level/LE_Level_HoldBack.h"

// One setter per record field: `Name(value)` stores `item.Name` and returns the builder.
#define UGTEST_FIELD(Name)                            \
  auto& Name(decltype(Item::Name) value) {            \
    item.Name = std::move(value);                     \
    return *this;                                     \
  }
// The same for a text field (given as any string).
#define UGTEST_TEXT(Name)                             \
  auto& Name(const std::string& value) {              \
    item.Name = value;                                \
    return *this;                                     \
  }

namespace ugtest {

// A tower level: its id's last two digits are its level; every other field is zero.
struct TowerItem {
  using Item = ug::GDTowerItem;
  explicit TowerItem(int32_t id) {
    item.Id = id;
    item.Level = id % 100;
  }
  UGTEST_FIELD(Level)
  UGTEST_FIELD(Damage)
  UGTEST_FIELD(Splash)
  UGTEST_FIELD(Range)
  UGTEST_FIELD(ReloadTime)
  UGTEST_FIELD(BuildTime)
  UGTEST_FIELD(Cost)
  UGTEST_FIELD(Sell)
  UGTEST_FIELD(BoostCostMultiplier)
  UGTEST_FIELD(BoostMultiplier)
  UGTEST_FIELD(SpecialType)
  UGTEST_FIELD(SpecialValue)
  UGTEST_FIELD(BulletVisualId)
  UGTEST_TEXT(PrefabKey)
  UGTEST_TEXT(SpriteKey)
  operator const Item&() const { return item; }
  Item item;
};

// A creature that every kind of hit reaches in full (all multipliers 1); every other
// field is zero.
struct CreatureItem {
  using Item = ug::GDCreatureItem;
  explicit CreatureItem(int32_t id) {
    item.Id = id;
    for (float* m : {&item.DirectHitMultiplier, &item.AreaHitMultiplier, &item.ElectroHitMultiplier,
                     &item.SlowMultiplier, &item.PoisonMultiplier, &item.ShockMultiplier,
                     &item.ImpactForceMultiplier}) {
      *m = 1;
    }
  }
  UGTEST_FIELD(Variant)
  UGTEST_FIELD(ElementalType)
  UGTEST_FIELD(HP)
  UGTEST_FIELD(Speed)
  UGTEST_FIELD(Armour)
  UGTEST_FIELD(Damage)
  UGTEST_FIELD(Points)
  UGTEST_FIELD(SpiritMana)
  UGTEST_FIELD(DirectHitMultiplier)
  UGTEST_FIELD(AreaHitMultiplier)
  UGTEST_FIELD(ElectroHitMultiplier)
  UGTEST_FIELD(SlowMultiplier)
  UGTEST_FIELD(PoisonMultiplier)
  UGTEST_FIELD(ShockMultiplier)
  UGTEST_FIELD(ImpactForceMultiplier)
  UGTEST_FIELD(HitDurationLite)
  UGTEST_FIELD(HitDurationHard)
  UGTEST_FIELD(DropType)
  UGTEST_FIELD(Ability1)
  UGTEST_FIELD(Ability2)
  UGTEST_FIELD(Ability1Value)
  UGTEST_FIELD(Ability2Value)
  UGTEST_TEXT(PrefabKey)
  UGTEST_TEXT(PropKey)
  UGTEST_TEXT(SpriteKey)
  operator const Item&() const { return item; }
  Item item;
};

// A lantern; every other field is zero.
struct LanternItem {
  using Item = ug::GDLanternItem;
  explicit LanternItem(int32_t id) { item.Id = id; }
  UGTEST_FIELD(ElementType)
  UGTEST_FIELD(ElementLevel)
  UGTEST_FIELD(UpgradeRequiredType)
  UGTEST_FIELD(UpgradeMin)
  UGTEST_FIELD(UpgradeMax)
  UGTEST_TEXT(SpriteKey)
  UGTEST_TEXT(PrefabKey)
  UGTEST_FIELD(Damage)
  UGTEST_FIELD(DamagePercent)
  UGTEST_FIELD(ReloadPercent)
  UGTEST_FIELD(RangePercent)
  UGTEST_FIELD(PoisonDuration)
  UGTEST_FIELD(PoisonDamage)
  UGTEST_FIELD(SlowDuration)
  UGTEST_FIELD(SlowPercent)
  UGTEST_FIELD(SpecialType)
  UGTEST_FIELD(SpecialCode1)
  UGTEST_FIELD(SpecialCode2)
  UGTEST_FIELD(SpecialCode3)
  UGTEST_FIELD(SpecialCode4)
  operator const Item&() const { return item; }
  Item item;
};

// A level of a pack; every other field is zero.
struct LevelItem {
  using Item = ug::GDLevelItem;
  LevelItem(int32_t packId, int32_t id) {
    item.ParentId = packId;
    item.Id = id;
  }
  UGTEST_TEXT(SceneName)
  UGTEST_TEXT(LEFilename)
  UGTEST_FIELD(EnergyRequired)
  UGTEST_FIELD(RewardCondition)
  UGTEST_FIELD(RewardConditionValue)
  UGTEST_FIELD(RewardType)
  UGTEST_FIELD(RewardCode1)
  UGTEST_FIELD(RewardCode2)
  UGTEST_TEXT(TitleSKey)
  UGTEST_TEXT(DescSKey)
  UGTEST_TEXT(SpriteName)
  operator const Item&() const { return item; }
  Item item;
};

// A level event record: its type, id, the next event and when it starts (by default
// once this one finishes), and its slots by their type's names
// (`.F(ug::LEVEL_HoldBack::F_TypeValue, 3)`). The typed builders below name the slots.
template <class Self>
class EventBuilder {
 public:
  EventBuilder(ug::GDLEType type, int32_t id) {
    item.Id = id;
    item.GType = type;
  }
  Self& Next(int32_t id) { return Set(item.NextId, id); }
  // Starts the next event `seconds` after this one starts.
  Self& NextAfter(float seconds) { return Set(item.DurationToNextId, seconds); }
  Self& B(int slot, bool value) { item.SetB(slot, value); return self(); }
  Self& I(int slot, int32_t value) { item.SetI(slot, value); return self(); }
  Self& F(int slot, float value) { item.SetF(slot, value); return self(); }
  Self& S(int slot, const std::string& value) { item.SetS(slot, value); return self(); }
  Self& Ints(std::vector<int32_t> values) { item.SetIArray(std::move(values)); return self(); }
  Self& Strings(std::vector<engine::NullableString> values) { item.SetSArray(std::move(values)); return self(); }
  operator const ug::GDLEItem&() const { return item; }
  ug::GDLEItem item;

 protected:
  template <class T, class V>
  Self& Set(T& field, V value) {
    field = value;
    return self();
  }
  Self& self() { return static_cast<Self&>(*this); }
};

// Any event, slots set by number.
struct Event : EventBuilder<Event> {
  Event(ug::GDLEType type, int32_t id) : EventBuilder(type, id) {}
};

// The level's start (always id 1): trunk health 10 of 10, mana 20 regenerating 0.5 a
// second, seed "seed", no avatar.
struct LevelStart : EventBuilder<LevelStart> {
  LevelStart() : EventBuilder(ug::GDLEType::LEVEL_Start, 1) {
    Avatar(false).Health(10).Mana(20).ManaRegen(0.5f).Seed("seed");
  }
  LevelStart& Avatar(bool has) { return B(ug::LEVEL_Start::B_HasAvatar, has); }
  // Trunk health, full.
  LevelStart& Health(float hp) { return HP(hp).MaxHP(hp); }
  LevelStart& HP(float hp) { return F(ug::LEVEL_Start::F_HP, hp); }
  LevelStart& MaxHP(float hp) { return F(ug::LEVEL_Start::F_MaxHP, hp); }
  LevelStart& Mana(float mana) { return F(ug::LEVEL_Start::F_Mana, mana); }
  LevelStart& ManaRegen(float perSecond) { return F(ug::LEVEL_Start::F_ManaRegen, perSecond); }
  LevelStart& LevelTimer(float seconds) { return F(ug::LEVEL_Start::F_LevelTimer, seconds); }
  LevelStart& LevelType(int32_t type) { return I(ug::LEVEL_Start::I_LevelType, type); }
  LevelStart& Seed(const std::string& seed) { return S(ug::LEVEL_Start::S_RandomSeed, seed); }
};

// A placement group shown (grown in over `Duration` after `Delay`) or hidden.
struct Placement : EventBuilder<Placement> {
  Placement(int32_t id, int32_t group) : EventBuilder(ug::GDLEType::LEVEL_TowerPlacement, id) {
    B(ug::LEVEL_TowerPlacement::B_Enable, true).I(ug::LEVEL_TowerPlacement::I_TPGId, group);
    Duration(0).Delay(0);
  }
  Placement& Enable(bool on) { return B(ug::LEVEL_TowerPlacement::B_Enable, on); }
  Placement& Duration(float seconds) { return F(ug::LEVEL_TowerPlacement::F_Duration, seconds); }
  Placement& Delay(float seconds) { return F(ug::LEVEL_TowerPlacement::F_Delay, seconds); }
};

// Holds the script back until its condition (for `Time`, `value` seconds).
struct HoldBack : EventBuilder<HoldBack> {
  using Type = ug::LE_Level_HoldBack::HoldTypeEnum;
  HoldBack(int32_t id, Type type, float value) : EventBuilder(ug::GDLEType::LEVEL_HoldBack, id) {
    I(ug::LEVEL_HoldBack::I_HoldType, static_cast<int32_t>(type)).F(ug::LEVEL_HoldBack::F_TypeValue, value);
  }
};

// A standard wave of the creatures `ids` in release order, on path 0: starting 1 s in,
// one a second, no bonus, no timed next wave.
struct StandardWave : EventBuilder<StandardWave> {
  StandardWave(int32_t id, std::vector<int32_t> ids) : EventBuilder(ug::GDLEType::WAVE_Standard, id) {
    Ints(std::move(ids));
    StartTime(1).UnitInterval(1).TimeToNextWave(-1).BonusPoints(0).PathId(0).UnitIntervalVar(0);
  }
  StandardWave& StartTime(float s) { return F(ug::WAVE_Standard::F_StartTime, s); }
  StandardWave& UnitInterval(float s) { return F(ug::WAVE_Standard::F_UnitInterval, s); }
  StandardWave& TimeToNextWave(float s) { return F(ug::WAVE_Standard::F_TimeToNextWave, s); }
  StandardWave& BonusPoints(float points) { return F(ug::WAVE_Standard::F_BonusPoints, points); }
  StandardWave& PathId(int32_t path) { return F(ug::WAVE_Standard::F_PathId, static_cast<float>(path)); }
  StandardWave& UnitIntervalVar(float s) { return F(ug::WAVE_Standard::F_UnitIntervalVar, s); }
};

// Plays (or stops) clip `clip` of the level's music on track `track`.
struct AudioTrack : EventBuilder<AudioTrack> {
  AudioTrack(int32_t id, int track, int clip, bool play = true) : EventBuilder(ug::GDLEType::AUDIO_Track, id) {
    B(ug::AUDIO_Track::B_Play, play).I(ug::AUDIO_Track::I_TrackId, track).I(ug::AUDIO_Track::I_ClipIdx, clip);
  }
};

}  // namespace ugtest

namespace ugtest {

// A short script for a packaged scene: the start (health 10, mana 100, seed "1", the
// avatar or not), the first placement group growing in over 1 s after 0.2 s, then a
// hold of 1000 s.
inline std::vector<ug::GDLEItem> FirstGroupThenHold(bool avatar) {
  return {LevelStart().Next(2).Avatar(avatar).Health(10).Mana(100).ManaRegen(1).Seed("1"),
          Placement(2, 0).Next(3).Duration(1).Delay(0.2f),
          HoldBack(3, HoldBack::Type::Time, 1000).Next(0)};
}

}  // namespace ugtest
