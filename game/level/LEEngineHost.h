#pragma once
// What the level runner asks of the engine core: the long-lived managers, game
// speed and pause, audio mix states, scene changes, analytics and the device.
// GameEngine provides one; LELocalHost is a complete local one that drives the
// engine clock directly (headless runs and tests).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "game/audio/GameAudio.h"

namespace engine {
class Component;
}

namespace ug {

class AdManager;
class GDManager;
class PDManager;
class WeaponSystem;
class GameSettings;
struct GDAssetPrefab;
struct GDAssetAudio;
struct GDAssetSprite;
struct GDAssetVideo;
struct GDAssetAnimCurveData;

class LEEngineHost {
 public:
  virtual ~LEEngineHost() = default;

  virtual GDManager* GetGDManager() = 0;
  virtual PDManager* GetPDManager() = 0;
  virtual WeaponSystem* GetWeaponSystem() = 0;        // may be null
  virtual const GDAssetPrefab* GetPrefabCatalogue() = 0;  // may be null
  virtual const GDAssetAudio* GetAudioCatalogue() = 0;    // may be null
  // Pictures and explainer videos of the info popups; null when there are none.
  virtual const GDAssetSprite* GetSpriteCatalogue() { return nullptr; }
  virtual const GDAssetVideo* GetVideoCatalogue() { return nullptr; }
  // The tuning curves (tower growth, chain bullets, floating texts); null when there are none.
  virtual const GDAssetAnimCurveData* GetAnimCurveCatalogue() { return nullptr; }
  virtual GameSettings* GetSettings() = 0;            // may be null
  // The sound clips the host's levels play, read once and kept while the host lives.
  virtual GameAudio& ClipLibrary() = 0;
  // Folder name of the current language's voice clips ("EN").
  virtual std::string GetLanguageDirectoryPrefix() = 0;

  // Un-pause and normal speed.
  virtual void LevelIsReady() = 0;
  // Game time stops while either flag is set.
  virtual void PauseGame(bool isPause, bool isTalkHeadUp) = 0;
  virtual void SetGameSpeed_Normal() = 0;
  virtual void SetGameSpeed_Fast() = 0;
  virtual void EnableVoiceOverSnapshoot() = 0;
  virtual void DisableVoiceOverSnapshoot() = 0;
  virtual void RestartLevel() = 0;
  virtual void LoadMainMenu() = 0;
  virtual void LoadNextLevel() = 0;
  virtual void Vibrate() = 0;
  // The mix back to normal play after a reward video.
  virtual void EnableNormalGameSnapshoot() {}
  // The rewarded videos; null when there are none.
  virtual AdManager* GetAds() { return nullptr; }
  // Shows a reward video and says whether it was watched to the end (default: straight
  // to GetAds(), or not watched without one).
  virtual void WatchRewardVideo(std::function<void(bool)> done);
  // The tamper marker's colour when the data or the save was altered, else nothing.
  virtual std::optional<engine::Color> TamperColour() { return std::nullopt; }

  // Analytics progression events.
  virtual void AnalyticsLevelStart(int32_t packId, int32_t levelId) = 0;
  virtual void AnalyticsLevelEnd(bool won, int32_t packId, int32_t levelId, int32_t totalScore) = 0;

  // What a part of the level that is not under a runner talks to (a part made alone,
  // by a tool or a test): a local host over the managers' instances. Every part of an
  // assembled level reaches the host its runner was given instead.
  static LEEngineHost& Detached();
  // The host of the runner above `part` in its scene, else Detached().
  static LEEngineHost& Above(const engine::Component& part);
};

// A local host: managers given explicitly (or their instances), a clip library of its
// own (fresh: it reads the package on first use), speed through the engine clock's
// time scale, the audio mix state and scene requests recorded.
class LELocalHost : public LEEngineHost {
 public:
  GDManager* gd = nullptr;  // null: GDManager::instance
  PDManager* pd = nullptr;  // null: PDManager::instance
  WeaponSystem* weapons = nullptr;
  const GDAssetPrefab* prefabs = nullptr;
  const GDAssetAudio* audio = nullptr;
  const GDAssetSprite* sprites = nullptr;
  const GDAssetVideo* videos = nullptr;
  const GDAssetAnimCurveData* animCurves = nullptr;
  GameSettings* settings = nullptr;
  AdManager* ads = nullptr;
  std::string languageDirPrefix = "EN";
  GameAudio clips;

  float gameSpeedScale = 1.0f;
  std::string mixState = "MSNormal";
  std::vector<std::string> sceneRequests;  // "RestartLevel", "LoadMainMenu", "LoadNextLevel"
  int vibrations = 0;
  std::vector<std::string> analytics;  // "start:1000:1", "complete:1000:1:3120", "fail:..."

  GDManager* GetGDManager() override;
  PDManager* GetPDManager() override;
  WeaponSystem* GetWeaponSystem() override { return weapons; }
  const GDAssetPrefab* GetPrefabCatalogue() override { return prefabs; }
  const GDAssetAudio* GetAudioCatalogue() override { return audio; }
  const GDAssetSprite* GetSpriteCatalogue() override { return sprites; }
  const GDAssetVideo* GetVideoCatalogue() override { return videos; }
  const GDAssetAnimCurveData* GetAnimCurveCatalogue() override { return animCurves; }
  GameSettings* GetSettings() override { return settings; }
  GameAudio& ClipLibrary() override { return clips; }
  AdManager* GetAds() override { return ads; }
  std::string GetLanguageDirectoryPrefix() override { return languageDirPrefix; }
  void LevelIsReady() override;
  void PauseGame(bool isPause, bool isTalkHeadUp) override;
  void SetGameSpeed_Normal() override;
  void SetGameSpeed_Fast() override;
  void EnableVoiceOverSnapshoot() override { mixState = "MSVoiceOverOn"; }
  void DisableVoiceOverSnapshoot() override { mixState = "MSVoiceOverOff"; }
  void RestartLevel() override { sceneRequests.emplace_back("RestartLevel"); }
  void LoadMainMenu() override { sceneRequests.emplace_back("LoadMainMenu"); }
  void LoadNextLevel() override { sceneRequests.emplace_back("LoadNextLevel"); }
  void Vibrate() override { ++vibrations; }
  void AnalyticsLevelStart(int32_t packId, int32_t levelId) override;
  void AnalyticsLevelEnd(bool won, int32_t packId, int32_t levelId, int32_t totalScore) override;
};

}  // namespace ug
