// Frame cost of a busy level drawn offscreen at 540 x 960 on the software renderer:
// the largest level scene of the package (trunk, three glowing paths, sixteen spots)
// with 40 creatures marching, 15 towers and 30 bullets with trails in flight.
// Each frame updates the world, draws it and waits for the GPU to finish.
// The game is booted headless over its build's package (bench/support/HeadlessGame.h)
// and opens the level scene as it opens a level; the runner is off, so only the view
// moves. Run with SDL_VIDEODRIVER=offscreen (UG_PACKAGE_DIR picks another package).
// Prints milliseconds per frame; never fails on time. The figures swing with the load
// of the machine (the rasteriser's threads share its cores): repeat with
// --benchmark_repetitions=5 and read the median.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/HeadlessGame.h"
#include "engine/core/Log.h"
#include "engine/render/GlesRenderDevice.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameEngine.h"
#include "game/core/LELevelArt.h"
#include "game/core/LELevelScene.h"
#include "game/level/LELevelSession.h"
#include "game/level/LEManager.h"
#include "tests/game/level/render/BusyLevel.h"

namespace {

constexpr int W = 540, H = 960;
constexpr const char* Scene = "Level06";

// UG_PACKAGE_DIR in the environment, else the package of this build.
std::filesystem::path PackageDir() {
  if (const char* env = std::getenv("UG_PACKAGE_DIR")) return env;
  return UG_PACKAGE_DIR;
}

void BM_BusyLevelFrame(benchmark::State& state) {
  auto surface = engine::OffscreenSurface::Create(W, H);
  if (!surface) {
    state.SkipWithError("no GL ES context (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  auto device = std::make_unique<engine::GlesRenderDevice>();
  engine::RenderDevice::SetCurrent(device.get());
  {
    // The game booted headless over the package, the level scene opened as the game
    // opens it (its session, host and input), drawn by the device above.
    engine::SetLogConsoleLevel(engine::LogLevel::Warning);  // the boot's progress lines
    bench::HeadlessGame game("render-level", PackageDir());
    std::string error;
    if (!game.Start(&error)) {
      state.SkipWithError(("cannot start the game: " + error).c_str());
      engine::RenderDevice::SetCurrent(nullptr);
      return;
    }
    if (!ug::LELevelArt::UsePackageArt()) {
      state.SkipWithError("no art in the package (set UG_PACKAGE_DIR)");
      engine::RenderDevice::SetCurrent(nullptr);
      return;
    }
    ug::GameEngine* ge = ug::GameEngine::Instance();
    const std::shared_ptr<ug::LELevelSession> levels = ge->LevelSession();
    ug::LELevelScene::RegisterLevelScenes(game.world, *ge->Data(), levels);
    ug::LEManager* runner = nullptr;
    if (game.world.LoadScene(Scene)) {
      game.world.EndFrame();
      runner = levels->RunnerInPlay();
    }
    if (!runner || !runner->LevelData()) {
      state.SkipWithError("the package has no level scene Level06");
      ug::LELevelArt::Stop();
      engine::RenderDevice::SetCurrent(nullptr);
      return;
    }
    runner->SetEnabled(false);  // the view is measured, not the script
    // Through the fixed camera that frames the whole trunk (the busiest view).
    for (engine::SceneCamera* c : engine::SceneCamera::AllEnabled())
      if (c->gameObject().name() != "LevelViewCamera") c->SetEnabled(false);
    ugtest::BusyLevel::Counts counts;
    if (state.range(0) == 0) counts = {0, 0, 0};
    ugtest::BusyLevel busy(*runner->LevelData(), counts);
    engine::World& world = game.world;
    auto frame = [&] {
      world.clock().BeginFrame(1.0 / 60.0);
      world.RunStarts();
      world.RunUpdate();
      busy.Step(1.0f / 60.0f);
      world.RunLateUpdate();
      device->ResetStats();
      engine::RenderPipeline::Render(*device, W, H,
                                     [](engine::RenderDevice& d) { engine::UISystem::Draw(d); });
      glFinish();
    };
    for (int i = 0; i < 30; ++i) frame();  // trails filled, meshes uploaded
    if (const char* shot = state.range(0) == 1 ? std::getenv("UG_BENCH_SHOT") : nullptr) {
      std::vector<uint8_t> rgba;
      if (device->ReadPixels(W, H, rgba)) engine::ScreenCapture::WritePng(shot, W, H, rgba);
    }
    for (auto _ : state) frame();
    state.counters["creatures"] = busy.creatures();
    state.counters["towers"] = busy.towers();
    state.counters["bullets"] = busy.bullets();
    state.counters["draws"] = device->stats().drawCalls;
    state.counters["triangles"] = device->stats().triangles;
    ug::LELevelArt::Stop();
  }
  engine::RenderDevice::SetCurrent(nullptr);
}
// range(0): 1 = busy level; 0 = the level scene alone.
BENCHMARK(BM_BusyLevelFrame)->ArgName("busy")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
