#pragma once
// The level runner's engine core when the game runs: forwards to GameEngine and the
// managers it owns. The game's level session is made over it (MakeGameLevelSession).
#include "game/level/LEEngineHost.h"

namespace ug {

class LEGameEngineHost : public LEEngineHost {
 public:
  GDManager* GetGDManager() override;
  PDManager* GetPDManager() override;
  WeaponSystem* GetWeaponSystem() override;
  const GDAssetPrefab* GetPrefabCatalogue() override;
  const GDAssetAudio* GetAudioCatalogue() override;
  const GDAssetSprite* GetSpriteCatalogue() override;
  const GDAssetVideo* GetVideoCatalogue() override;
  const GDAssetAnimCurveData* GetAnimCurveCatalogue() override;
  GameSettings* GetSettings() override;
  // The engine object's clips; without one, the host's own.
  GameAudio& ClipLibrary() override;
  AdManager* GetAds() override;
  std::string GetLanguageDirectoryPrefix() override;
  void LevelIsReady() override;
  void PauseGame(bool isPause, bool isTalkHeadUp) override;
  void SetGameSpeed_Normal() override;
  void SetGameSpeed_Fast() override;
  void EnableVoiceOverSnapshoot() override;
  void DisableVoiceOverSnapshoot() override;
  void RestartLevel() override;
  void LoadMainMenu() override;
  void LoadNextLevel() override;
  void Vibrate() override;
  void EnableNormalGameSnapshoot() override;
  void WatchRewardVideo(std::function<void(bool)> done) override;
  std::optional<engine::Color> TamperColour() override;
  void AnalyticsLevelStart(int32_t packId, int32_t levelId) override;
  void AnalyticsLevelEnd(bool won, int32_t packId, int32_t levelId, int32_t totalScore) override;

 private:
  GameAudio ownClips_;
};

}  // namespace ug
