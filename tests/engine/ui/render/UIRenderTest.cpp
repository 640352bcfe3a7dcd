// Offscreen frames of the UI: a panel with a button and labels in Latin and CJK
// text over a 3D trunk, compared with a committed reference picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/GlesRenderDevice.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScreenRenderer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

// Half the canvas reference of 540 x 960 in both directions, so one canvas unit covers half a
// pixel.
constexpr int W = 270, H = 480;

// Pictures from a run go into the build folder, while the references are read from the source
// tree.
std::filesystem::path Shots() { return std::filesystem::path(UG_BINARY_DIR) / "shots"; }
std::filesystem::path Reference(const char* name) {
  return std::filesystem::path(UG_SOURCE_DIR) / "tests/engine/ui/render/reference" / name;
}

// Mean absolute channel difference, and the share of pixels off by more than 48 in any channel.
void Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, double& mean, double& share) {
  // On a size mismatch this returns from the helper only, so the caller's mean and share keep the
  // values they had.
  ASSERT_EQ(a.size(), b.size());
  double sum = 0;
  size_t off = 0;
  // Four bytes make a pixel. The inner loop reads the first three, so alpha does not count, and a
  // pixel is judged once by its worst channel.
  for (size_t i = 0; i < a.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      int d = std::abs(int(a[i + c]) - int(b[i + c]));
      sum += d;
      worst = std::max(worst, d);
    }
    if (worst > 48) ++off;
  }
  // The divisor is the number of colour channels compared: 270 x 480 gives 129600 pixels and
  // 388800 channels.
  mean = sum / (a.size() / 4 * 3);
  share = double(off) / double(a.size() / 4);
}

// Owns the offscreen context, the device drawing into it and the world. The surface comes first
// and goes last, because the device needs its GL context for its whole life.
class UIRender : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = OffscreenSurface::Create(W, H);
    // A machine without a GL context or fonts skips the test, whereas a device that fails to start
    // on an existing context is an error. TearDown runs after a skip too and must cope with empty
    // pointers.
    if (!surface) GTEST_SKIP() << "no GL ES context";
    if (!FontLibrary::Current().Primary()) GTEST_SKIP() << "no fonts";
    device = std::make_unique<GlesRenderDevice>();
    ASSERT_TRUE(device->ok());
    RenderDevice::SetCurrent(device.get());
    world.MakeCurrent();
    UISystem::SetScreenSize(W, H);
    FontLibrary::Current().SetActiveLanguage("en");
  }
  void TearDown() override {
    // The current device is cleared before its object goes, and the device goes before the surface
    // so that its GL resources are released while the context still exists.
    RenderDevice::SetCurrent(nullptr);
    device.reset();
    surface.reset();
  }

  // A null parent puts the node at the root of the world, which is how the canvas itself is made.
  GameObject* Node(const char* name, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    go->AddComponent<RectTransform>();
    return go;
  }

  // Canvas (reference 540 x 960, so everything is drawn at half size) with a panel,
  // a title, a CJK line and a button.
  void BuildPanel() {
    GameObject* root = Node("Canvas", nullptr);
    root->AddComponent<Canvas>();
    root->AddComponent<GraphicRaycaster>();
    panel = Node("Panel", root);
    // Centred on the canvas, the panel covers x 50..490 and y 270..690, which is 25..245 and
    // 135..345 in pixels. The sample points in the tests rely on these numbers.
    panel->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {440, 420});
    panel->AddComponent<Image>()->color = {0.12f, 0.2f, 0.16f, 0.92f};
    GameObject* title = Node("Title", panel);
    title->GetComponent<RectTransform>()->Place({0.5f, 1}, {400, 70}, {0, -20}, {0.5f, 1});
    auto* t = title->AddComponent<Label>();
    // The tag's colour has full red, so the coloured word also counts in the test's search for
    // bright red values.
    t->text = "Ula's <color=#FFD24A>Grove</color>";
    t->fontSize = 48;
    t->alignH = TextAlignH::Center;
    GameObject* cjk = Node("CJK", panel);
    cjk->GetComponent<RectTransform>()->Place({0.5f, 1}, {400, 60}, {0, -110}, {0.5f, 1});
    auto* c = cjk->AddComponent<Label>();
    c->text = "你好 こんにちは 안녕";
    c->fontSize = 36;
    c->alignH = TextAlignH::Center;
    GameObject* button = Node("Button", panel);
    // The pivot on the bottom edge puts the button 40 units above the panel's lower edge, at y
    // 310..400.
    button->GetComponent<RectTransform>()->Place({0.5f, 0}, {260, 90}, {0, 40}, {0.5f, 0});
    button->AddComponent<Image>()->color = {0.95f, 0.55f, 0.15f, 1};
    button->AddComponent<Button>();
    GameObject* label = Node("Label", button);
    label->GetComponent<RectTransform>()->Stretch();
    auto* l = label->AddComponent<Label>();
    l->text = "Play";
    l->fontSize = 44;
    l->alignH = TextAlignH::Center;
    l->alignV = TextAlignV::Middle;
    l->color = {0.15f, 0.08f, 0.02f, 1};
  }

  // Draws sky, trunk and UI in one pass and returns its pixels as RGBA bytes. They are read only
  // after the pass has ended.
  std::vector<uint8_t> DrawFrame(bool withTrunk) {
    device->BeginPass(W, H, nullptr);
    device->Clear(true, true, {0.55f, 0.75f, 0.9f, 1});
    Mesh trunk = ProceduralMesh::Cylinder(3, 14, 48, 4);
    Material bark(ShaderKind::Bark);
    Camera cam;
    cam.SetPixelSize(W, H);
    cam.position = {0, 7, -18};
    cam.LookAt({0, 7, 0});
    if (withTrunk) {
      DrawCall call{&trunk, &bark, Matrix4(1.0f)};
      device->DrawMeshes(cam, std::span<const DrawCall>(&call, 1));
    }
    // The UI comes after the meshes so that it covers the trunk.
    UISystem::Draw(*device);
    device->EndPass();
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(device->ReadPixels(W, H, rgba));
    return rgba;
  }

  World world;
  std::unique_ptr<OffscreenSurface> surface;
  std::unique_ptr<GlesRenderDevice> device;
  GameObject* panel = nullptr;
};

