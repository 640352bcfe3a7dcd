/*
 * Keeps one table from class name to the function that packs that class from JSON. Registration
 * fills the table first; lookups and name listings then read it, so a lookup made before
 * registration finds nothing.
 */
#include "tools/RootRegistry.h"

#include <map>

#include "game/data/GDAssetCatalogue.h"
#include "game/data/GDCreature.h"
#include "game/data/GDDailyRewardPack.h"
#include "game/data/GDLEItem.h"
#include "game/data/GDLantern.h"
#include "game/data/GDLevelPack.h"
#include "game/data/GDTower.h"

namespace ug::tools {

namespace {
// Built on the first call, so registering works even from another file's static initialiser.
std::map<std::string, RootType>& Registry() {
  static std::map<std::string, RootType> registry;
  return registry;
}
}  // namespace

void RegisterRoot(RootType type) {
  std::string name = type.name;
  // Registering a name again replaces its earlier entry.
  Registry()[name] = std::move(type);
}

// Null for an unknown name. The pointer stays valid as more roots are added, since map nodes do
// not move.
const RootType* FindRoot(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

std::vector<std::string> RootNames() {
  std::vector<std::string> names;
  for (const auto& [name, type] : Registry()) names.push_back(name);
  return names;
}

void RegisterGameDataRoots() {
  RegisterRootType<GDTowerPack>();
  RegisterRootType<GDCreaturePack>();
  RegisterRootType<GDLanternPack>();
  RegisterRootType<GDLanternComboPack>();
  RegisterRootType<GDLevelPack>();
  RegisterRootType<GDLEPack>();
  RegisterRootType<GDDailyRewardPack>();
  RegisterRootType<GDAssetPrefab>();
  RegisterRootType<GDAssetSprite>();
  RegisterRootType<GDAssetAudio>();
  RegisterRootType<GDAssetVideo>();
  RegisterRootType<GDAssetAnimCurveData>();
  RegisterRootType<GDAssetAnimData>();
}

}  // namespace ug::tools
