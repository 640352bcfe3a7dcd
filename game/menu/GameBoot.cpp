#include "game/menu/GameBoot.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/WallClock.h"
#include "game/core/GameEngine.h"
#include "game/menu/MenuScenes.h"
#include "game/services/AdManager.h"
#include "game/services/GameEngineAnalytic.h"

namespace ug {

DesktopPlatform::DesktopPlatform(const BootOptions& options) {
  if (!options.dataDir.empty()) engine::SetDataFolder(options.dataDir);
  if (!options.packageDir.empty()) engine::SetPackageFolder(options.packageDir);
  const auto data = engine::DataFolder();
  engine::CreateFolder(data);
  remote_ = std::make_unique<engine::LocalRemoteSettings>(data);
  notifications_ = std::make_unique<engine::DesktopNotifications>(data, !options.headless);
  // Headless runs watch their simulated videos at once. UG_AD_VIDEO=none makes no video
  // available, =fail makes every video fail to show; UG_AD_SECONDS sets a video's length.
  engine::LocalAdOptions ad;
  ad.videoSeconds = options.headless ? 0.0f : 5.0f;
  if (const char* video = std::getenv("UG_AD_VIDEO")) {
    const std::string v = video;
    ad.videoReady = v != "none";
    ad.failOnShow = v == "fail";
  }
  if (const char* seconds = std::getenv("UG_AD_SECONDS")) {
    ad.videoSeconds = std::max(0.0f, std::strtof(seconds, nullptr));
  }
  ads_ = std::make_unique<engine::LocalAdService>(ad);
  analytics_ = std::make_unique<engine::JsonlAnalytics>(data / "analytics.jsonl");
  engine::PlatformServices& p = engine::Platform();
  p.remoteSettings = remote_.get();
  p.notifications = notifications_.get();
  p.ads = ads_.get();
  p.analytics = analytics_.get();
  // Players see the build version (release number and commit).
  p.device = engine::QueryDeviceInfo(data, engine::AppBuildVersion(), "Ula's Grove");
  // Physics and audio: a real device in a window, the null backend headless.
  physics_ = std::make_unique<engine::PhysicsWorld>();
  physics_->MakeCurrent();
  audio_ = std::make_unique<engine::AudioEngine>(options.headless ? nullptr : engine::AudioEngine::CreateDeviceBackend());
  audio_->MakeCurrent();
  const auto mixerFile = engine::PackageFolder() / "assets" / "Audio" / "MasterMixer.json";
  const auto mixerText = engine::ReadTextFile(mixerFile);
  if (mixerText) mixer_ = engine::AudioMixer::FromJson(*mixerText, "MasterMixer");
  if (!mixer_) {
    engine::LogWarning("Audio: master mixer " + mixerFile.string() + (mixerText ? " is unusable" : " cannot be read") +
                       "; playing without mix states");
    mixer_ = std::make_unique<engine::AudioMixer>("MasterMixer");
  }
  audio_->SetMixer(mixer_.get());
  // Effects that name no group of their own play under the effects volume.
  audio_->SetDefaultGroup(mixer_->FindGroup("SFXMix"));
  GameEngineBindings bindings = GameEngine::Bindings();
  bindings.appVersion = options.appVersion;
  // Headless nothing is heard: clips are read for their lengths only.
  bindings.decodeSamples = !options.headless;
  bindings.blendMixState = [m = mixer_.get()](const std::string& state, float seconds) {
    if (const engine::AudioMixerSnapshot* s = m->FindSnapshot(state)) m->TransitionToSnapshot(*s, seconds);
  };
  bindings.setMixerParameter = [m = mixer_.get()](const std::string& parameter, float db) { m->SetFloat(parameter, db); };
  GameEngine::SetBindings(bindings);

  // The ad network key is a deployment setting; the local service accepts any.
  if (const char* key = std::getenv("UG_AD_APP_KEY")) AdManager::appKey = key;
}

DesktopPlatform::~DesktopPlatform() {
  GameEngineBindings bindings = GameEngine::Bindings();
  bindings.blendMixState = nullptr;
  bindings.setMixerParameter = nullptr;
  GameEngine::SetBindings(bindings);
  engine::PlatformServices& p = engine::Platform();
  p.remoteSettings = nullptr;
  p.notifications = nullptr;
  p.ads = nullptr;
  p.analytics = nullptr;
}

void GameBoot::Prepare(engine::World& world, const BootOptions& options, GameEngineOwner& owner) {
  (void)options;
  world.RegisterScene(
      SplashScene,
      [&owner](engine::Scene& scene) {
        engine::World& w = *engine::World::Current();
        engine::GameObject* root = w.CreateGameObject("GameEngine");
        root->AddComponent<GameEngineInitialiser>(&owner);
        root->AddComponent<GameEngineEffects>();
        MenuScenes::DressSplash(scene);
      },
      0);
  MenuScenes::Register(world);
  // The separate level-select scene of older builds: the main menu holds the level lists.
  if (!world.IsRegistered("02LevelSelect")) world.RegisterScene("02LevelSelect", [](engine::Scene&) {}, 2);
}

void GameBoot::AttachToLoop(engine::FrameLoop& loop, DesktopPlatform& platform) {
  platform.Physics().AttachTo(loop);
  platform.Audio().AttachTo(loop);
  loop.AddAudioHook([&platform](float unscaled) {
    platform.Mixer().Update(unscaled);
    platform.RemoteSettings().Update();
    platform.Ads().Update(unscaled);
    platform.Notifications().Poll(engine::WallClock::EngineSecondsNow());
  });
}

bool GameBoot::Start(engine::FrameLoop& loop, std::string* error) {
  engine::World& world = loop.world();
  if (!world.LoadScene(SplashScene)) {
    if (error) *error = "no start-up scene";
    return false;
  }
  world.EndFrame();
  GameEngineAnalytic::Start();
  // The engine object is created when the root wakes and starts up before its first frame.
  for (int i = 0; i < 3; ++i) {
    GameEngine* ge = GameEngine::Instance();
    if (ge && ge->IsInitialised()) {
      // The rewarded videos, once the player has answered the targeted-adverts question.
      ge->InitialiseAdManager();
      return true;
    }
    if (ge && !ge->StartupError().empty()) break;
    loop.RunFrame(engine::FrameLoop::DefaultHeadlessFrameSeconds);
  }
  GameEngine* ge = GameEngine::Instance();
  if (ge && ge->IsInitialised()) {
    ge->InitialiseAdManager();
    return true;
  }
  if (error) *error = ge ? ge->StartupError() : "the engine object was not created";
  return false;
}

}  // namespace ug