// Rows are W pixels wide and row 0 is the bottom one. Pixel (85, 177) starts at byte (177 * 270 +
// 85) * 4 = 191500. Nothing checks the range, so callers must stay inside the frame.
Color PixelAt(const std::vector<uint8_t>& rgba, int x, int y) {
  size_t i = (size_t(y) * W + size_t(x)) * 4;
  return Color(rgba[i], rgba[i + 1], rgba[i + 2], 255) / 255.0f;
}

TEST_F(UIRender, PanelButtonAndLabelsMatchTheReference) {
  BuildPanel();
  auto rgba = DrawFrame(true);
  // Written before the checks, so a failing run still leaves its picture to look at.
  ScreenCapture::WritePng(Shots() / "ui_panel.png", W, H, rgba);

  // Button orange left of its label (half-size canvas: the button's centre is 40 + 45
  // units above the panel's bottom edge at 480 - 210).
  Color button = PixelAt(rgba, W / 2 - 50, (480 - 210 + 40 + 45) / 2);
  EXPECT_GT(button.r, 0.8f);
  EXPECT_LT(button.b, 0.3f);
  // Title text: bright pixels in the title band, none of them panel green alone.
  int bright = 0;
  // The scanned area lies within the panel, whose own red is only 0.12, so a red above 0.7 has to
  // come from text.
  for (int y = H / 2 + 80; y < H / 2 + 100; ++y) {
    for (int x = 30; x < W - 30; ++x) bright += PixelAt(rgba, x, y).r > 0.7f ? 1 : 0;
  }
  EXPECT_GT(bright, 40) << "title label not drawn";
  int cjk = 0;
  for (int y = H / 2 + 45; y < H / 2 + 70; ++y) {
    for (int x = 30; x < W - 30; ++x) cjk += PixelAt(rgba, x, y).g > 0.7f ? 1 : 0;
  }
  EXPECT_GT(cjk, 40) << "CJK label not drawn";

  const auto ref = Reference("ui_panel.png");
  // With the variable set, whatever its value, this frame becomes the reference and is then
  // compared with itself. Look at the new picture before committing it.
  if (std::getenv("UG_UPDATE_REFERENCES")) {
    ASSERT_TRUE(ScreenCapture::WritePng(ref, W, H, rgba));
  }
  int rw = 0, rh = 0;
  std::vector<uint8_t> expected;
  ASSERT_TRUE(ScreenCapture::ReadPng(ref, rw, rh, expected)) << "missing reference " << ref;
  ASSERT_EQ(rw, W);
  ASSERT_EQ(rh, H);
  double mean = 0, share = 0;
  Compare(rgba, expected, mean, share);
  // The mean catches a slight change over the whole frame, and the share catches a strong change
  // in a small area: 1 percent is 1296 pixels.
  EXPECT_LT(mean, 2.0);
  EXPECT_LT(share, 0.01);
}

TEST_F(UIRender, HiddenPanelLeavesTheTrunkInTheCentre) {
  BuildPanel();
  // Switching off the panel must take its title, text line and button with it. The centre pixel
  // lies inside the panel's area, so bark there shows that nothing was drawn over it.
  panel->SetActive(false);
  auto rgba = DrawFrame(true);
  ScreenCapture::WritePng(Shots() / "ui_hidden.png", W, H, rgba);
  Color centre = PixelAt(rgba, W / 2, H / 2);
  EXPECT_GT(centre.r, centre.b + 0.05f) << "bark expected in the centre";
  // Five pixels from the edge is clear of both trunk and panel, leaving the clear colour with blue
  // 0.9 over red 0.55.
  Color side = PixelAt(rgba, 5, H / 2);
  EXPECT_GT(side.b, side.r) << "sky expected at the side";
}

TEST_F(UIRender, ScreenRendererDrawsCamerasThenUIAndSavesTheFrame) {
  BuildPanel();
  ScreenRenderer screen(true);
  ASSERT_FALSE(screen.isNull());
  const auto file = Shots() / "screen_renderer.png";
  // A picture left by an earlier run would otherwise be there to read back, so the file found
  // below has to come from this run.
  std::filesystem::remove(file);
  EXPECT_FALSE(screen.SaveScreenshot(file));  // nothing rendered yet
  screen.Render(W, H);
  ASSERT_TRUE(screen.SaveScreenshot(file));
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(ScreenCapture::ReadPng(file, w, h, rgba));
  EXPECT_EQ(w, W);
  EXPECT_EQ(h, H);
  EXPECT_GT(screen.device().stats().uiBatches, 0);
  Color button = PixelAt(rgba, W / 2 - 50, (480 - 210 + 40 + 45) / 2);
  EXPECT_GT(button.r, 0.8f);
  // The screen renderer has a device of its own and is destroyed at the end of this body, so the
  // current device is set back to the fixture's, which lives until TearDown.
  RenderDevice::SetCurrent(device.get());
}

}  // namespace
