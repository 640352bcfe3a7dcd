/*
 * Turns authored JSON into the form the game data uses, and events back into JSON. One part walks
 * a whole document, replacing names and dates by numbers; the other reads an event's typed lists
 * from named slots or from whole lists, and writes them back the same way, guided by the slot
 * tables of GDLETypeInfo. Readers do not stop at the first bad value: they append to a shared
 * problem list, each message led by a growing label of where the record sits. Event readers report
 * success by comparing that list's size before and after, so earlier problems do not count against
 * them.
 */
#include "tools/ContentJson.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "game/data/GDAssetCatalogue.h"

namespace ug::tools {

namespace {

using json = nlohmann::json;
using NameTable = std::map<std::string, int>;

// In these tables the number is what Resolve puts in place of the name, so changing one changes
// the data handed on. Names match exactly, case included.
const NameTable kElemental{{"None", 0}, {"Earth", 1}, {"Fire", 2}, {"Water", 3}, {"Special", 4}};
const NameTable kAbility{{"None", 0},
                         {"PhysicalDamage1", 1},
                         {"RandomSpeedBoost", 2},
                         {"SpeedBoostOnSplash", 3},
                         {"BounceNSpeedUpOnSplash", 4},
                         {"JumpForwardOnSplash", 5},
                         {"ChargeNDash", 6},
                         {"eTaroV1", 7},
                         {"eTaroV2", 8}};
const NameTable kUpgrade{{"None", 0}, {"Paper", 1}, {"Gold", 2}, {"Ads", 3}};
const NameTable kLanternSpecial{{"None", 0}, {"ManaRegen", 100}, {"TowerPlus1", 101}, {"ManaBoost", 102}};
const NameTable kPackType{{"Story", 0},      {"AlwayOn", 1},    {"TimeBased", 2},
                          {"DayBased", 3},   {"MonthBased", 4}, {"DateBased", 5}};
const NameTable kRewardCondition{{"None", 0},      {"Star1Plus", 1},   {"Star2Plus", 2},
                                 {"Star3Plus", 3}, {"ScoreNAbove", 4}, {"RankNAbove", 5}};
const NameTable kRewardType{{"None", 0}, {"PaperGold", 1}, {"Energy", 2}, {"Lantern", 3}};
const NameTable kTag{{"Manual", 0},       {"Tower", 1},   {"Projectile", 2},  {"Creature", 3}, {"CreatureProp", 4},
                     {"Lantern", 5},      {"TalkingHead", 6}, {"Music", 7}, {"Sound", 8}};

// Which fields may carry names.
const NameTable* TableFor(const std::string& field) {
  // The choice goes by key alone, at whatever depth it occurs: a string under "Type" is looked up
  // among the pack types in any record. Strings under a key without a table pass through as plain
  // text.
  if (field == "ElementalType" || field == "ElementType") return &kElemental;
  if (field == "Ability1" || field == "Ability2") return &kAbility;
  if (field == "UpgradeRequiredType") return &kUpgrade;
  if (field == "SpecialType") return &kLanternSpecial;  // towers write theirs as numbers
  if (field == "Type") return &kPackType;
  if (field == "RewardCondition") return &kRewardCondition;
  if (field == "RewardType") return &kRewardType;
  if (field == "tag") return &kTag;
  return nullptr;
}

// Builds a resolved copy recursively and leaves the input alone. A name or date that cannot be
// resolved is reported and its key left out, so the output never carries the raw text in a numeric
// field. For example {"ElementType": "Fire"} becomes {"ElementType": 2}, and a number already in
// that field is kept.
json Resolve(const json& in, const std::string& where, std::vector<std::string>& problems) {
  if (in.is_array()) {
    json out = json::array();
    for (size_t i = 0; i < in.size(); ++i) out.push_back(Resolve(in[i], where + "[" + std::to_string(i) + "]", problems));
    return out;
  }
  if (!in.is_object()) return in;
  json out = json::object();
  for (auto it = in.begin(); it != in.end(); ++it) {
    const std::string& key = it.key();
    if (key == "Note") continue;
    const json& value = it.value();
    if (value.is_string() && (key == "SDate" || key == "EDate")) {
      int64_t ticks = 0;
      if (ParseDateTicks(value.get<std::string>(), ticks)) out[key] = ticks;
      else problems.push_back(where + ": " + key + ": not a date: " + value.get<std::string>());
      continue;
    }
    if (value.is_string()) {
      if (const NameTable* table = TableFor(key)) {
        auto found = table->find(value.get<std::string>());
        if (found != table->end()) out[key] = found->second;
        else problems.push_back(where + ": " + key + ": unknown name \"" + value.get<std::string>() + "\"");
        continue;
      }
    }
    // The path grows only on entering a container, as the scalar branches above add the key
    // themselves. An object under "Pack" with Id 3 reads "<where>: Pack 3"; the third element of
    // an array under "Packs" reads "<where>: Packs[2]".
    std::string inner = where;
    if (value.is_object() || value.is_array()) {
      std::string label = key;
      if (value.is_object() && value.contains("Id")) label += " " + value["Id"].dump();
      inner = where + ": " + label;
    }
    out[key] = Resolve(value, inner, problems);
  }
  return out;
}

// An integer fits a float slot, but 2.0 does not fit an integer slot, because the JSON type is
// tested and not the value.
bool SlotValueFits(char list, const json& v) {
  switch (list) {
    case 'B': return v.is_boolean();
    case 'I': return v.is_number_integer();
    case 'F': return v.is_number();
    case 'S': return v.is_string();
    default: return false;
  }
}

const char* KindName(char list) {
  switch (list) {
    case 'B': return "a bool";
    case 'I': return "an integer";
    case 'F': return "a number";
    default: return "a string";
  }
}

// A missing list is no error and leaves out as it was. Conversion errors are gathered apart first
// so that each can get the record's label in front.
template <class T>
bool RawList(const json& j, const char* name, std::vector<T>& out, const std::string& where,
             std::vector<std::string>& problems) {
  auto it = j.find(name);
  if (it == j.end()) return true;
  std::vector<std::string> errors;
  engine::FromJson(*it, out, errors, name);
  for (const auto& e : errors) problems.push_back(where + ": " + e);
  return errors.empty();
}

// For these wave types the integer list is authored as one array, "Creatures".
bool UsesCreatures(GDLEType t) { return t == GDLEType::WAVE_Standard || t == GDLEType::WAVE_Random1; }

}  // namespace

json ResolveNames(const json& in, const std::string& where, std::vector<std::string>& problems) {
  return Resolve(in, where, problems);
}

// Leaves ticks untouched on failure. The match count decides the form: 3 for a date alone, 5 with
// T08:30, 6 with seconds. An hour without minutes gives 4 and is refused, as is a seventh match,
// which means text follows the seconds.
bool ParseDateTicks(const std::string& text, int64_t& ticks) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  const int n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
  if (n != 3 && n != 5 && n != 6) return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return false;
  ticks = DateTimeTicks(y, mo, d, h, mi, s);
  return true;
}

