/*
 * Renders the audio catalogue's clips to WAV files from effect and music definitions. Both the
 * check and the build load the definitions into one map by clip name and look up each catalogue
 * key in it. The build then compares a fingerprint of the definition with the cached one and
 * renders only what has changed. Trouble is appended to the caller's problem list, and success
 * means that the call itself added nothing to it.
 */
#include "tools/SoundBuild.h"

#include <chrono>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ProceduralMusic.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "game/data/GDAssetCatalogue.h"
#include "tools/BuildCache.h"

namespace ug::tools {

namespace fs = std::filesystem;

namespace {

constexpr const char* kEffectsFile = "Sounds.json";
constexpr const char* kMusicFile = "Music.json";
// Changes whenever the synthesiser's output changes, so old renders are not kept.
constexpr const char* kSynthVersion = "synth-2";

// Log lines of the parsers become build problems.
struct ProblemLog {
  // Must exist before the parser or renderer runs, and Into must be called while it is still
  // alive, so each user declares it just ahead of the work.
  engine::LogCapture capture;
  void Into(std::vector<std::string>& problems) {
    for (const auto& e : capture.Entries()) problems.push_back(e.text);
  }
};

}  // namespace

bool WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::map<std::string, engine::ProceduralSound> LoadSoundDefinitions(const fs::path& dir,
                                                                    std::vector<std::string>& problems) {
  std::map<std::string, engine::ProceduralSound> out;
  auto add = [&](engine::ProceduralSound s, const fs::path& file) {
    // Copied first, because s is moved into the map and the message still needs the name. On a
    // duplicate the earlier definition stays.
    const std::string name = s.name;
    if (!out.emplace(name, std::move(s)).second) problems.push_back(file.string() + ": " + name + " is defined twice");
  };
  std::error_code ec;
  const fs::path effects = dir / kEffectsFile;
  // A missing file is no problem by itself; clips that needed it are found by
  // CheckSoundDefinitions.
  if (fs::exists(effects, ec)) {
    const auto text = engine::ReadTextFile(effects);
    ProblemLog log;
    if (text)
      for (const auto& s : engine::ProceduralSound::ParseJson(*text, effects.string()))
        for (auto& v : s.Expand()) add(std::move(v), effects);
    log.Into(problems);
  }
  // Music is added after the effects, so a name used in both keeps the effect and is reported
  // against the music file.
  const fs::path music = dir / kMusicFile;
  if (fs::exists(music, ec)) {
    const auto text = engine::ReadTextFile(music);
    ProblemLog log;
    if (text)
      for (const auto& m : engine::ProceduralMusic::ParseJson(*text, music.string()))
        if (auto s = m.ToSound()) add(std::move(*s), music);
    log.Into(problems);
  }
  return out;
}

bool CheckSoundDefinitions(const fs::path& dir, const GDAssetAudio& catalogue, std::vector<std::string>& problems) {
  // Problems the caller had collected earlier do not make this check fail.
  const size_t before = problems.size();
  const auto defs = LoadSoundDefinitions(dir, problems);
  for (const auto& entry : catalogue.AssetList)
    if (!defs.count(entry.key))
      problems.push_back("audio catalogue: clip " + entry.key + " has no definition in " + dir.string() + "/" +
                         kEffectsFile + " or " + kMusicFile);
  return problems.size() == before;
}

bool BuildSoundClips(const fs::path& dir, const fs::path& assetsDir, const GDAssetAudio& catalogue,
                     std::vector<std::string>& problems, SoundBuildFigures& figures) {
  const auto started = std::chrono::steady_clock::now();
  const size_t before = problems.size();
  const auto defs = LoadSoundDefinitions(dir, problems);
  BuildCache cache(assetsDir / "Audio" / "clips.manifest.json");
  for (const auto& entry : catalogue.AssetList) {
    auto def = defs.find(entry.key);
    if (def == defs.end()) continue;  // reported by the check
    const fs::path file = assetsDir / (entry.Value() + ".wav");
    // Holds the synthesiser version and the whole definition as JSON, so editing one sound remakes
    // that clip and a new version remakes them all.
    const std::string fingerprint =
        BuildCache::Fingerprint(std::string(kSynthVersion) + engine::ToJson<engine::kComponentJson>(def->second).dump());
    std::error_code ec;
    if (!cache.Fresh(file, fingerprint)) {
      ProblemLog log;
      auto clip = def->second.Generate();
      log.Into(problems);
      // A clip that could not be rendered is left out of the figures and the cache, so the next
      // build tries it again.
      if (!clip) continue;
      const std::vector<uint8_t> bytes = clip->EncodeWav16();
      fs::create_directories(file.parent_path(), ec);
      if (!WriteBytes(file, bytes)) {
        problems.push_back(file.string() + ": cannot be written");
        continue;
      }
      // Recorded only after the write succeeded; otherwise a failed file could later pass as
      // fresh.
      cache.Put(file, fingerprint);
      ++figures.rendered;
    }
    ++figures.clips;
    const uint64_t size = fs::file_size(file, ec);
    figures.bytes += ec ? 0 : size;
    // Takes off the 44-byte WAV header and counts two bytes per sample: 88,244 bytes at 44,100 Hz
    // give 88,200 / 88,200 = 1 second.
    figures.audioSeconds += ec ? 0 : static_cast<double>(size - 44) / (2.0 * def->second.sampleRate);
  }
  // Saved even when some clips failed, so the finished ones are not rendered again.
  if (!cache.Save()) problems.push_back("cannot write the sound build manifest");
  figures.buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return problems.size() == before;
}

}  // namespace ug::tools
