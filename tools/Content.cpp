/*
 * Reads the authored folder into one Content value: tables, packs, event scripts, scene summaries
 * and catalogues. Each file goes through ReadJson, which turns a missing, unreadable or malformed
 * file into a problem line, and the loader then moves on to the next file. Records are filled by
 * the JSON converters; scenes are only skimmed for the facts that scripts refer to. A false result
 * still leaves whatever could be read in the output, and later checks run on it.
 */
#include "tools/Content.h"

#include <algorithm>

#include "engine/core/JsonParse.h"
#include "engine/io/Files.h"
#include "tools/ContentJson.h"

namespace ug::tools {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Leaves `out` untouched on failure and adds exactly one problem, prefixed with the relative path.
bool ReadJson(const fs::path& root, const std::string& rel, json& out, std::vector<std::string>& problems) {
  const fs::path path = root / rel;
  if (!fs::exists(path)) {
    problems.push_back(rel + ": missing");
    return false;
  }
  auto text = engine::ReadTextFile(path);
  if (!text) {
    problems.push_back(rel + ": cannot be read");
    return false;
  }
  std::string error;
  std::optional<json> parsed = engine::ParseJson(*text, &error, true);
  if (!parsed) {
    problems.push_back(rel + ": " + error);
    return false;
  }
  out = std::move(*parsed);
  return true;
}

template <class T>
void LoadRecord(const fs::path& root, const std::string& rel, Sourced<T>& out, std::vector<std::string>& problems) {
  // Set before reading, so that later messages can name the file even when it could not be read.
  out.file = rel;
  json j;
  if (!ReadJson(root, rel, j, problems)) return;
  RecordFromContent(j, out.data, rel, problems);
}

std::vector<std::string> JsonFilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return names;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting keeps the pack order and the order of problems the
  // same on each machine.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

bool LoadContent(const fs::path& dir, Content& out, std::vector<std::string>& problems) {
  // The caller's list may already hold problems, so success means that none were added here.
  const size_t before = problems.size();
  out = Content{};
  out.root = dir;
  if (!fs::is_directory(dir)) {
    problems.push_back(dir.string() + ": not a content folder");
    return false;
  }
  LoadRecord(dir, "tables/tower.json", out.towers, problems);
  LoadRecord(dir, "tables/creature.json", out.creatures, problems);
  LoadRecord(dir, "tables/lantern.json", out.lanterns, problems);
  LoadRecord(dir, "tables/combo.json", out.combos, problems);

  // "lp" and four digits, as the game's pack files are named.
  auto isPackName = [](const std::string& name) {
    // Two letters, four digits and ".json" make 11 characters, as in "lp1000.json". The length is
    // tested first, which keeps the fixed positions after it within the name.
    return name.size() == 11 && name.compare(0, 2, "lp") == 0 && name.compare(6, 5, ".json") == 0 &&
           std::all_of(name.begin() + 2, name.begin() + 6, [](char c) { return c >= '0' && c <= '9'; });
  };
  for (const auto& name : JsonFilesIn(dir / "levels")) {
    if (!isPackName(name)) {
      problems.push_back("levels/" + name + ": pack files are named lpNNNN.json");
      continue;
    }
    Sourced<GDLevelPack> pack;
    LoadRecord(dir, "levels/" + name, pack, problems);
    out.packs.push_back(std::move(pack));
  }
  for (const auto& name : JsonFilesIn(dir / "levels" / "events")) {
    const std::string rel = "levels/events/" + name;
    Sourced<GDLEPack> events;
    events.file = rel;
    json j;
    if (ReadJson(dir, rel, j, problems)) EventPackFromJson(j, events.data, rel, problems);
    // "le1000_01.json" is stored as "le1000_01.bin", the name that levels use in LEFilename. A
    // script that failed to load is stored too, so a level naming it is not also told that the
    // source is missing.
    out.events[fs::path(name).replace_extension(".bin").string()] = std::move(events);
  }

  for (const auto& name : JsonFilesIn(dir / "scenes")) {
    json scene;
    std::vector<std::string> ignored;  // the scene baker reports broken scene files
    Content::SceneInfo info;
    info.file = "scenes/" + name;
    // The file's stem serves as the scene's name unless the file gives a SceneName of its own.
    std::string sceneName = fs::path(name).stem().string();
    if (ReadJson(dir, info.file, scene, ignored) && scene.is_object()) {
      if (auto n = scene.find("SceneName"); n != scene.end() && n->is_string()) sceneName = n->get<std::string>();
      if (auto paths = scene.find("CreaturePaths"); paths != scene.end() && paths->is_array())
        info.creaturePaths = static_cast<int>(paths->size());
      if (auto groups = scene.find("TowerGroups"); groups != scene.end() && groups->is_array())
        for (const auto& g : *groups) {
          auto spots = g.is_object() ? g.find("Spots") : g.end();
          // A group without a proper Spots list counts as 0 spots instead of being skipped,
          // because scripts name a group by its position: dropping group 1 would turn group 2 into
          // group 1.
          info.groupSpots.push_back(g.is_object() && spots != g.end() && spots->is_array() ? static_cast<int>(spots->size()) : 0);
        }
    }
    out.scenes[sceneName] = std::move(info);
  }

  LoadRecord(dir, std::string("catalogues/") + GDAssetPrefab::ResourcePath + ".json", out.prefabs, problems);
  LoadRecord(dir, std::string("catalogues/") + GDAssetSprite::ResourcePath + ".json", out.sprites, problems);
  LoadRecord(dir, std::string("catalogues/") + GDAssetAudio::ResourcePath + ".json", out.audio, problems);
  LoadRecord(dir, std::string("catalogues/") + GDAssetVideo::ResourcePath + ".json", out.video, problems);
  // Curve sets start empty here: the authored list replaces the new-catalogue default.
  out.curves.data.AssetList.clear();
  LoadRecord(dir, std::string("catalogues/") + GDAssetAnimCurveData::ResourcePath + ".json", out.curves, problems);
  return problems.size() == before;
}

}  // namespace ug::tools
