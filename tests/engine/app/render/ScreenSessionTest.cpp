// A run on screen with SDL_VIDEODRIVER=offscreen: --window, --frames and --screenshot
// give a PNG of the frame asked for, with the cameras and the UI drawn in it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/ScreenSession.h"
#include "engine/app/SdlWindow.h"
#include "engine/app/WindowPlacement.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Counts frames so the test can see which frame the picture shows.
class FrameColour : public Component {
 public:
  SceneCamera* camera = nullptr;
  int frames = 0;
  void Update() override {
    ++frames;
    // Frame 3 is the green one: a picture of any other frame is the wrong one.
    camera->camera.backgroundColor = frames == 3 ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1);
  }
};

// Keeps each frame's game-time step.
class FrameSteps : public Component {
 public:
  std::vector<float> steps;
  void Update() override { steps.push_back(Time::deltaTime()); }
};

LaunchOptions Parse(std::initializer_list<const char*> args) {
  std::vector<const char*> argv{"ulasgrove"};
  argv.insert(argv.end(), args);
  LaunchParse p = ParseLaunchOptions(static_cast<int>(argv.size()), argv.data());
  EXPECT_TRUE(p.options) << p.error;
  return p.options ? *p.options : LaunchOptions{};
}

class ScreenSessionRun : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    world.MakeCurrent();
  }
  ugtest::TempDir dir;
  World world;
  FrameLoop loop{world};
};

TEST_F(ScreenSessionRun, ScreenshotIsTheAskedFrameAtTheWindowSizeWithTheUIOnTop) {
  GameObject* camObject = GameObject::Create("Camera");
  auto* camera = camObject->AddComponent<SceneCamera>();
  camObject->AddComponent<FrameColour>()->camera = camera;
  // A white bar over the bottom quarter of the screen.
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  GameObject* bar = GameObject::Create("Bar", &canvas->transform());
  auto* rect = bar->AddComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 0.25f};
  rect->offsetMin = rect->offsetMax = {0, 0};
  bar->AddComponent<Image>()->color = Color(1, 1, 1, 1);

  const std::string file = (dir.Path() / "shot.png").string();
  ScreenSession screen;
  std::string why;
  if (!screen.Open(loop, Parse({"--window", "64x96", "--frames", "3", "--screenshot", file.c_str()}), &why))
    GTEST_SKIP() << "no offscreen window: " << why;
  EXPECT_EQ(screen.Run(), ScreenSession::ExitOk);
  EXPECT_EQ(loop.framesRun(), 3);
  ASSERT_TRUE(screen.screenshotSaved());
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(ScreenCapture::ReadPng(file, w, h, rgba));
  ASSERT_EQ(w, 64);
  ASSERT_EQ(h, 96);
  auto px = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; };  // rows bottom to top
  EXPECT_EQ(px(32, 80)[0], 0);
  EXPECT_EQ(px(32, 80)[1], 255) << "not the third frame";
  EXPECT_EQ(px(32, 8)[0], 255) << "UI bar missing from the bottom";
  EXPECT_EQ(px(32, 8)[2], 255);
}

TEST_F(ScreenSessionRun, RunEndingBeforeTheScreenshotFrameFails) {
  const std::string file = (dir.Path() / "never.png").string();
  ScreenSession screen;
  std::string why;
  if (!screen.Open(loop, Parse({"--window", "32x32", "--screenshot", file.c_str()}), &why))
    GTEST_SKIP() << "no offscreen window: " << why;
  EXPECT_EQ(screen.screenshotFrame(), ScreenSession::DefaultScreenshotFrames);
  EXPECT_EQ(screen.frameLimit(), ScreenSession::DefaultScreenshotFrames);
  int calls = 0;
  EXPECT_EQ(screen.Run([&] { return ++calls <= 2; }), ScreenSession::ExitScreenshotFailed);
  EXPECT_EQ(loop.framesRun(), 2);
  EXPECT_FALSE(std::filesystem::exists(file));
}

