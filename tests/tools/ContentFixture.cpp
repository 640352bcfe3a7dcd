/*
 * Builds a small but complete content tree as JSON documents in memory, keyed by relative path,
 * and writes it out on request. Tests take the minimal tree, edit its documents and then call
 * WriteTo. The records refer to one another by id and key across the tables, levels and
 * catalogues, so an id or key changed in one place must be changed in the others too.
 */
#include "tests/tools/ContentFixture.h"

#include <fstream>

#include "tools/ContentCheck.h"

namespace ugtest {

using json = nlohmann::json;

ContentFixture ContentFixture::Minimal() {
  ContentFixture f;
  json towers = json::array();
  // Five towers of five levels, 25 records in all. The base ends in 01, so base 1000101 gives ids
  // 1000101 to 1000105 and the last two digits equal the level, as the check demands.
  for (int base : {1000101, 1000201, 1000301, 1000401, 1000501})
    for (int level = 1; level <= 5; ++level)
      towers.push_back({{"Id", base + level - 1}, {"Level", level}, {"ReloadTime", 1.0}, {"PrefabKey", "T"}, {"SpriteKey", "S"}});
  f.files["tables/tower.json"] = {{"towerList", towers}};
  f.files["tables/creature.json"] = {
      {"creatureList", json::array({{{"Id", 3000101}, {"HP", 10}, {"ElementalType", "Fire"}, {"PrefabKey", "C"}, {"SpriteKey", "S"}}})}};
  f.files["tables/lantern.json"] = {
      {"lanternList", json::array({{{"Id", 1}, {"ElementLevel", 1}, {"UpgradeRequiredType", "Paper"}, {"SpriteKey", "S"}, {"PrefabKey", "1"}},
                                   {{"Id", 2}, {"SpecialType", "ManaRegen"}, {"SpriteKey", "S"}, {"PrefabKey", "2"}}})}};
  // Empty slots are -1 and come first, because slots must be ascending.
  f.files["tables/combo.json"] = {{"comboList", json::array({{{"Id", 1}, {"Slots", {-1, -1, -1, 1, 2}}}})}};

  // The check expects the packs the game loads to be present, so each of these gets a level file
  // and an event file of its own.
  for (int id : {1000, 2000, 3000, 3001, 3002}) {
    const std::string le = "le" + std::to_string(id);
    // The level names a .bin file, while its source is the .json of the same stem written below.
    json level = {{"ParentId", id}, {"Id", 1}, {"SceneName", "S1"}, {"LEFilename", le + ".bin"}, {"EnergyRequired", 5}};
    f.files["levels/lp" + std::to_string(id) + ".json"] = {
        {"Id", id}, {"Type", id == 1000 ? "Story" : "AlwayOn"}, {"levelList", json::array({level})}};
    // Every slot of the event type is spelled out, since a missing one is reported as a problem.
    // The chain runs from event 1 to 2 and ends there with -1.
    json start = {{"Id", 1}, {"NextId", 2}, {"GType", "LEVEL_Start"}, {"B_HasAvatar", true}, {"I_LevelType", 1},
                  {"F_HP", 10}, {"F_MaxHP", 10}, {"F_Mana", 100}, {"F_ManaRegen", 1}, {"F_LevelTimer", 0},
                  {"S_RandomSeed", "1"}};
    json wave = {{"Id", 2}, {"NextId", -1}, {"GType", "WAVE_Standard"}, {"F_StartTime", 1}, {"F_UnitInterval", 1},
                 {"F_TimeToNextWave", 10}, {"F_BonusPoints", 0}, {"F_PathId", 0}, {"F_UnitIntervalVar", 0},
                 {"Creatures", {3000101, 3000101}}};
    f.files["levels/events/" + le + ".json"] = {{"eventList", json::array({start, wave})}};
  }

  auto entries = [](const std::vector<std::string>& keys, const char* tag) {
    // Made an array explicitly, because a default json value is null and would be written as null
    // when there are no keys.
    json list = json::array();
    for (const auto& k : keys) list.push_back({{"key", k}, {"tag", tag}, {"value", "path/" + k}});
    return list;
  };
  // The fixed keys come from the checker's own lists, so a key added there appears here without an
  // edit.
  json prefabs = entries(ug::tools::FixedAssetKeys::Prefabs(), "Manual");
  for (const auto& e : entries({"T"}, "Tower")) prefabs.push_back(e);
  for (const auto& e : entries({"P"}, "Projectile")) prefabs.push_back(e);
  // C is the creature's prefab; 1 and 2 are the prefab keys of the two lanterns.
  for (const auto& e : entries({"C", "1", "2"}, "Creature")) prefabs.push_back(e);
  json sprites = entries(ug::tools::FixedAssetKeys::Sprites(), "Manual");
  // Besides the shared S, each lantern needs a sprite named after its id. Keep "2" last: a check
  // test removes the final entry to lose exactly that sprite.
  for (const auto& e : entries({"S", "1", "2"}, "Manual")) sprites.push_back(e);
  f.files["catalogues/GDAPrefab.json"] = {{"AssetList", prefabs}};
  f.files["catalogues/GDASprite.json"] = {{"AssetList", sprites}};
  f.files["catalogues/GDAAudio.json"] = {{"AssetList", entries(ug::tools::FixedAssetKeys::Audio(), "Sound")}};
  f.files["catalogues/GDAVideo.json"] = {{"AssetList", json::array()}};
  json sets = json::array();
  for (const auto& set : ug::tools::FixedAssetKeys::CurveSets()) {
    json curves = json::array(), names = json::array(), floats = json::array(), floatNames = json::array();
    // Names are made in step with the curves, c0, c1 and so on, so both lists have the same
    // length; the floats below follow the same pattern.
    for (int i = 0; i < set.curves; ++i) {
      curves.push_back({{"keys", json::array()}});
      names.push_back('c' + std::to_string(i));
    }
    for (int i = 0; i < set.floats; ++i) {
      floats.push_back(1.0);
      floatNames.push_back('f' + std::to_string(i));
    }
    sets.push_back({{"key", set.key}, {"CurveList", curves}, {"CurveNameList", names}, {"FloatList", floats},
                    {"FloatNameList", floatNames}});
  }
  f.files["catalogues/GDAAnimCurveData.json"] = {{"AssetList", sets}};
  return f;
}

void ContentFixture::WriteTo(const std::filesystem::path& dir) const {
  for (const auto& [rel, doc] : files) {
    std::filesystem::create_directories((dir / rel).parent_path());
    // The stream is a temporary, closed at the end of the statement, so each file is complete on
    // disk before anything loads it.
    std::ofstream(dir / rel) << doc.dump(1);
  }
}

}  // namespace ugtest
