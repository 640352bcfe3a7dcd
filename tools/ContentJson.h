#pragma once
// The designer's JSON forms of game data and their conversion to and from the
// records. Tables and packs are the records' own JSON form, where enum-like
// fields may also be written by name ("ElementalType": "Fire", "Type": "DayBased")
// and pack dates as "YYYY-MM-DD[THH:MM[:SS]]". Level events use named slots:
//   {"Id": 3, "NextId": 4, "GType": "WAVE_Standard", "F_StartTime": 2, "F_PathId": 0,
//    "Creatures": [3000101, 3000101]}
// "Creatures" fills lInt of WAVE_Standard and WAVE_Random1, "Clips" the lString of
// AUDIO_Init; "lBool", "lInt", "lFloat" and "lString" set whole lists; "Note" is a
// designer comment and is ignored.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/JsonFields.h"
#include "game/data/GDLEItem.h"
#include "game/data/GDLevelPack.h"

namespace ug::tools {

// Replaces enum names and date texts in a table, pack or catalogue with their numbers.
// Unknown names are reported as "where: field: unknown name".
nlohmann::json ResolveNames(const nlohmann::json& in, const std::string& where, std::vector<std::string>& problems);

// A record from the designer's form (names resolved); problems are prefixed with `where`.
template <engine::FieldRecord T>
bool RecordFromContent(const nlohmann::json& j, T& out, const std::string& where, std::vector<std::string>& problems) {
  std::vector<std::string> errors;
  const nlohmann::json resolved = ResolveNames(j, where, problems);
  const size_t before = problems.size();
  engine::FromJson(resolved, out, errors);
  for (const auto& e : errors) problems.push_back(where + ": " + e);
  return problems.size() == before && errors.empty();
}

bool EventFromJson(const nlohmann::json& j, GDLEItem& out, const std::string& where,
                   std::vector<std::string>& problems);
nlohmann::json EventToJson(const GDLEItem& item);

// {"eventList": [event, ...]}
bool EventPackFromJson(const nlohmann::json& j, GDLEPack& out, const std::string& file,
                       std::vector<std::string>& problems);
nlohmann::json EventPackToJson(const GDLEPack& pack);

// "2027-02-14T18:30" -> ticks; false when the text is not a date.
bool ParseDateTicks(const std::string& text, int64_t& ticks);

}  // namespace ug::tools
