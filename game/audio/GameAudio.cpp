#include "game/audio/GameAudio.h"

#include <filesystem>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "game/audio/AudioKeys.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/data/GDLoader.h"

namespace ug {

namespace {

namespace fs = std::filesystem;

struct Library {
  bool packageClosed = false;  // true: nothing is read from the package (tests)
  bool decodeSamples = true;
  const GDAssetAudio* catalogue = nullptr;
  std::unique_ptr<GDAssetAudio> ownCatalogue;
  bool ownCatalogueTried = false;
  std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> byKey;
  std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> byPath;
};

Library& Lib() {
  static Library lib;
  return lib;
}

const GDAssetAudio* Catalogue(Library& lib) {
  if (lib.catalogue) return lib.catalogue;
  if (!lib.ownCatalogueTried) {
    lib.ownCatalogueTried = true;
    auto c = std::make_unique<GDAssetAudio>();
    const std::string file = std::string(GDAssetAudio::ResourcePath) + ".bin";
    if (GDLoader::LoadGameData(engine::PackageUrl(file), *c)) {
      c->UpdateInternalData();
      lib.ownCatalogue = std::move(c);
    }
  }
  return lib.ownCatalogue.get();
}

std::shared_ptr<const engine::AudioClip> LoadPath(const std::string& path, bool samples) {
  std::error_code ec;
  const fs::path given(path);
  if (given.has_extension() && fs::is_regular_file(given, ec)) return engine::AudioClip::LoadFile(path, samples);
  const fs::path base = engine::PackageFolder() / "assets" / given;
  for (const char* ext : {".wav", ".ogg"}) {
    fs::path file = base;
    file += ext;
    if (fs::is_regular_file(file, ec)) return engine::AudioClip::LoadFile(file.string(), samples);
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<const engine::AudioClip> GameAudio::ClipAtPath(const std::string& path) {
  Library& lib = Lib();
  if (auto it = lib.byPath.find(path); it != lib.byPath.end()) return it->second;
  if (lib.packageClosed || path.empty()) return nullptr;
  std::shared_ptr<const engine::AudioClip> clip = LoadPath(path, lib.decodeSamples);
  if (!clip) engine::LogWarning("Audio: no clip in the package at " + path);
  lib.byPath.emplace(path, clip);  // a missing file is looked for once
  return clip;
}

std::shared_ptr<const engine::AudioClip> GameAudio::Clip(std::string_view key) {
  Library& lib = Lib();
  if (auto it = lib.byKey.find(key); it != lib.byKey.end()) return it->second;
  if (lib.packageClosed) return nullptr;
  const GDAssetAudio* catalogue = Catalogue(lib);
  const std::string* path = catalogue ? catalogue->GetAsset(std::string(key)) : nullptr;
  std::shared_ptr<const engine::AudioClip> clip = path ? ClipAtPath(*path) : nullptr;
  lib.byKey.emplace(key, clip);
  return clip;
}

void GameAudio::PreloadSounds() {
  for (const std::string& key : AudioKeys::All()) {
    if (key != AudioKeys::ThemeClip && key != AudioKeys::Menu1Clip) {
      Clip(key);
    }
  }
}

void GameAudio::SetCatalogue(const GDAssetAudio* catalogue) {
  Library& lib = Lib();
  lib.catalogue = catalogue;
  lib.byKey.clear();
}

void GameAudio::Set(const std::string& key, std::shared_ptr<const engine::AudioClip> clip) {
  Library& lib = Lib();
  if (clip) {
    lib.byKey[key] = std::move(clip);
  } else {
    lib.byKey.erase(key);
  }
}

void GameAudio::ClearForTests() {
  Library& lib = Lib();
  lib.byKey.clear();
  lib.byPath.clear();
  lib.packageClosed = true;
}

void GameAudio::Reset() {
  Library& lib = Lib();
  lib.byKey.clear();
  lib.byPath.clear();
  lib.packageClosed = false;
  lib.decodeSamples = true;
  lib.ownCatalogue.reset();
  lib.ownCatalogueTried = false;
}

void GameAudio::SetDecodeSamples(bool decode) { Lib().decodeSamples = decode; }

}  // namespace ug
