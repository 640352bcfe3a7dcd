#pragma once
// A library of sound clips by their audio catalogue key ("SFX_TowerBuild",
// "MusicCalm", ...). The catalogue gives a path inside the package; the build renders
// each clip there as assets/<path>.wav (voice-over sits in assets/Voice/<language>/).
// Clips are read once and kept. A key the catalogue lacks, or a file the package
// lacks, gives null and the sound is skipped.
//
// Each engine host owns one (LEEngineHost::ClipLibrary()): the game's is the engine
// object's, every local host has a fresh one of its own.
#include <map>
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
  GameAudio();
  ~GameAudio();
  GameAudio(const GameAudio&) = delete;
  GameAudio& operator=(const GameAudio&) = delete;

  // A key read before is found without a copy of it.
  std::shared_ptr<const engine::AudioClip> Clip(std::string_view key);
  // A clip by its catalogue path ("Audio/SFX/novo": assets/<path>.wav or .ogg), or by
  // the file path of a clip (voice-over).
  std::shared_ptr<const engine::AudioClip> ClipAtPath(const std::string& path);
  // Reads every sound effect the code asks for (AudioKeys::All() but the menu's music)
  // that is not read yet: asked at level set-up, so the first use of a sound in play
  // reads nothing and allocates nothing.
  void PreloadSounds();
  // The catalogue that keys resolve through (not owned; null: the package's own file,
  // read on first use).
  void SetCatalogue(const GDAssetAudio* catalogue);
  // Puts a clip under a key (replacing the package's); null removes it.
  void Set(const std::string& key, std::shared_ptr<const engine::AudioClip> clip);
  // False: nothing more is read from the package; only the clips read before and the
  // ones Set are found (a test that gives its own clips).
  void SetReadsPackage(bool reads) { readsPackage_ = reads; }
  // False: clips read from now on keep their format and length but no samples (a run
  // without sound output; lengths still time the game the same).
  void SetDecodeSamples(bool decode) { decodeSamples_ = decode; }

 private:
  using ClipMap = std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>>;
  const GDAssetAudio* Catalogue();

  bool readsPackage_ = true;
  bool decodeSamples_ = true;
  const GDAssetAudio* catalogue_ = nullptr;
  std::unique_ptr<GDAssetAudio> ownCatalogue_;
  bool ownCatalogueTried_ = false;
  ClipMap byKey_;
  ClipMap byPath_;
};

}  // namespace ug
