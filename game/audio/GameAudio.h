#pragma once
// Every sound clip of the game by its audio catalogue key ("SFX_TowerBuild",
// "MusicCalm", ...). The catalogue gives a path inside the package; the build renders
// each clip there as assets/<path>.wav (voice-over sits in assets/Voice/<language>/).
// Clips are read once and kept. A key the catalogue lacks, or a file the package
// lacks, gives null and the sound is skipped.
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AudioClip;
}

namespace ug {

struct GDAssetAudio;

class GameAudio {
 public:
  // A key read before is found without a copy of it.
  static std::shared_ptr<const engine::AudioClip> Clip(std::string_view key);
  // A clip by its catalogue path ("Audio/SFX/novo": assets/<path>.wav or .ogg), or by
  // the file path of a clip (voice-over).
  static std::shared_ptr<const engine::AudioClip> ClipAtPath(const std::string& path);
  // Reads every sound effect the code asks for (AudioKeys::All() but the menu's music)
  // that is not read yet: asked at level set-up, so the first use of a sound in play
  // reads nothing and allocates nothing.
  static void PreloadSounds();
  // The catalogue that keys resolve through (not owned; null: the package's own file,
  // read on first use).
  static void SetCatalogue(const GDAssetAudio* catalogue);
  // Puts a clip under a key (replacing the package's); null removes it.
  static void Set(const std::string& key, std::shared_ptr<const engine::AudioClip> clip);
  // Forgets every clip; the package is no longer read (tests set their own clips).
  static void ClearForTests();
  // Forgets every clip and reads the package again on the next request (decoding samples).
  static void Reset();
  // False: clips read from now on keep their format and length but no samples (a run
  // without sound output; lengths still time the game the same).
  static void SetDecodeSamples(bool decode);
};

}  // namespace ug
