#pragma once
// Effects and music for the package: every clip the audio catalogue names is rendered
// from its definition in content/audio (Sounds.json: effects as tones; Music.json:
// loops as notes) into assets/<catalogue path>.wav. Nothing recorded is committed.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/ProceduralSound.h"

namespace ug {
struct GDAssetAudio;
}

namespace ug::tools {

// Every definition by clip name (effect variants and music loops included); problems
// for unreadable files, malformed entries and names defined twice.
std::map<std::string, engine::ProceduralSound> LoadSoundDefinitions(const std::filesystem::path& contentAudioDir,
                                                                    std::vector<std::string>& problems);

// Every catalogue key has a definition; false with problems otherwise.
bool CheckSoundDefinitions(const std::filesystem::path& contentAudioDir, const GDAssetAudio& catalogue,
                           std::vector<std::string>& problems);

struct SoundBuildFigures {
  int clips = 0;     // written or kept
  int rendered = 0;  // made afresh by this build
  uint64_t bytes = 0;
  double audioSeconds = 0;
  double buildSeconds = 0;
};

// Renders every catalogue clip into assetsDir (unchanged ones are kept).
bool BuildSoundClips(const std::filesystem::path& contentAudioDir, const std::filesystem::path& assetsDir,
                     const GDAssetAudio& catalogue, std::vector<std::string>& problems, SoundBuildFigures& figures);

// Writes a whole file (false when it cannot).
bool WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

}  // namespace ug::tools