// On the wall clock the first frame has no frame before it to measure; it counts as
// one nominal frame, not the few microseconds since the clock started, since a fade
// that takes its per-frame step from it would otherwise run for hours.
TEST_F(ScreenSessionRun, FirstWallClockFrameIsANominalFrame) {
  auto* steps = GameObject::Create("Steps")->AddComponent<FrameSteps>();
  ScreenSession screen;
  std::string why;
  if (!screen.Open(loop, Parse({"--window", "32x32", "--frames", "3"}), &why))
    GTEST_SKIP() << "no offscreen window: " << why;
  EXPECT_EQ(screen.Run(), ScreenSession::ExitOk);
  ASSERT_EQ(steps->steps.size(), 3u);
  EXPECT_FLOAT_EQ(steps->steps[0], static_cast<float>(FrameLoop::DefaultHeadlessFrameSeconds));
  // Later frames are measured: held to the target rate, so well above a microsecond.
  EXPECT_GT(steps->steps[2], 0.001f);
}

// Presses and releases a key as the player would.
void PressKey(SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
}

TEST_F(ScreenSessionRun, TheWindowOpensAsItWasLeftAndF11SwitchesFullScreen) {
  ugtest::WriteText(dir / "window.json", R"({"Width": 200, "Height": 120, "Fullscreen": false})");
  {
    ScreenSession screen;
    screen.RememberPlacementIn(dir.Path());
    std::string why;
    if (!screen.Open(loop, Parse({"--frames", "3"}), &why)) GTEST_SKIP() << "no offscreen window: " << why;
    ASSERT_NE(SdlWindow::Current(), nullptr);
    EXPECT_FALSE(SdlWindow::Current()->isFullscreen());
    EXPECT_EQ(SdlWindow::Current()->Placement().width, 200);
    PressKey(SDLK_F11);
    EXPECT_EQ(screen.Run(), ScreenSession::ExitOk);
  }
  std::optional<WindowPlacement> kept = WindowPlacement::Load(dir.Path());
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->fullscreen);
  // The windowed size is what leaving full screen goes back to.
  EXPECT_EQ(kept->width, 200);
  EXPECT_EQ(kept->height, 120);

  // A size asked on the command line wins, and is what is kept next.
  World other;
  other.MakeCurrent();
  FrameLoop otherLoop{other};
  {
    ScreenSession screen;
    screen.RememberPlacementIn(dir.Path());
    std::string why;
    ASSERT_TRUE(screen.Open(otherLoop, Parse({"--window", "64x48", "--frames", "1"}), &why)) << why;
    EXPECT_TRUE(SdlWindow::Current()->isFullscreen());
    SdlWindow::Current()->SetFullscreen(false);
    EXPECT_EQ(screen.Run(), ScreenSession::ExitOk);
  }
  kept = WindowPlacement::Load(dir.Path());
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->fullscreen);
  EXPECT_EQ(kept->width, 64);
  EXPECT_EQ(kept->height, 48);
  world.MakeCurrent();
}

TEST_F(ScreenSessionRun, AScreenshotRunNeitherReadsNorKeepsThePlacement) {
  ugtest::WriteText(dir / "window.json", R"({"Width": 200, "Height": 120, "Fullscreen": true})");
  const std::string file = (dir / "shot.png").string();
  ScreenSession screen;
  screen.RememberPlacementIn(dir.Path());
  std::string why;
  if (!screen.Open(loop, Parse({"--window", "32x40", "--frames", "1", "--screenshot", file.c_str()}), &why))
    GTEST_SKIP() << "no offscreen window: " << why;
  EXPECT_FALSE(SdlWindow::Current()->isFullscreen());
  EXPECT_EQ(screen.Run(), ScreenSession::ExitOk);
  EXPECT_EQ(ugtest::ReadText(dir / "window.json"), R"({"Width": 200, "Height": 120, "Fullscreen": true})");
}

}  // namespace
