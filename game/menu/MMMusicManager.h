#pragma once
// The menu's music and sounds: the theme at start, a one-off second piece on request (the
// theme fades out, the piece plays once, the theme rises again), and one-shot effects by
// index. Clips come from the package's sounds by name; a missing clip is silent.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace ug {

class GameAudio;

class MMMusicManager : public engine::Component {
 public:
  static constexpr const char* ClassName = "MMMusicManager";
  // The clip names the manager asks for: the theme, the second piece and the effects
  // in MMSFX order.
  static const char* const ThemeClipName;
  static const char* const Menu1ClipName;
  static const char* const SFXClipNames[6];

  std::shared_ptr<const engine::AudioClip> ThemeClip;
  std::shared_ptr<const engine::AudioClip> Menu1Clip;
  std::vector<std::shared_ptr<const engine::AudioClip>> SFXList;
  engine::AudioSource* MusicSource = nullptr;
  engine::AudioSource* SFXSource = nullptr;
  float themeLength = 0, menu1Length = 0;
  bool transisting = false;
  // What was asked last (for tests and logs): "theme", "menu1" or an effect index.
  std::string lastRequest;

  // Adds the manager and its two sources to `go`, with its clips from `clips` (the
  // engine object's library; null: a silent menu).
  static MMMusicManager* Create(engine::GameObject& go, GameAudio* clips);
  void PlaySFX(int sfxIdx);
  void StartThemeMusic();
  void RequestMusic();

 private:
  engine::Routine ChangeMusic();
};

}  // namespace ug
