#pragma once
// The one object that owns every long-lived manager of the game and runs its start-up
// in a fixed order; the hub for scene changes, game speed and pause, mix states, focus
// changes with local notifications, remote settings and the quality setting.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/platform/AppVersion.h"
#include "engine/scene/Component.h"
#include "game/audio/GameAudio.h"
#include "game/level/WeaponSystem.h"
#include "game/core/GameTime.h"
#include "game/core/MenuNavigationStack.h"
#include "game/data/GDAssetCatalogue.h"

namespace engine {
class GameObject;
class RemoteSettings;
}

namespace ug {

class AdManager;
class GDManager;
class PDManager;
class GameSettings;
class LELevelSession;
class LocalisationManager;
class InputDispatcher2;
class GameEngineOwner;
struct GDLevelItem;

// Keys and built-in defaults of the remote-settings service.
struct RemoteSettingKeyValue {
  static constexpr const char* DRwdPrimarySchedule = "DRwdPS";
  static constexpr const char* DRwdSecondarySchedule = "DRwdSS";
  static constexpr const char* EOLRwdChances = "EOLRwdC";
  static constexpr const char* AndroidVersion = "AppVerA";
  static constexpr const char* iOSVersion = "AppVerI";
};

struct ScreenMode {
  int width = 540;
  int height = 960;
  int refreshRate = 60;
};

// Where the engine's start-up finds its files and how it reaches the window and the mixer.
struct GameEngineBindings {
  std::string appVersion = engine::AppVersion();
  // Current screen mode, and the request of the quality setting (width, height, hz).
  std::function<ScreenMode()> screenMode;
  std::function<void(int width, int height, bool fullScreen, int refreshRate)> setResolution;
  // Blends the master mixer to a named mix state over `seconds`.
  std::function<void(const std::string& state, float seconds)> blendMixState;
  // Sets an exposed mixer parameter in decibels ("MusicVolume", "SFXVolume").
  std::function<void(const std::string& parameter, float decibels)> setMixerParameter;
  // False: the engine's clips are read for their lengths only (nothing is heard).
  bool decodeSamples = true;
};

// Component on the persistent start-up root: mix states, the notification channel and
// the start-up trigger. It is given the owner that is to hold the engine object; when it
// wakes it has the owner make the engine over its root, unless the owner holds one
// already (the start-up scene loaded again), in which case its root goes away.
class GameEngineInitialiser : public engine::Component {
 public:
  static constexpr const char* AndroidNotificationChannel1 = "ug_notification";

  explicit GameEngineInitialiser(GameEngineOwner* owner = nullptr) : owner_(owner) {}

  std::string MSNormal = "MSNormal";
  std::string MSPaused = "MSPaused";
  std::string MSAdsOn = "MSAdsOn";
  std::string MSVoiceOverOn = "MSVoiceOverOn";
  std::string MSVoiceOverOff = "MSVoiceOverOff";

  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;

  // Runs the reward-video routine: mix state, two frames, then the ad service.
  void WatchAd(std::function<void(bool)> callback);

 private:
  GameEngineOwner* owner_;  // until it wakes
};

// The six effect clocks, published as global shader parameters every frame.
class GameEngineEffects : public engine::Component {
 public:
  float CLTime = 0, CLTimeMax = 10;
  float CPTime = 0, CPTimeMax = 10;
  float CLTimeTower = 0, CLTimeTowerMax = 10;
  float CLTimeTP = 0, CLTimeTPMax = 10;
  float CLTimeTrail = 0, CLTimeTrailMax = 10;
  float CLTimeHeart = 0, CLTimeHeartMax = 10;
  float internalTime = 0;

  // Publishes a global float shader parameter (the renderer installs it).
  static std::function<void(const char* name, float value)> SetGlobalFloat;

  void Update() override;
};

class GameEngine {
 public:
  // The live engine object (the one a GameEngineOwner holds), or null.
  static GameEngine* Instance() { return _instance; }
  ~GameEngine();
  GameEngine(const GameEngine&) = delete;
  GameEngine& operator=(const GameEngine&) = delete;
  static void SetBindings(GameEngineBindings bindings);
  static GameEngineBindings& Bindings();

  // The start-up sequence; runs at most once. False when static game data could not be
  // read: StartupError() says what, and the game shows it instead of playing.
  bool AfterInitialise();
  bool IsInitialised() const { return hasBeenInitialised; }
  const std::string& StartupError() const { return startupError_; }

  // Scene flow.
  void LoadLevel(const GDLevelItem& item);
  // Told of each level about to load (the menu's start, next level, restart), before the scene changes.
  std::function<void(const GDLevelItem& item)> onLevelLoad;
  void LoadScene(const std::string& sceneName);
  void LoadMainMenu();
  void LoadLevelSelect();
  void LoadTranslatorScene();
  void LoadDeveloperScene();
  const GDLevelItem* GetNextLevel() const;
  bool HasNextLevel() const { return GetNextLevel() != nullptr; }
  void LoadNextLevel();
  void RestartLevel();

  // Speed and pause.
  void SetGameSpeed_Slow() { SetGameSpeed(0.5f); }
  void SetGameSpeed_Normal() { SetGameSpeed(1.0f); }
  void SetGameSpeed_Fast() { SetGameSpeed(2.0f); }
  float GetGameSpeed() const { return gameSpeedScale; }
  void PauseGame(bool isPause, bool isTalkHeadUp);
  void LevelIsReady();

  // Mix states.
  void EnableMenuMainFadeSnapShoot();
  void EnableVoiceOverSnapshoot();
  void DisableVoiceOverSnapshoot();
  void EnableNormalGameSnapShoot();
  void EnablePauseGameSnapShoot();

