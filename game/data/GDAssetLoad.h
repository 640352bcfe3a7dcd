#pragma once
// Loading an asset catalogue by its resource name from the package's assets
// ("GDAPrefab" -> "GDAPrefab.bin") and building its lookup.
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/data/GDLoader.h"

namespace ug {

// False (logged) when the file cannot be read or holds a duplicate key; a catalogue
// that could not be read is left empty, so every lookup answers null.
template <class Catalogue>
bool LoadAssetCatalogue(Catalogue& catalogue) {
  const std::string url = engine::PackageUrl(std::string(Catalogue::ResourcePath) + ".bin");
  Catalogue loaded;
  loaded.AssetList.clear();
  if (!GDLoader::LoadGameData(url, loaded)) {
    engine::LogError(std::string("Asset catalogue not loaded: ") + Catalogue::ResourcePath);
    catalogue = Catalogue{};
    catalogue.AssetList.clear();
    catalogue.UpdateInternalData();
    return false;
  }
  catalogue = std::move(loaded);
  return catalogue.UpdateInternalData();
}

}  // namespace ug