// Except for a non-object, out is filled even when problems were found, so the return value tells
// whether the event can be relied on.
bool EventFromJson(const json& j, GDLEItem& out, const std::string& where, std::vector<std::string>& problems) {
  const size_t before = problems.size();
  if (!j.is_object()) {
    problems.push_back(where + ": an event must be an object");
    return false;
  }
  GDLEItem item;
  std::string label = where;
  if (auto id = j.find("Id"); id != j.end() && id->is_number_integer()) {
    item.Id = id->get<int32_t>();
    label = where + ": event " + std::to_string(item.Id);
  } else {
    problems.push_back(where + ": event without an integer Id");
  }

  auto gtype = j.find("GType");
  if (gtype == j.end()) {
    problems.push_back(label + ": GType missing");
  } else if (gtype->is_string()) {
    if (!GDLETypeInfo::FromName(gtype->get<std::string>(), item.GType))
      problems.push_back(label + ": unknown event type \"" + gtype->get<std::string>() + "\"");
  } else if (gtype->is_number_integer()) {
    // A number is taken without a name lookup; EventToJson writes this form for types that have no
    // name.
    item.GType = static_cast<GDLEType>(gtype->get<int32_t>());
  } else {
    problems.push_back(label + ": GType must be a type name or number");
  }
  // From here on messages carry the type name too, which needs GType to be settled first.
  if (const char* name = GDLETypeInfo::Name(item.GType)) label += " (" + std::string(name) + ")";

  if (auto next = j.find("NextId"); next != j.end() && next->is_number_integer()) item.NextId = next->get<int32_t>();
  else problems.push_back(label + ": NextId missing (use -1 to end a chain)");
  if (auto d = j.find("DurationToNextId"); d != j.end()) {
    if (d->is_number()) item.DurationToNextId = d->get<float>();
    else problems.push_back(label + ": DurationToNextId must be a number");
  }

  // Whole lists are read before the named slots, so a slot given by name is set on top of its
  // list.
  RawList(j, "lBool", item.lBool, label, problems);
  RawList(j, "lInt", item.lInt, label, problems);
  RawList(j, "lFloat", item.lFloat, label, problems);
  RawList(j, "lString", item.lString, label, problems);

  std::set<std::string> named;
  // Keys handled above, plus the free-text Note. A new plain field must be added here too, or it
  // is looked up as a slot.
  static const std::set<std::string> kPlain{"Id",    "NextId", "DurationToNextId", "GType",   "lBool",
                                            "lInt",  "lFloat", "lString",          "Note"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (kPlain.count(key)) continue;
    if (key == "Creatures" && UsesCreatures(item.GType)) {
      RawList(j, "Creatures", item.lInt, label, problems);
      continue;
    }
    if (key == "Clips" && item.GType == GDLEType::AUDIO_Init) {
      RawList(j, "Clips", item.lString, label, problems);
      continue;
    }
    const GDLESlotInfo* slot = GDLETypeInfo::FindSlot(item.GType, key);
    if (!slot) {
      problems.push_back(label + ": \"" + key + "\" is not a slot of this event type");
      continue;
    }
    // Recorded before the kind is checked, so a slot with a wrong value is reported once and not
    // also as missing.
    named.insert(key);
    const json& v = it.value();
    if (!SlotValueFits(slot->list, v)) {
      problems.push_back(label + ": " + key + " must be " + KindName(slot->list) + ", found " + v.dump());
      continue;
    }
    switch (slot->list) {
      case 'B': item.SetB(slot->index, v.get<bool>()); break;
      case 'I': item.SetI(slot->index, v.get<int32_t>()); break;
      case 'F': item.SetF(slot->index, v.get<float>()); break;
      default: item.SetS(slot->index, v.get<std::string>()); break;
    }
  }
  // Every slot the type reads must be given, by name or through its whole list.
  const int sentences = item.GType == GDLEType::DIALOG_TalkingHead && item.lInt.size() > 1
                            ? std::clamp(item.lInt[DIALOG_TalkingHead::I_Count], 0, 4)
                            : 4;
  for (const auto& slot : GDLETypeInfo::Slots(item.GType)) {
    if (named.count(slot.name)) continue;
    const char* raw = slot.list == 'B' ? "lBool" : slot.list == 'I' ? "lInt" : slot.list == 'F' ? "lFloat" : "lString";
    // A whole list waives the check for its kind, whatever its length.
    if (j.contains(raw)) continue;
    if (item.GType == GDLEType::DIALOG_TalkingHead) {
      // k is the zero-based sentence a slot belongs to: one integer from I_THIdx1 on, and two
      // strings each. With a count of 2, strings 4 and 5 give k = 2 and may be absent. Other slots
      // get a negative k and stay required.
      const int k = slot.list == 'I' ? slot.index - DIALOG_TalkingHead::I_THIdx1 : slot.list == 'S' ? slot.index / 2 : -1;
      if (k >= sentences) continue;  // sentences past I_Count are not read
    }
    problems.push_back(label + ": slot " + slot.name + " missing");
  }
  out = std::move(item);
  return problems.size() == before;
}

