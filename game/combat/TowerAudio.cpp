/*
 * Keeps one process-wide table of sound clips by key, filled from the package's JSON on the first
 * lookup. Clip triggers that load, while Set and ClearForTests change the same table directly.
 */
#include "game/combat/TowerAudio.h"

#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ProceduralSound.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

namespace ug {

namespace {

struct Cache {
  bool loaded = false;
  std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> clips;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

void LoadPackageSounds(Cache& c) {
  // Set before the file is read, so a missing file is tried once and not again on every lookup.
  c.loaded = true;
  const auto file = engine::PackageFolder() / "assets" / "Audio" / "Sounds.json";
  const auto text = engine::ReadTextFile(file);
  if (!text) {
    return;
  }
  for (const engine::ProceduralSound& s : engine::ProceduralSound::ParseJson(*text, file.string())) {
    // A clip already stored under the name wins, whether it came from Set or from an earlier entry
    // in the file.
    if (c.clips.count(s.name)) {
      continue;
    }
    if (auto clip = s.Generate()) {
      c.clips.emplace(s.name, std::move(clip));
    }
  }
}

}  // namespace

std::shared_ptr<const engine::AudioClip> TowerAudio::Clip(const std::string& key) {
  Cache& c = TheCache();
  if (!c.loaded) {
    LoadPackageSounds(c);
  }
  // Looked up with find, since indexing would add an empty entry for each unknown key.
  auto it = c.clips.find(key);
  return it == c.clips.end() ? nullptr : it->second;
}

void TowerAudio::Set(const std::string& key, std::shared_ptr<const engine::AudioClip> clip) {
  Cache& c = TheCache();
  if (clip) {
    c.clips[key] = std::move(clip);
  } else {
    c.clips.erase(key);
  }
}

void TowerAudio::ClearForTests() {
  Cache& c = TheCache();
  c.clips.clear();
  c.loaded = true;  // tests set their own clips; the package is not read
}

}  // namespace ug
