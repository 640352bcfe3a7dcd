#pragma once
// What a program hooks into its frame loop to see the game: the GLES device (on
// the window's current context) or the null device, the UI's touch routing, and
// one call that draws every camera and then the UI.
//
//   window.AddEventListener([&](const SDL_Event& e) { input.HandleEvent(e); });
//   loop.AddInputHook([&] { screen.ProcessInput(input); });   // after the frame's events
//   loop.AddRenderHook([&] { screen.Render(w, h); });          // before Present
// Input::BeginFrame must run before the frame's events are polled.
#include <filesystem>
#include <memory>

#include "engine/render/RenderDevice.h"

namespace engine {

class Input;

class ScreenRenderer {
 public:
  // With `useGl`, a GLES device on the current context (falls back to the null device,
  // logged, when the shaders cannot be built); otherwise the null device.
  explicit ScreenRenderer(bool useGl);
  ~ScreenRenderer();
  ScreenRenderer(const ScreenRenderer&) = delete;
  ScreenRenderer& operator=(const ScreenRenderer&) = delete;

  RenderDevice& device() { return *device_; }
  bool isNull() const { return device_->IsNull(); }

  void ProcessInput(const Input& input);
  void Render(int width, int height);
  // The frame just rendered as a PNG (call before presenting it).
  bool SaveScreenshot(const std::filesystem::path& file);

 private:
  std::unique_ptr<RenderDevice> device_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
