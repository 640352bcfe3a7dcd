/*
 * Creates the engine object, starts it up and then routes scene changes, speed, mix states and
 * focus events through it. A root's Awake has its owner construct the engine, which at that point
 * has little more than its ads and clips. Start then calls AfterInitialise, which makes the
 * remaining managers in order of dependency, so Weapons() and MenuStack() must wait until it has
 * succeeded. Window and mixer are reached through one shared set of bindings, which has to be
 * filled in before the engine is constructed. Time scale belongs to the current world's clock,
 * while the chosen game speed is remembered here.
 */
#include "game/core/GameEngine.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Wiring.h"
#include "engine/io/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/World.h"
#include "engine/time/FrameClock.h"
#include "game/avatar/InputDispatcher2.h"
#include "game/player/GameSettings.h"
#include "game/core/LevelComposition.h"
#include "game/level/LELevelSession.h"
#include "game/data/GDCompressStringData.h"
#include "game/data/GDDefaults.h"
#include "game/data/GDLoader.h"
#include "game/data/GDManager.h"
#include "game/localisation/LocalisationManager.h"
#include "game/player/PDManager.h"
#include "game/services/AdManager.h"

namespace ug {

// Does not own the engine: the constructor sets it, and the destructor clears it only if it still
// points at the engine being destroyed.
GameEngine* GameEngine::_instance = nullptr;
std::function<void(const char*, float)> GameEngineEffects::SetGlobalFloat;

namespace {

// Built on first use, so SetBindings works before an engine exists, and the bindings outlast the
// engine that reads them.
GameEngineBindings& BindingsStorage() {
  static GameEngineBindings bindings;
  return bindings;
}

engine::World* CurrentWorld() { return engine::World::Current(); }

// Without a current world the request is dropped, not stored for later.
void SetTimeScale(float scale) {
  if (engine::World* w = CurrentWorld()) w->clock().SetTimeScale(scale);
}

constexpr int32_t StoryPackId = 1000;

}  // namespace

// ---------------------------------------------------------------- initialiser

void GameEngineInitialiser::Awake() {
  // The owner is taken out and cleared in one step, so this component keeps no pointer to it after
  // waking.
  GameEngineOwner* owner = std::exchange(owner_, nullptr);
  if (!UG_WIRED(owner, "a start-up root without an engine owner")) {
    world().Destroy(&gameObject());
    return;
  }
  if (owner->Engine()) {
    engine::LogWarning("GameEngine GO has been created before!! Please run from splash screen.");
    world().Destroy(&gameObject());
    return;
  }
  // The root must survive scene changes because engineGO points at it and the input dispatcher is
  // one of its components.
  world().DontDestroyOnLoad(&gameObject());
  owner->Create(&gameObject());
}

void GameEngineInitialiser::Start() {
  // Only the root that the live engine was made over may start it. The result is not used here; a
  // failure is kept in StartupError().
  if (GameEngine* ge = GameEngine::Instance(); ge && ge->engineGO == &gameObject()) ge->AfterInitialise();
}

void GameEngineInitialiser::OnApplicationFocus(bool hasFocus) {
  GameEngine* ge = GameEngine::Instance();
  // Focus changes are ignored until start-up has succeeded, so none of them can save or schedule
  // from half-made managers.
  if (!ge || !ge->IsInitialised()) return;
  if (hasFocus) {
    ge->ResumeApplication();
  } else {
    ge->LeaveApplication();
  }
}

void GameEngineInitialiser::OnApplicationPause(bool paused) {
  // Unlike focus, this need not wait for start-up: the ad manager is made in the engine's
  // constructor.
  if (GameEngine* ge = GameEngine::Instance()) ge->Ads().OnApplicationPause(paused);
}

namespace {

// The callback is taken by value so that it lives in the coroutine across the two waits. The
// engine is looked up only afterwards, since it may have gone by then; in that case the caller
// still gets an answer, false.
engine::Routine WatchAdRoutine(std::function<void(bool)> callback) {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  if (GameEngine* ge = GameEngine::Instance()) {
    ge->Ads().ShowRewardVideo(std::move(callback));
  } else {
    callback(false);
  }
}

}  // namespace

void GameEngineInitialiser::WatchAd(std::function<void(bool)> callback) {
  // Blended over 0 seconds and before the routine starts, so the mix has already been requested
  // when the ad is shown two frames later.
  if (GameEngine* ge = GameEngine::Instance()) ge->Bindings().blendMixState ? ge->Bindings().blendMixState(MSAdsOn, 0) : void();
  StartRoutine(WatchAdRoutine(std::move(callback)));
}

// ---------------------------------------------------------------- effects

void GameEngineEffects::Update() {
  // One running total drives all six clocks. With a maximum of 10 and a total of 13, Repeat gives
  // 3 and PingPong gives 7, on its way back down to 0.
  internalTime += engine::Time::deltaTime();
  CLTime = engine::Mathf::Repeat(internalTime, CLTimeMax);
  CPTime = engine::Mathf::PingPong(internalTime, CPTimeMax);
  CLTimeTower = engine::Mathf::Repeat(internalTime, CLTimeTowerMax);
  CLTimeTP = engine::Mathf::Repeat(internalTime, CLTimeTPMax);
  CLTimeTrail = engine::Mathf::Repeat(internalTime, CLTimeTrailMax);
  CLTimeHeart = engine::Mathf::Repeat(internalTime, CLTimeHeartMax);
  // The clocks advance even with no publisher installed, so one installed later picks up the
  // current values.
  if (!SetGlobalFloat) return;
  SetGlobalFloat("_CLTime", CLTime);
  SetGlobalFloat("_CPTime", CPTime);
  // Shader names do not follow the field names exactly: CLTimeTower goes out as _CLTowerTime and
  // CLTimeHeart as _CLHeart. Renaming either side needs both checked.
  SetGlobalFloat("_CLTowerTime", CLTimeTower);
  SetGlobalFloat("_CLTPTime", CLTimeTP);
  SetGlobalFloat("_CLTrailTime", CLTimeTrail);
  SetGlobalFloat("_CLHeart", CLTimeHeart);
}

// ---------------------------------------------------------------- creation

void GameEngine::SetBindings(GameEngineBindings bindings) { BindingsStorage() = std::move(bindings); }
GameEngineBindings& GameEngine::Bindings() { return BindingsStorage(); }

// Reads decodeSamples and screenMode once, so changing those bindings later has no effect on this
// engine. Without screenMode the start resolution stays at ScreenMode's defaults, 540 by 960 at
// 60.
GameEngine::GameEngine(engine::GameObject* root) {
  gameSpeedScale = 1.0f;
  hasBeenInitialised = false;
  engineGO = root;
  theAds = std::make_unique<AdManager>(engine::Platform().ads);
  theClips.SetDecodeSamples(Bindings().decodeSamples);
  _instance = this;
  if (Bindings().screenMode) AppStartResolution = Bindings().screenMode();
  appliedResolution = AppStartResolution;
}

GameEngine::~GameEngine() {
  // The platform may outlive the engine: its remote settings must not call a gone one.
  if (remoteSubscription_ && engine::Platform().remoteSettings == remoteSubscribed_)
    remoteSubscribed_->UnsubscribeCompleted(remoteSubscription_);
  if (_instance == this) _instance = nullptr;
}

GameEngineOwner::GameEngineOwner() = default;
GameEngineOwner::~GameEngineOwner() = default;

GameEngine* GameEngineOwner::Create(engine::GameObject* root) {
  if (!UG_WIRED(!GameEngine::Instance(), "a second game engine while one lives")) return nullptr;
  // The constructor is private and open to this class as a friend; make_unique could not call it.
  engine_.reset(new GameEngine(root));  // registers itself as the live one
  return engine_.get();
}

// ---------------------------------------------------------------- start-up

bool GameEngine::LoadAssetCatalogues() {
  bool ok = true;
  // Works for each catalogue type through its own ResourcePath. A failed read is logged and skips
  // the index update, but the remaining catalogues are still loaded.
  auto load = [&](auto& catalogue) {
    using T = std::remove_reference_t<decltype(catalogue)>;
    const std::string file = std::string(T::ResourcePath) + ".bin";
    if (!GDLoader::LoadGameData(engine::PackageUrl(file), catalogue)) {
      engine::LogError("Asset catalogue " + file + " could not be read");
      ok = false;
      return;
    }
    catalogue.UpdateInternalData();
  };
  load(theGDAPrefab);
  load(theGDASprite);
  load(theGDAAudio);
  load(theGDAVideo);
  load(theGDAAnimCurveData);
  return ok;
}

void GameEngine::ApplyMixerVolumes() {
  if (Bindings().setMixerParameter && theSettings) theSettings->SetMasterMixer(Bindings().setMixerParameter);
}

// A repeated call after success does nothing. After a failure the flag is still false, so another
// call runs the sequence again from the top.
bool GameEngine::AfterInitialise() {
  if (hasBeenInitialised) return true;
  engine::LogInfo("GameEngine: start-up");

  // 1. The initialiser on the persistent root.
  theInitialiser = engineGO ? engineGO->GetComponent<GameEngineInitialiser>() : nullptr;

  // 2. Static game data, reading remote values cached at this moment.
  engine::RemoteSettings* remote = engine::Platform().remoteSettings;
  // With no remote service, lookups are answered from the built-in strings; with one, the caller's
  // default is passed along as the fallback.
  GDRemoteStringGetter getter = GDDefaultRemoteStrings();
  if (remote) {
    getter = [remote](const std::string& key, const std::string& def) { return remote->GetString(key, def); };
  }
  theGDManager = GDManager::Create(getter);
  // Everything further down reads the game data, so a failure ends start-up here, before settings
  // or player data are created.
  if (!theGDManager || !theGDManager->Load()) {
    startupError_ = "The game data in " + engine::PackageFolder().string() +
                    " is missing or unreadable; reinstall the game or rebuild its package.";
    engine::LogError("GameEngine: " + startupError_);
    return false;
  }
  engine::LogInfo("GameEngine: game data loaded");

  // 3. Asset catalogues (a missing one leaves its lookups empty; callers skip unknown keys).
  LoadAssetCatalogues();
  engine::LogInfo("GameEngine: asset catalogues loaded");

  // 4. Curve presets are read by their users from GDAAnimCurveData.
  // 5. The input dispatcher lives on the root for the whole run, off outside levels.
  if (engineGO) {
    // A dispatcher already on the root is reused, so the root does not end up with two.
    theInput = engineGO->GetComponent<InputDispatcher2>();
    if (!theInput) theInput = engineGO->AddComponent<InputDispatcher2>();
    theInput->SetEnabled(false);
  }
  inputEnabled = false;

  // 6. Settings, applying the volumes.
  theSettings = std::make_unique<GameSettings>(engine::DataFolder(), Bindings().appVersion);
  // The mixer and quality hooks go in before Load, so they are in place when the saved values are
  // read. The quality hook captures this engine, which owns the settings.
  ApplyMixerVolumes();
  theSettings->SetQualityApplier([this](int32_t q) { SetBatteryNQuality(q); });
  theSettings->Load();
  engine::LogInfo("GameEngine: settings loaded");

  // 7. Localisation: nothing is loaded on the very first start (the splash asks).
  theLocalisation = std::make_unique<LocalisationManager>(DefaultLanguageList(), DefaultCommonFont());
  if (theSettings->TextIndex() >= 0) theLocalisation->LoadLocalisationData(theSettings->TextIndex(), theSettings->VoiceIndex());
  engine::LogInfo("GameEngine: localisation ready");

  // 8. Menu stack.
  theMenuStack = std::make_unique<MenuNavigationStack>();

  // 9. Player data: load, recover or start new.
  PDCatalogue catalogue = PDCatalogue::FromGDManager();
  catalogue.canShowRewardAds = [ads = theAds.get()] { return ads->CanShowRewardVideo(); };
  thePDManager = std::make_unique<PDManager>(std::move(catalogue), engine::DataFolder());
  // Asked before LoadOrCreate, because afterwards a new game could no longer be told from a loaded
  // one.
  const bool hadSave = thePDManager->HasSave();
  thePDManager->LoadOrCreate(StoryPackId);
  engine::LogInfo(hadSave ? "GameEngine: save loaded" : "GameEngine: new save created");

  // 10. Weapon system from the equipped lanterns.
  theWeaponSystem = std::make_unique<WeaponSystem>();
  // The weapon system is given pointers to lists held by theGDManager. That member is declared
  // before theWeaponSystem, so it is destroyed after it.
  theWeaponSystem->SetComboLists({&theGDManager->Get2ComboList(), &theGDManager->Get3ComboList(),
                                  &theGDManager->Get4ComboList(), &theGDManager->Get5ComboList()});
  WeaponSystem::Slots ids{-1, -1, -1, -1, -1};
  PDPack& pd = thePDManager->GetData();
  pd.Slot.GetLanterns(ids[0], ids[1], ids[2], ids[3], ids[4]);
  // Turns a slot's id into the active data of the player's lantern. An id with no lantern, such as
  // an unfilled slot's -1, may yield null.
  theWeaponSystem->InitFromSlots(ids, [&pd](int32_t id) -> const GDLanternItem* {
    PDGDLanternItem* l = pd.Lantern.GetLantern(id, false);
    return l ? &l->gdActive : nullptr;
  });
  // Needs both the combo lists and the slots, so it comes after them.
  theWeaponSystem->CalculateLanternCombo();

  // 11. Quality.
  SetBatteryNQuality(theSettings->BatteryNQualityIndex());

  // 12. Menu mode when started from one of the first three scenes.
  if (engine::World* w = CurrentWorld(); w && w->activeScene()) {
    const int index = w->BuildIndexOf(w->activeScene()->name());
    // A negative index is not taken for a menu. Index 2 sets inMenu, while index 3 leaves it
    // false.
    if (index >= 0 && index <= 2) {
      inputEnabled = false;
      inMenu = true;
    }
  }

  // 13. Remote settings completion.
  if (remote) {
    // The service is remembered along with the id, so the destructor can check that the platform
    // still has the same one before unsubscribing. The callback captures this engine and must not
    // outlive it.
    remoteSubscribed_ = remote;
    remoteSubscription_ = remote->SubscribeCompleted([this](bool updated, bool changed, int response) {
      HandleRemoteSettingsUpdate(updated, changed, response);
    });
  }

  // 14. Done.
  hasBeenInitialised = true;
  engine::LogInfo("GameEngine: start-up complete");
  return true;
}

// ---------------------------------------------------------------- scenes

void GameEngine::LoadLevel(const GDLevelItem& item) {
  if (onLevelLoad) onLevelLoad(item);
  BlendMix(theInitialiser ? theInitialiser->MSAdsOn : "MSAdsOn", 0.5f);
  LoadScene(item.SceneName);
  inMenu = false;
  // Sets only the flag; the dispatcher component, switched off by start-up and by menu loads, is
  // not enabled here.
  inputEnabled = true;
}

void GameEngine::LoadScene(const std::string& sceneName) {
  // The camera that steered touches belongs to the scene being left.
  if (theInput) theInput->SetCameraController(nullptr, nullptr);
  if (engine::World* w = CurrentWorld()) {
    // An unknown scene is logged and nothing more: the callers still set their menu and input
    // flags.
    if (!w->LoadScene(sceneName)) engine::LogError("GameEngine: no scene named " + sceneName);
  }
  // Every load returns to normal speed, which also lifts the zero time scale of a pause in the
  // scene being left.
  SetGameSpeed(1.0f);
}

void GameEngine::LoadMenuScene(const char* name) {
  LoadScene(name);
  inMenu = true;
  inputEnabled = false;
  if (theInput) theInput->SetEnabled(false);
}

void GameEngine::LoadMainMenu() { LoadMenuScene("01MainMenu"); }
void GameEngine::LoadLevelSelect() { LoadMenuScene("02LevelSelect"); }
void GameEngine::LoadTranslatorScene() { LoadMenuScene("98TranslatorMenu"); }
void GameEngine::LoadDeveloperScene() { LoadMenuScene("99DeveloperMenu"); }

const GDLevelItem* GameEngine::GetNextLevel() const {
  const GDLevelItem* current = theMenuStack ? theMenuStack->GetCurrentLevel() : nullptr;
  // Null also covers having no current level, so HasNextLevel() is false then.
  if (!current || !theGDManager) return nullptr;
  return theGDManager->GetNextLevel(*current);
}

void GameEngine::LoadNextLevel() {
  const GDLevelItem* next = GetNextLevel();
  if (!next) return;
  // Moved on before loading, so that a later restart or next level counts from the new level. The
  // stack needs no null check, since GetNextLevel found a level through it.
  theMenuStack->SetCurrentLevel(next);
  LoadLevel(*next);
}

void GameEngine::RestartLevel() {
  if (const GDLevelItem* current = theMenuStack ? theMenuStack->GetCurrentLevel() : nullptr) LoadLevel(*current);
}

// ---------------------------------------------------------------- speed, pause, mix

void GameEngine::SetGameSpeed(float speed) {
  // Kept apart from the clock so a pause can be undone: at speed 2.0 a pause sets the clock to 0,
  // and resuming reads 2.0 back from here.
  gameSpeedScale = speed;
  SetTimeScale(speed);
}

void GameEngine::BlendMix(const std::string& state, float seconds) {
  if (Bindings().blendMixState) Bindings().blendMixState(state, seconds);
}

void GameEngine::PauseGame(bool isPause, bool isTalkHeadUp) {
  // A temporary that never wakes, used only for its default state names while theInitialiser is
  // null.
  const GameEngineInitialiser defaults;
  const GameEngineInitialiser& mix = theInitialiser ? *theInitialiser : defaults;
  // A pause wins when both arguments are true; both false means resume.
  if (isPause) {
    SetTimeScale(0);
    BlendMix(mix.MSPaused, 0.01f);
  } else if (isTalkHeadUp) {
    SetTimeScale(0);
    BlendMix(mix.MSVoiceOverOn, 0.05f);
  } else {
    SetTimeScale(gameSpeedScale);
    BlendMix(mix.MSNormal, 0.05f);
  }
}

void GameEngine::LevelIsReady() {
  // Called for its return to the normal mix; the speed it restores is replaced by 1.0 straight
  // after.
  PauseGame(false, false);
  SetGameSpeed(1.0f);
}

// These five use fixed state names, so changing the strings on the initialiser does not affect
// them.
void GameEngine::EnableMenuMainFadeSnapShoot() { BlendMix("MSAdsOn", 0.5f); }
void GameEngine::EnableVoiceOverSnapshoot() { BlendMix("MSVoiceOverOn", 0.05f); }
void GameEngine::DisableVoiceOverSnapshoot() { BlendMix("MSVoiceOverOff", 1.0f); }
void GameEngine::EnableNormalGameSnapShoot() { BlendMix("MSNormal", 0.5f); }
void GameEngine::EnablePauseGameSnapShoot() { BlendMix("MSPaused", 1.0f); }

void GameEngine::WatchAd(std::function<void(bool)> callback) {
  // The two-frame wait needs a component to run its routine. Without one, the mix is switched and
  // the ad requested at once.
  if (theInitialiser) {
    theInitialiser->WatchAd(std::move(callback));
  } else {
    BlendMix("MSAdsOn", 0);
    theAds->ShowRewardVideo(std::move(callback));
  }
}

// ---------------------------------------------------------------- focus and notifications

void GameEngine::RegisterForNotification() {
  // Android needs a channel to exist before anything is posted to it, and LeaveApplication
  // schedules on this one.
  if (auto* n = engine::Platform().notifications)
    n->RegisterChannel(GameEngineInitialiser::AndroidNotificationChannel1, "Default Channel", 3,
                       "Generic notifications");
}

void GameEngine::LeaveApplication() {
  // Saves only from a menu, not in the middle of a level, and does so before the notification
  // checks so that turning notifications off does not prevent it.
  if (inMenu && thePDManager) thePDManager->Save();
  if (!theSettings || !theSettings->CanUseNotification() || !thePDManager) return;
  engine::Notifications* n = engine::Platform().notifications;
  if (!n) return;
  const int64_t now = TimeNowInSec();
  PDPack& pd = thePDManager->GetData();
  const int64_t d = pd.Energy.CalculateSecondsToFullRecharge();
  // A recharge 600 seconds away is scheduled for now + 600; one due in 5 seconds or less gets no
  // reminder.
  if (d > 5) {
    n->Schedule("Ula's Grove", LocalisationManager::Text("~AppEnergyRecharged"), now + d,
                GameEngineInitialiser::AndroidNotificationChannel1);
  }
  if (pd.IsMenuVisible(MenuVisibilityType::PaperAndGold) && pd.DailyReward) {
    const int64_t e = pd.DailyReward->CalculateSecondsToReward();
    if (e > 5) {
      n->Schedule("Ula's Grove", LocalisationManager::Text("~AppDRwdReady"), now + e,
                  GameEngineInitialiser::AndroidNotificationChannel1);
    }
  }
}

void GameEngine::ResumeApplication() {
  if (auto* n = engine::Platform().notifications) {
    // The player is back, so pending reminders are out of date. LeaveApplication schedules them
    // afresh, and without this they would pile up.
    n->CancelAllScheduled();
    n->CancelAllDisplayed();
  }
}

// ---------------------------------------------------------------- quality, ads, tamper, remote

void GameEngine::SetBatteryNQuality(int32_t q) {
  // Sizes come from the start-up resolution, not the last applied one, so repeated changes do not
  // shrink further. From 540 by 960, quality 0 gives 180 by 320 and quality 1 gives 270 by 480;
  // values outside 0 to 2 keep the full size and the original refresh rate.
  const ScreenMode& s = AppStartResolution;
  ScreenMode m{s.width, s.height, 60};
  switch (q) {
    case 0: m = {s.width / 3, s.height / 3, 60}; break;
    case 1: m = {s.width / 2, s.height / 2, 60}; break;
    case 2: m = {s.width, s.height, 60}; break;
    default: m = {s.width, s.height, s.refreshRate}; break;
  }
  appliedResolution = m;
  if (Bindings().setResolution) Bindings().setResolution(m.width, m.height, true, m.refreshRate);
}

void GameEngine::InitialiseAdManager() {
  if (!theSettings) return;
  const int32_t answer = theSettings->TargetAdIndex();
  if (answer < 0) return;  // the targeted-adverts question has not been answered
  // Only an answer of 1 allows targeted adverts; 0 still starts the service, but without them.
  theAds->StartSDK(answer == 1, engine::Platform().device.uniqueId);
}

std::optional<engine::Color> GameEngine::CheckAndApplyHeeecked() const {
  const bool a = theGDManager && theGDManager->heeecked;
  const bool b = thePDManager && thePDManager->hasBeenHeecked;
  if (!a && !b) return std::nullopt;
  // Both marks together give yellow, red plus green. A manager that does not exist yet counts as
  // unmarked.
  return engine::Color(a ? 1.0f : 0.0f, b ? 1.0f : 0.0f, 0.0f, 1.0f);
}

void GameEngine::HandleRemoteSettingsUpdate(bool wasUpdatedFromServer, bool settingsChanged, int /*response*/) {
  remoteSettingUpdated = wasUpdatedFromServer;
  remoteSettingChanged = settingsChanged;
  engine::RemoteSettings* remote = engine::Platform().remoteSettings;
  const std::string encoded =
      remote ? remote->GetString(RemoteSettingKeyValue::EOLRwdChances, EOLRwdChancesV) : std::string(EOLRwdChancesV);
  std::optional<std::vector<uint8_t>> payload;
  // Text that cannot be decoded leaves the earlier chances in force, though the two status flags
  // have already been updated.
  if (!GDCompressStringData::CSIABHCB64_To_CSIAB(encoded, payload) || !payload) return;
  randomChanceCSIAB = payload;
  if (theGDManager) theGDManager->GetRandomChancePack().Init(*payload);
}

std::shared_ptr<LELevelSession> GameEngine::LevelSession() {
  // Composing reads the tuning of the curve catalogue and takes the input dispatcher,
  // both of which start-up makes.
  if (!theLevelSession) {
    UG_WIRED(hasBeenInitialised, "the level session asked for before the engine started");
    theLevelSession = MakeGameLevelSession(theInput);
  }
  // The engine keeps its own reference, so later calls return the same session even when earlier
  // callers have let go of theirs.
  return theLevelSession;
}

}  // namespace ug
