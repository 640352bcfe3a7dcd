// Frame cost of the software renderer offscreen at 540 x 960: a busy grove
// (40 creatures, 15 towers, 30 bullets with trails) and a text-heavy UI panel.
// Run with SDL_VIDEODRIVER=offscreen. Prints milliseconds per frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/render/GlesRenderDevice.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UISystem.h"
#include "game/fx/GroveShowcase.h"

namespace {

// Times complete frames drawn into an offscreen surface, with one GL context and device shared by
// both benchmarks. The grove benchmark advances a world and renders it through the pipeline, while
// the text benchmark redraws an unchanging canvas in a pass it opens itself. Each iteration ends
// in glFinish, so the time includes the drawing and not just the issuing of commands. Without a
// device, both report an error and skip.
constexpr int W = 540, H = 960;

// A null device means that no surface could be made. The device is declared after the surface so
// that it is destroyed first, while the surface still exists.
struct Gl {
  std::unique_ptr<engine::OffscreenSurface> surface = engine::OffscreenSurface::Create(W, H);
  std::unique_ptr<engine::GlesRenderDevice> device;
  Gl() {
    if (surface) {
      device = std::make_unique<engine::GlesRenderDevice>();
      engine::RenderDevice::SetCurrent(device.get());
    }
  }
};

// Built on the first call and kept until the program exits, so repeated benchmark calls reuse the
// context.
Gl& Context() {
  static Gl gl;
  return gl;
}

// range(0): 1 = busy level (40 creatures, 15 towers, 30 bullets); 0 = trunk and paths only.
void BM_BusyGroveFrame(benchmark::State& state) {
  Gl& gl = Context();
  if (!gl.device) {
    state.SkipWithError("no GL ES context (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  auto art = ug::GroveArt::Load(std::filesystem::path(UG_SOURCE_DIR) / "content/art/models.json");
  if (!art) {
    state.SkipWithError("art definitions missing");
    return;
  }
  engine::World world;
  world.MakeCurrent();
  ug::GroveShowcase::Options options;
  if (state.range(0) == 0) options.creatures = options.towers = options.bullets = 0;
  ug::GroveShowcase grove(*art, options);
  for (auto _ : state) {
    // The clock gets a constant 1/60 s, so the simulated motion does not depend on how long a
    // frame really takes.
    world.clock().BeginFrame(1.0 / 60.0);
    world.RunStarts();
    world.RunUpdate();
    grove.Step(1.0f / 60.0f);
    world.RunLateUpdate();
    // Reset every frame, so the counters read after the loop describe the last frame and not a sum
    // over all iterations.
    gl.device->ResetStats();
    engine::RenderPipeline::Render(*gl.device, W, H, [](engine::RenderDevice& d) { engine::UISystem::Draw(d); });
    glFinish();
  }
  state.counters["draws"] = gl.device->stats().drawCalls;
  state.counters["triangles"] = gl.device->stats().triangles;
}
BENCHMARK(BM_BusyGroveFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TextPanelFrame(benchmark::State& state) {
  Gl& gl = Context();
  if (!gl.device) {
    state.SkipWithError("no GL ES context (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  engine::World world;
  world.MakeCurrent();
  engine::UISystem::SetScreenSize(W, H);
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<engine::Canvas>();
  for (int i = 0; i < 24; ++i) {
    engine::GameObject* row = engine::GameObject::Create("Row", &root->transform());
    // Rows are 36 high and 38 apart, which leaves a gap of 2; the offsets run from -20 down to -20
    // - 38 * 23 = -894.
    row->AddComponent<engine::RectTransform>()->Place({0.5f, 1}, {500, 36}, {0, -20.0f - 38.0f * i}, {0.5f, 1});
    row->AddComponent<engine::Image>()->color = {0.1f, 0.2f, 0.15f, 0.8f};
    engine::GameObject* text = engine::GameObject::Create("Text", &row->transform());
    text->AddComponent<engine::RectTransform>()->Stretch(8, 0, 8, 0);
    auto* l = text->AddComponent<engine::Label>();
    // Mixes colour and sprite tags with Latin, Chinese and Korean text, and the number makes each
    // row's string different.
    l->text = "Level " + std::to_string(i + 1) + " <color=yellow>1,250</color> <sprite=2> 等级 레벨";
    l->fontSize = 26;
  }
  for (auto _ : state) {
    gl.device->BeginPass(W, H, nullptr);
    gl.device->Clear(true, true, {0.2f, 0.3f, 0.4f, 1});
    engine::UISystem::Draw(*gl.device);
    gl.device->EndPass();
    glFinish();
  }
}
BENCHMARK(BM_TextPanelFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
