// Ula's Grove: runs the frame loop over a scene, in a window or headless.
#include <cstdio>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/core/GameBoot.h"
#include "game/core/GameEngine.h"
#include "game/data/GDManager.h"
#include "game/level/LELevelResult.h"
#include "game/level/LELevelScene.h"
#include "game/level/LEManager.h"
#include "game/player/PDManager.h"

namespace {

constexpr int64_t DefaultHeadlessFrames = 600;
// A headless level run stops after this many frames (20 minutes of play at 60 fps)
// unless --frames says otherwise.
constexpr int64_t DefaultLevelFrameCap = 20 * 60 * 60;

// Scenes the game can open so far.
void RegisterScenes(engine::World& world) {
  world.RegisterScene("Empty", [](engine::Scene&) {});
}

// Options parsed but served by parts of the game that are not in yet.
void ReportUnservedOptions(const engine::LaunchOptions& o) {
  for (const char* flag : {"--bot", "--record", "--replay", "--screenshot"}) {
    if (o.Has(flag)) std::fprintf(stderr, "ulasgrove: %s is not available yet; ignored\n", flag);
  }
}

void PrintSummary(const char* mode, const std::string& scene, const engine::FrameLoop& loop,
                  const engine::World& world) {
  std::printf("ulasgrove: %s run of scene %s: %lld frames, %.2f s simulated, %lld fixed steps\n", mode, scene.c_str(),
              static_cast<long long>(loop.framesRun()), world.clock().time(),
              static_cast<long long>(loop.fixedStepsRun()));
}

// "PACK:LEVEL" -> the level's catalogue entry, or null (with a message).
const ug::GDLevelItem* FindLevel(const std::string& text, const ug::GDManager& gd) {
  const size_t colon = text.find(':');
  int pack = 0, level = 0;
  if (colon == std::string::npos || std::sscanf(text.c_str(), "%d:%d", &pack, &level) != 2) {
    std::fprintf(stderr, "ulasgrove: --level wants PACK:LEVEL, for example 1000:1\n");
    return nullptr;
  }
  const ug::GDLevelItem* item = gd.GetLevelById(pack, level);
  if (!item) std::fprintf(stderr, "ulasgrove: no level %s in the catalogue\n", text.c_str());
  return item;
}

// Makes the level the one being played and loads its scene through the engine.
bool OpenLevel(engine::World& world, const engine::LaunchOptions& options) {
  ug::GameEngine* ge = ug::GameEngine::Instance();
  ug::GDManager* gd = ge ? ge->Data() : nullptr;
  ug::PDManager* pd = ge ? ge->Player() : nullptr;
  if (!gd || !pd) return false;
  ug::LELevelScene::RegisterLevelScenes(world, *gd);
  const ug::GDLevelItem* item = FindLevel(options.level, *gd);
  const ug::GDLevelPack* pack = item ? gd->GetLevelPack(item->ParentId) : nullptr;
  if (!pack) return false;
  // A level run may open any level; one the save has not reached yet is unlocked first.
  if (!pd->GetData().GetLevelItem(item->ParentId, item->Id)) {
    std::fprintf(stderr, "ulasgrove: level %s was not unlocked in this save; unlocking it\n", options.level.c_str());
    pd->GetData().UnlockLevelItem(*item);
  }
  pd->GetData().SetActiveLevel(*pack, *item);
  ge->MenuStack().SetCurrentLevel(item);
  ge->LoadLevel(*item);
  world.EndFrame();
  ug::LEManager* runner = ug::LEManager::Instance();
  if (!runner) {
    std::fprintf(stderr, "ulasgrove: level scene %s has no level runner\n", item->SceneName.c_str());
    return false;
  }
  runner->seedOverride = options.seed;
  return true;
}

// Runs the level until it ends or the frame cap; prints its outcome as the last line.
void RunLevelHeadless(engine::FrameLoop& loop, const engine::LaunchOptions& options) {
  const int64_t cap = options.frames >= 0 ? options.frames : DefaultLevelFrameCap;
  while (loop.framesRun() < cap) {
    const ug::LEManager* runner = ug::LEManager::Instance();
    if (!runner || runner->levelCompleted) break;
    loop.RunFrame(engine::FrameLoop::DefaultHeadlessFrameSeconds);
  }
  if (const ug::LEManager* runner = ug::LEManager::Instance())
    std::printf("%s\n", ug::LevelResultJson(*runner, options.level, loop.framesRun()).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const engine::LaunchParse parsed = engine::ParseLaunchOptions(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "ulasgrove: %s\n%s", parsed.error.c_str(), engine::LaunchUsage());
    return 2;
  }
  const engine::LaunchOptions& options = *parsed.options;
  if (options.help) {
    std::printf("%s", engine::LaunchUsage());
    return 0;
  }
  ReportUnservedOptions(options);

  ug::BootOptions boot;
  boot.dataDir = options.dataDir;
  boot.packageDir = options.package;
#ifdef UG_DEFAULT_PACKAGE_DIR
  if (boot.packageDir.empty()) boot.packageDir = UG_DEFAULT_PACKAGE_DIR;
#endif
  boot.headless = options.headless;
  ug::DesktopPlatform platform(boot);

  engine::World world;
  world.MakeCurrent();
  ug::GameBoot::Prepare(world, boot);
  RegisterScenes(world);
  const std::string scene = options.scene.empty() ? "01MainMenu" : options.scene;
  if (!world.IsRegistered(scene)) {
    std::fprintf(stderr, "ulasgrove: unknown scene '%s'\n", scene.c_str());
    return 2;
  }

  engine::FrameLoop loop(world);
  engine::FrameLoop::SetCurrent(&loop);
  ug::GameBoot::AttachToLoop(loop, platform);
  std::string startupError;
  if (!ug::GameBoot::Start(loop, &startupError)) {
    std::fprintf(stderr, "ulasgrove: cannot start: %s\n", startupError.c_str());
    engine::FrameLoop::SetCurrent(nullptr);
    return 3;
  }
  const bool levelRun = !options.level.empty();
  if (levelRun) {
    if (!OpenLevel(world, options)) {
      engine::FrameLoop::SetCurrent(nullptr);
      return 2;
    }
  } else {
    ug::GameEngine::Instance()->LoadScene(scene);
    world.EndFrame();
  }

  bool headless = options.headless;
  engine::SdlWindow window;
  if (!headless) {
    std::string why;
    if (!window.Open("Ula's Grove", options.windowWidth, options.windowHeight, &why)) {
      std::fprintf(stderr, "ulasgrove: %s; running headless instead\n", why.c_str());
      headless = true;
    }
  }

  if (headless && levelRun) {
    RunLevelHeadless(loop, options);
    engine::FrameLoop::SetCurrent(nullptr);
    return 0;
  }
  if (headless) {
    loop.RunFrames(options.frames >= 0 ? options.frames : DefaultHeadlessFrames);
    PrintSummary("headless", scene, loop, world);
    engine::FrameLoop::SetCurrent(nullptr);
    return 0;
  }

  window.onFocusChanged = [&](bool focus) { world.SendApplicationFocus(focus); };
  window.onPauseChanged = [&](bool paused) { world.SendApplicationPause(paused); };
  loop.AddRenderHook([&] { window.Clear(); });
  window.MeasureFrameSeconds();
  while (window.PollEvents()) {
    if (options.frames >= 0 && loop.framesRun() >= options.frames) break;
    loop.RunFrame(window.MeasureFrameSeconds());
    window.Present();
  }
  // Closing the window is leaving the application: components get to save.
  world.SendApplicationFocus(false);
  PrintSummary("window", scene, loop, world);
  engine::FrameLoop::SetCurrent(nullptr);
  window.Close();
  return 0;
}
