#pragma once
// Brings the game up inside a world: folders, platform backends, the scenes the game
// opens, and the start-up root that creates the engine object.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AppVersion.h"
#include "engine/platform/Platform.h"

namespace engine {
class World;
class FrameLoop;
}

namespace ug {

class GameEngineOwner;

struct BootOptions {
  std::filesystem::path dataDir;     // empty: the default writable folder
  std::filesystem::path packageDir;  // empty: the default package folder
  bool headless = true;
  // The release number published versions are compared with (the update prompt).
  std::string appVersion = engine::AppVersion();
};

// The local platform backends of a desktop run, installed into engine::Platform().
class DesktopPlatform {
 public:
  explicit DesktopPlatform(const BootOptions& options);
  ~DesktopPlatform();
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  engine::LocalRemoteSettings& RemoteSettings() { return *remote_; }
  engine::LocalAdService& Ads() { return *ads_; }
  engine::DesktopNotifications& Notifications() { return *notifications_; }
  engine::PhysicsWorld& Physics() { return *physics_; }
  engine::AudioEngine& Audio() { return *audio_; }
  // The master mixer of the package (an empty one when the package has none).
  engine::AudioMixer& Mixer() { return *mixer_; }

 private:
  std::unique_ptr<engine::PhysicsWorld> physics_;
  std::unique_ptr<engine::AudioEngine> audio_;
  std::unique_ptr<engine::AudioMixer> mixer_;
  std::unique_ptr<engine::LocalRemoteSettings> remote_;
  std::unique_ptr<engine::DesktopNotifications> notifications_;
  std::unique_ptr<engine::LocalAdService> ads_;
  std::unique_ptr<engine::JsonlAnalytics> analytics_;
};

class GameBoot {
 public:
  static constexpr const char* SplashScene = "00Splash";

  // Sets the folders and registers the game's scenes with the world; the start-up scene's
  // root has `owner` make the engine object (the owner must outlive the world).
  static void Prepare(engine::World& world, const BootOptions& options, GameEngineOwner& owner);
  // Hooks the platform services into the frame loop (remote settings, video, notifications).
  static void AttachToLoop(engine::FrameLoop& loop, DesktopPlatform& platform);
  // Loads the splash scene and runs frames until the engine has started (or failed).
  // Returns false with `error` set when static game data could not be read.
  static bool Start(engine::FrameLoop& loop, std::string* error);
};

}  // namespace ug
