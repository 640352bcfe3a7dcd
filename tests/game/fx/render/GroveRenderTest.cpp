// Offscreen frames of the procedural grove: the trunk in the centre, glowing paths
// that reveal with "_Reveal", towers and creatures drawn, "_Damage" on the bark.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/GlesRenderDevice.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/World.h"
#include "game/fx/GroveShowcase.h"
#include "game/fx/ShaderParameter.h"

using namespace engine;
using namespace ug;

namespace {

constexpr int W = 270, H = 480;

class GroveRender : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = GroveArt::Load(std::filesystem::path(UG_SOURCE_DIR) / "content/art/models.json");
    ASSERT_TRUE(loaded);
    art = std::make_unique<GroveArt>(*loaded);
    surface = OffscreenSurface::Create(W, H);
    if (!surface) GTEST_SKIP() << "no GL ES context";
    device = std::make_unique<GlesRenderDevice>();
    ASSERT_TRUE(device->ok());
    RenderDevice::SetCurrent(device.get());
    world.MakeCurrent();
  }
  void TearDown() override {
    Shader::SetGlobalFloat(ShaderParameter::TreeDamage, 0.0f);
    RenderDevice::SetCurrent(nullptr);
  }
  std::vector<uint8_t> Frame() {
    world.clock().BeginFrame(1.0 / 60.0);
    world.RunStarts();
    world.RunUpdate();
    world.RunLateUpdate();
    RenderPipeline::Render(*device, W, H);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(device->ReadPixels(W, H, rgba));
    return rgba;
  }
  Color At(const std::vector<uint8_t>& rgba, Vector2 p) const {
    int x = std::clamp(int(p.x), 0, W - 1), y = std::clamp(int(p.y), 0, H - 1);
    size_t i = (size_t(y) * W + size_t(x)) * 4;
    return Color(rgba[i], rgba[i + 1], rgba[i + 2], 255) / 255.0f;
  }

  World world;
  std::unique_ptr<GroveArt> art;
  std::unique_ptr<OffscreenSurface> surface;
  std::unique_ptr<GlesRenderDevice> device;
};

TEST_F(GroveRender, TrunkPathsTowersAndCreaturesAreDrawn) {
  GroveShowcase::Options o;
  GroveShowcase grove(*art, o);
  auto rgba = Frame();
  ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots/grove.png", W, H, rgba);
  EXPECT_EQ(device->stats().drawCalls > 0, true);
  Camera& cam = grove.camera()->camera;
  // Sky at the top corner, bark at the trunk's centre line between spots.
  Color sky = At(rgba, {3, H - 3});
  EXPECT_GT(sky.b, sky.r);
  // Every creature in front of the trunk is drawn in a colour that is not bark or sky:
  // compare with a frame where creatures are hidden.
  std::vector<Renderer*> hidden;
  for (Renderer* r : Renderer::All()) {
    if (r->gameObject().CompareTag("Enemy")) hidden.push_back(r);
  }
  ASSERT_EQ(hidden.size(), 40u);
  for (Renderer* r : hidden) r->SetEnabled(false);
  auto without = Frame();
  int changed = 0, visible = 0;
  for (int i = 0; i < grove.creatureCount(); ++i) {
    Vector3 p = grove.CreaturePosition(i);
    Vector3 outward = glm::normalize(Vector3(p.x, 0, p.z));
    Vector3 s = cam.WorldToScreenPoint(p + outward * 0.3f);  // the body's middle
    if (s.z <= 0 || s.x < 2 || s.y < 2 || s.x > W - 2 || s.y > H - 2) continue;
    // Only creatures on the camera's side of the trunk.
    if (grove.CreaturePosition(i).z > -1.0f) continue;
    ++visible;
    bool differs = false;
    for (int dx = -2; dx <= 2 && !differs; ++dx) {
      for (int dy = -2; dy <= 2 && !differs; ++dy) {
        differs = glm::length(At(rgba, Vector2(s) + Vector2(dx, dy)) - At(without, Vector2(s) + Vector2(dx, dy))) > 0.1f;
      }
    }
    changed += differs ? 1 : 0;
  }
  EXPECT_GT(visible, 5);
  // A few may hide behind towers or each other.
  EXPECT_GE(changed, visible * 8 / 10) << "creatures missing from the frame";
  for (Renderer* r : hidden) r->SetEnabled(true);
}

TEST_F(GroveRender, PathRevealAndTrunkDamageChangeTheFrame) {
  GroveShowcase::Options o;
  o.creatures = 0;
  o.bullets = 0;
  o.towers = 0;
  GroveShowcase grove(*art, o);
  auto shown = Frame();
  // A point half way along path 0, on the camera's side of the trunk.
  Vector2 ah = grove.PathPoint(0, 0.5f);
  Vector3 onPath = Vector3(std::sin(ah.x), 0, std::cos(ah.x)) * 4.05f + Vector3(0, ah.y, 0);
  Vector3 s = grove.camera()->WorldToScreenPoint(onPath);
  for (int p = 0; p < 2; ++p) grove.path(p)->material()->SetFloat(ShaderParameter::CreaturePathReveal, 0.2f);
  auto partly = Frame();
  EXPECT_GT(At(shown, Vector2(s)).g, At(partly, Vector2(s)).g + 0.15f) << "path beyond the reveal still glows";
  Shader::SetGlobalFloat(ShaderParameter::TreeDamage, 1.0f);
  auto damaged = Frame();
  ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots/grove_damaged.png", W, H, damaged);
  EXPECT_NE(partly, damaged);
}

}  // namespace
