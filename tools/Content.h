#pragma once
// The authored content folder, read into records:
//   tables/tower.json creature.json lantern.json combo.json
//   levels/lpNNNN.json                  (one GDLevelPack each)
//   levels/events/<name>.json           (the level event file "<name>.bin")
//   catalogues/GDAPrefab.json GDASprite.json GDAAudio.json GDAVideo.json GDAAnimCurveData.json
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/data/GDAssetCatalogue.h"
#include "game/data/GDCreature.h"
#include "game/data/GDLEItem.h"
#include "game/data/GDLantern.h"
#include "game/data/GDLevelPack.h"
#include "game/data/GDTower.h"

namespace ug::tools {

template <class T>
struct Sourced {
  std::string file;  // path relative to the content folder, for messages
  T data;
};

struct Content {
  std::filesystem::path root;
  Sourced<GDTowerPack> towers;
  Sourced<GDCreaturePack> creatures;
  Sourced<GDLanternPack> lanterns;
  Sourced<GDLanternComboPack> combos;
  std::vector<Sourced<GDLevelPack>> packs;         // by file name order
  std::map<std::string, Sourced<GDLEPack>> events;  // by event file name ("le1000_01.bin")
  Sourced<GDAssetPrefab> prefabs;
  Sourced<GDAssetSprite> sprites;
  Sourced<GDAssetAudio> audio;
  Sourced<GDAssetVideo> video;
  Sourced<GDAssetAnimCurveData> curves;
  // What the scripts may refer to in a level scene source (scenes/*.json, by its
  // "SceneName"): the number of creature paths and the spots of each placement group.
  struct SceneInfo {
    std::string file;
    int creaturePaths = 0;
    std::vector<int> groupSpots;
  };
  std::map<std::string, SceneInfo> scenes;
};

// Reads every source; a file that is missing or does not parse is a problem.
bool LoadContent(const std::filesystem::path& dir, Content& out, std::vector<std::string>& problems);

}  // namespace ug::tools