// The inverse of EventFromJson: each list goes out either under slot names or whole, never both,
// so no value is written twice.
json EventToJson(const GDLEItem& item) {
  json j = json::object();
  j["Id"] = item.Id;
  j["NextId"] = item.NextId;
  j["DurationToNextId"] = engine::FloatForJson(item.DurationToNextId);
  if (const char* name = GDLETypeInfo::Name(item.GType)) j["GType"] = name;
  else j["GType"] = static_cast<int32_t>(item.GType);

  const auto slots = GDLETypeInfo::Slots(item.GType);
  // A list is written slot by slot when it holds exactly its named slots (a talking
  // head may stop after its last sentence), else whole, so the form reads back the same.
  auto covered = [&](char list, size_t size) {
    // The highest index plus one is the length the names can express. With slots 0 to 2, a list of
    // 3 is written by name and a list of 2 goes out whole. No slots and an empty list also match,
    // and nothing is written.
    size_t named = 0;
    for (const auto& s : slots)
      if (s.list == list) named = std::max(named, static_cast<size_t>(s.index) + 1);
    return item.GType == GDLEType::DIALOG_TalkingHead ? size <= named : size == named;
  };
  const bool boolsNamed = covered('B', item.lBool.size());
  // Creature lists and audio clips are kept out of the named form because they go out whole under
  // their own keys below.
  const bool intsNamed = !UsesCreatures(item.GType) && covered('I', item.lInt.size());
  const bool floatsNamed = covered('F', item.lFloat.size());
  const bool stringsNamed = item.GType != GDLEType::AUDIO_Init && covered('S', item.lString.size());
  for (const auto& s : slots) {
    const size_t i = static_cast<size_t>(s.index);
    switch (s.list) {
      case 'B':
        if (boolsNamed && i < item.lBool.size()) j[s.name] = static_cast<bool>(item.lBool[i]);
        break;
      case 'I':
        if (intsNamed && i < item.lInt.size()) j[s.name] = item.lInt[i];
        break;
      case 'F':
        if (floatsNamed && i < item.lFloat.size()) j[s.name] = engine::FloatForJson(item.lFloat[i]);
        break;
      default:
        if (stringsNamed && i < item.lString.size()) j[s.name] = item.lString[i];
        break;
    }
  }
  if (UsesCreatures(item.GType)) j["Creatures"] = item.lInt;
  else if (!intsNamed) j["lInt"] = item.lInt;
  if (item.GType == GDLEType::AUDIO_Init) j["Clips"] = item.lString;
  else if (!stringsNamed) j["lString"] = item.lString;
  if (!boolsNamed) {
    json b = json::array();
    for (bool v : item.lBool) b.push_back(v);
    j["lBool"] = b;
  }
  if (!floatsNamed) {
    json f = json::array();
    for (float v : item.lFloat) f.push_back(engine::FloatForJson(v));
    j["lFloat"] = f;
  }
  return j;
}

// Events with problems are still added, keeping the authored order and letting one pass report on
// the whole file. Only a wrong outer shape leaves out untouched.
bool EventPackFromJson(const json& j, GDLEPack& out, const std::string& file, std::vector<std::string>& problems) {
  const size_t before = problems.size();
  auto list = j.is_object() ? j.find("eventList") : j.end();
  if (!j.is_object() || list == j.end() || !list->is_array()) {
    problems.push_back(file + ": expected {\"eventList\": [...]}");
    return false;
  }
  GDLEPack pack;
  for (const auto& e : *list) {
    GDLEItem item;
    EventFromJson(e, item, file, problems);
    pack.eventList.push_back(std::move(item));
  }
  out = std::move(pack);
  return problems.size() == before;
}

json EventPackToJson(const GDLEPack& pack) {
  json list = json::array();
  for (const auto& e : pack.eventList) list.push_back(EventToJson(e));
  return json{{"eventList", list}};
}

}  // namespace ug::tools
