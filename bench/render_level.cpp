// Frame cost of a busy level drawn offscreen at 540 x 960 on the software renderer:
// the largest level scene of the package (trunk, three glowing paths, sixteen spots)
// with 40 creatures marching, 15 towers and 30 bullets with trails in flight.
// Each frame updates the world, draws it and waits for the GPU to finish.
// Run with SDL_VIDEODRIVER=offscreen (it reads its build's package).
// Prints milliseconds per frame; never fails on time. The figures swing with the load
// of the machine (the rasteriser's threads share its cores): repeat with
// --benchmark_repetitions=5 and read the median.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/io/Paths.h"
#include "engine/render/GlesRenderDevice.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"
#include "game/core/LevelComposition.h"
#include "game/level/LEEngineHost.h"
#include "game/core/LELevelArt.h"
#include "game/core/LELevelScene.h"
#include "game/level/LELevelSession.h"
#include "game/level/LEManager.h"
#include "tests/game/level/render/BusyLevel.h"

namespace {

constexpr int W = 540, H = 960;

// UG_PACKAGE_DIR, else ./package, else the package of the build this program is in.
std::filesystem::path PackageDir() {
  if (const char* env = std::getenv("UG_PACKAGE_DIR")) return env;
  if (std::filesystem::exists("package/assets")) return std::filesystem::current_path() / "package";
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path("package") : exe.parent_path().parent_path() / "package";
}

void BM_BusyLevelFrame(benchmark::State& state) {
  auto surface = engine::OffscreenSurface::Create(W, H);
  if (!surface) {
    state.SkipWithError("no GL ES context (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  auto device = std::make_unique<engine::GlesRenderDevice>();
  engine::RenderDevice::SetCurrent(device.get());
  engine::SetPackageFolder(PackageDir());
  if (!ug::LELevelArt::UsePackageArt()) {
    state.SkipWithError("no package found (set UG_PACKAGE_DIR)");
    return;
  }
  {
    engine::World world;
    world.MakeCurrent();
    ug::LELocalHost host;
    std::shared_ptr<ug::LELevelSession> session = ug::MakeLevelSession(host);
    ug::LELevelSceneParts parts = ug::LELevelScene::Build(*session, "Level06");
    parts.runner->SetEnabled(false);  // the view is measured, not the script
    // Through the fixed camera that frames the whole trunk (the busiest view).
    for (engine::SceneCamera* c : engine::SceneCamera::AllEnabled())
      if (c->gameObject().name() != "LevelViewCamera") c->SetEnabled(false);
    ugtest::BusyLevel::Counts counts;
    if (state.range(0) == 0) counts = {0, 0, 0};
    ugtest::BusyLevel busy(parts, counts);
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
  }
  ug::LELevelArt::Stop();
  engine::SetPackageFolder({});
  engine::RenderDevice::SetCurrent(nullptr);
}
// range(0): 1 = busy level; 0 = the level scene alone.
BENCHMARK(BM_BusyLevelFrame)->ArgName("busy")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
