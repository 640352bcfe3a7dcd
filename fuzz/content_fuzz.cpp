// Feeds arbitrary text to the content source readers gdtool build and check run on
// every file: the depth-limited JSON parse, the name resolution, the table, level pack
// and level event readers. They refuse with problems; they never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "game/data/GDCreature.h"
#include "game/data/GDLEItem.h"
#include "game/data/GDLevelPack.h"
#include "game/data/GDTower.h"
#include "tools/ContentJson.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto j = engine::ParseJson(text, &error, true);
  if (!j) return 0;
  std::vector<std::string> problems;
  ug::GDTowerPack towers;
  ug::tools::RecordFromContent(*j, towers, "tables/tower.json", problems);
  ug::GDCreaturePack creatures;
  ug::tools::RecordFromContent(*j, creatures, "tables/creature.json", problems);
  ug::GDLevelPack pack;
  ug::tools::RecordFromContent(*j, pack, "levels/lp1000.json", problems);
  ug::GDLEPack events;
  if (ug::tools::EventPackFromJson(*j, events, "levels/events/le.json", problems))
    (void)ug::tools::EventPackToJson(events).dump();
  return 0;
}