  void WatchAd(std::function<void(bool)> callback);
  void RegisterForNotification();
  void LeaveApplication();
  void ResumeApplication();
  void SetBatteryNQuality(int32_t quality);
  void InitialiseAdManager();
  // The tamper indicator's colour (red: game data, green: save), or none when untouched.
  std::optional<engine::Color> CheckAndApplyHeeecked() const;
  void HandleRemoteSettingsUpdate(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse);
  const std::vector<uint8_t>* GetRandomChanceCSIAB() const {
    return randomChanceCSIAB ? &*randomChanceCSIAB : nullptr;
  }
  bool LanguageSelectionEnabled() const { return true; }

  // Time helpers.
  static int64_t TimeNowInSec() { return GameTime::TimeNowInSec(); }
  static int64_t TimeFromLastEntry(int64_t seconds) { return GameTime::TimeFromLastEntry(seconds); }
  static bool MatchTimeBlock(int block) { return GameTime::MatchTimeBlock(block); }
  static bool MatchDayOfWeekBit(int bits) { return GameTime::MatchDayOfWeekBit(bits); }
  static bool MatchMonth(int month) { return GameTime::MatchMonth(month); }
  static bool WithinDateRange(int64_t start, int64_t end) { return GameTime::WithinDateRange(start, end); }

  // Properties.
  WeaponSystem& Weapons() { return *theWeaponSystem; }
  // The rewarded videos, over the ad service installed when the engine was made.
  AdManager& Ads() { return *theAds; }
  // The game's sound clips (its levels' host hands them out).
  GameAudio& Clips() { return theClips; }
  InputDispatcher2* Input() const { return theInput; }
  GameSettings* Settings() const { return theSettings.get(); }
  MenuNavigationStack& MenuStack() { return *theMenuStack; }
  // What every level scene of the run is assembled with (made by the composition
  // root on first use, after start-up; its runners talk to this engine object).
  std::shared_ptr<LELevelSession> LevelSession();
  LocalisationManager* Localisation() const { return theLocalisation.get(); }
  GDManager* Data() const { return theGDManager.get(); }
  PDManager* Player() const { return thePDManager.get(); }
  const GDAssetPrefab& GDAPrefab() const { return theGDAPrefab; }
  const GDAssetSprite& GDASprite() const { return theGDASprite; }
  const GDAssetAudio& GDAAudio() const { return theGDAAudio; }
  const GDAssetVideo& GDAVideo() const { return theGDAVideo; }
  const GDAssetAnimCurveData& GDAAnimCurveData() const { return theGDAAnimCurveData; }
  bool RemoteSettingUpdated() const { return remoteSettingUpdated; }
  bool RemoteSettingChanged() const { return remoteSettingChanged; }
  bool InMenu() const { return inMenu; }
  bool InputEnabled() const { return inputEnabled; }

  engine::GameObject* engineGO = nullptr;
  GameEngineInitialiser* theInitialiser = nullptr;
  bool hasBeenInitialised = false;
  float gameSpeedScale = 1.0f;
  bool inMenu = false;
  bool inputEnabled = false;
  bool remoteSettingUpdated = false;
  bool remoteSettingChanged = false;
  bool Prompt2_Shown = false;
  bool Prompt3_Shown = false;
  ScreenMode AppStartResolution;
  // The last request of the quality setting.
  ScreenMode appliedResolution;

 private:
  explicit GameEngine(engine::GameObject* root);
  void SetGameSpeed(float speed);
  void BlendMix(const std::string& state, float seconds);
  void LoadMenuScene(const char* name);
  void ApplyMixerVolumes();
  bool LoadAssetCatalogues();

  friend class GameEngineOwner;
  static GameEngine* _instance;

  std::unique_ptr<GDManager> theGDManager;
  std::unique_ptr<PDManager> thePDManager;
  std::unique_ptr<GameSettings> theSettings;
  std::unique_ptr<LocalisationManager> theLocalisation;
  std::unique_ptr<MenuNavigationStack> theMenuStack;
  std::unique_ptr<WeaponSystem> theWeaponSystem;
  std::unique_ptr<AdManager> theAds;
  GameAudio theClips;
  std::shared_ptr<LELevelSession> theLevelSession;
  InputDispatcher2* theInput = nullptr;  // a component of engineGO
  GDAssetPrefab theGDAPrefab;
  GDAssetSprite theGDASprite;
  GDAssetAudio theGDAAudio;
  GDAssetVideo theGDAVideo;
  GDAssetAnimCurveData theGDAAnimCurveData;
  std::optional<std::vector<uint8_t>> randomChanceCSIAB;
  std::string startupError_;
  // The completion subscription ended with the engine (the platform may live on).
  engine::RemoteSettings* remoteSubscribed_ = nullptr;
  int remoteSubscription_ = 0;
};

// Holds the game's engine object for whoever boots the game (the app, the benchmarks,
// the tests' boots): GameBoot's start-up root has it made when the root wakes, and the
// owner's end destroys it, so a later owner can make another. Declare it before the
// world the game boots in: the world and its start-up root go first, the engine after.
// One engine lives at a time; a second one while it lives is a wiring mistake.
class GameEngineOwner {
 public:
  GameEngineOwner();
  ~GameEngineOwner();
  GameEngineOwner(const GameEngineOwner&) = delete;
  GameEngineOwner& operator=(const GameEngineOwner&) = delete;

  // Makes the engine object over the start-up root; null (the live one kept) when an
  // engine lives already.
  GameEngine* Create(engine::GameObject* root);
  GameEngine* Engine() const { return engine_.get(); }

 private:
  std::unique_ptr<GameEngine> engine_;
};

}  // namespace ug
