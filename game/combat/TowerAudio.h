#pragma once
// Sound clips of towers and bullets by key ("SFX_TowerBuild", ...). Clips come from
// the package's sound definitions (assets/Audio/Sounds.json), made once on first use;
// a key the package lacks gives null and the sound is skipped.
#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

namespace ug {

class TowerAudio {
 public:
  static std::shared_ptr<const engine::AudioClip> Clip(const std::string& key);
  // Puts a clip under a key (replacing the package's); null removes it.
  static void Set(const std::string& key, std::shared_ptr<const engine::AudioClip> clip);
  static void ClearForTests();
};

}  // namespace ug
