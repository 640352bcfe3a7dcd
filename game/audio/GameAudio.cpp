/*
 * Turns a sound key into a clip in two cached steps: the catalogue maps the key to a path, and the
 * path leads to a file. Keys that share a path share one clip. Failed loads are kept as null, so
 * they are not tried again on each request.
 */
#include "game/audio/GameAudio.h"

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "game/audio/AudioKeys.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/data/GDLoader.h"

namespace ug {

namespace {

namespace fs = std::filesystem;

std::shared_ptr<const engine::AudioClip> LoadPath(const std::string& path, bool samples) {
  std::error_code ec;
  const fs::path given(path);
  // A path with an extension is used as it stands if that file exists. Otherwise the extension is
  // appended, not replaced: "Audio/SFX/novo" tries novo.wav, then novo.ogg.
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

GameAudio::GameAudio() = default;
GameAudio::~GameAudio() = default;

const GDAssetAudio* GameAudio::Catalogue() {
  if (catalogue_) return catalogue_;
  if (!ownCatalogueTried_) {
    // Set before the load, so a catalogue that fails to load is not read again for every key.
    ownCatalogueTried_ = true;
    auto c = std::make_unique<GDAssetAudio>();
    const std::string file = std::string(GDAssetAudio::ResourcePath) + ".bin";
    if (GDLoader::LoadGameData(engine::PackageUrl(file), *c)) {
      c->UpdateInternalData();
      ownCatalogue_ = std::move(c);
    }
  }
  return ownCatalogue_.get();
}

std::shared_ptr<const engine::AudioClip> GameAudio::ClipAtPath(const std::string& path) {
  if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
  // Comes after the cache lookup, so clips already read are still found with reading off. Nothing
  // is stored here, which leaves the path open for a later try.
  if (!readsPackage_ || path.empty()) return nullptr;
  std::shared_ptr<const engine::AudioClip> clip = LoadPath(path, decodeSamples_);
  if (!clip) engine::LogWarning("Audio: no clip in the package at " + path);
  byPath_.emplace(path, clip);  // a missing file is looked for once
  return clip;
}

std::shared_ptr<const engine::AudioClip> GameAudio::Clip(std::string_view key) {
  if (auto it = byKey_.find(key); it != byKey_.end()) return it->second;
  if (!readsPackage_) return nullptr;
  const GDAssetAudio* catalogue = Catalogue();
  const std::string* path = catalogue ? catalogue->GetAsset(std::string(key)) : nullptr;
  std::shared_ptr<const engine::AudioClip> clip = path ? ClipAtPath(*path) : nullptr;
  byKey_.emplace(key, clip);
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
  catalogue_ = catalogue;
  // Drops the clips given through Set as well, so call Set after this. Clips by path stay, since a
  // path means the same under any catalogue.
  byKey_.clear();
}

void GameAudio::Set(const std::string& key, std::shared_ptr<const engine::AudioClip> clip) {
  if (clip) {
    byKey_[key] = std::move(clip);
  } else {
    // Erased, not stored as null: a null entry would count as found and silence the key.
    byKey_.erase(key);
  }
}

}  // namespace ug
