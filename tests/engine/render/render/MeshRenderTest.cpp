// Offscreen GL frames of procedural meshes: the trunk must sit in the centre,
// lit, with coloured models around it; materials and globals must reach the shader.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/render/GlesRenderDevice.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

constexpr int W = 180, H = 320;

struct Px {
  int r, g, b;
};

// Four bytes per pixel, row after row: (90, 160) is at (160 * 180 + 90) * 4 = 115560. Rows run the
// same way as WorldToScreenPoint's y, so its results can be passed in directly. There is no bounds
// check; x must stay below W and y below H.
Px At(const std::vector<uint8_t>& rgba, int x, int y) {
  size_t i = (static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// Frames are written here to be looked at; no test reads them back.
std::filesystem::path ShotDir() {
  return std::filesystem::path(UG_BINARY_DIR) / "shots";
}

// Owns a real GL context, the device on it and a camera at z = -16 looking at (0, 5, 0), where
// most tests put their object.
class MeshRender : public ::testing::Test {
 protected:
  void SetUp() override {
    // The surface comes first because the device needs its context. Without one the test is
    // skipped, but TearDown still runs, so it must cope with a null device.
    surface = OffscreenSurface::Create(W, H);
    if (!surface) GTEST_SKIP() << "no GL ES context";
    device = std::make_unique<GlesRenderDevice>();
    ASSERT_TRUE(device->ok());
    RenderDevice::SetCurrent(device.get());
    camera.SetPixelSize(W, H);
    camera.position = {0, 6, -16};
    camera.LookAt({0, 5, 0});
  }
  void TearDown() override {
    RenderDevice::SetCurrent(nullptr);
    // The device goes before the surface, so that its GL objects are released while the context
    // still exists.
    device.reset();
    surface.reset();
  }

  // Draws one frame, to the offscreen surface unless a target is given, and returns its pixels as
  // RGBA bytes.
  std::vector<uint8_t> Draw(std::span<const DrawCall> calls, RenderTexture* target = nullptr) {
    device->BeginPass(W, H, target);
    // In bytes this is 26, 31, 41, the background that tests below compare against; a change here
    // must be made there too.
    device->Clear(true, true, {0.1f, 0.12f, 0.16f, 1});
    device->DrawMeshes(camera, calls);
    device->EndPass();
    std::vector<uint8_t> rgba;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_TRUE(device->ReadPixels(W, H, rgba));
    return rgba;
  }

  std::unique_ptr<OffscreenSurface> surface;
  std::unique_ptr<GlesRenderDevice> device;
  Camera camera;
};

TEST_F(MeshRender, TrunkInTheCentreWithColouredModelsAround) {
  Mesh trunk = ProceduralMesh::Cylinder(3.0f, 12.0f, 48, 4);
  Mesh ball = ProceduralMesh::Sphere(0.8f);
  Mesh box = ProceduralMesh::Box({1.2f, 1.2f, 1.2f});
  Mesh cone = ProceduralMesh::Cone(0.7f, 1.6f);
  Material bark(ShaderKind::Bark);
  Material red, blue, green;
  red.setColor({0.9f, 0.15f, 0.1f, 1});
  blue.setColor({0.15f, 0.3f, 0.95f, 1});
  green.setColor({0.2f, 0.85f, 0.25f, 1});
  // The trunk has radius 3, so the ball at x = -4.3 and the box at x = 3.9 stand clear of its
  // sides, and the cone at z = -3.6 stands in front of it.
  const DrawCall calls[] = {
      {&trunk, &bark, Matrix4(1.0f)},
      {&ball, &red, glm::translate(Matrix4(1.0f), Vector3(-4.3f, 2.0f, -1.0f))},
      {&box, &blue, glm::translate(Matrix4(1.0f), Vector3(3.9f, 4.0f, -1.0f))},
      {&cone, &green, glm::translate(Matrix4(1.0f), Vector3(0.0f, 9.0f, -3.6f))},
  };
  auto rgba = Draw(calls);
  ScreenCapture::WritePng(ShotDir() / "meshes.png", W, H, rgba);

  Px centre = At(rgba, W / 2, H / 2);
  EXPECT_GT(centre.r, centre.b + 15) << "bark brown in the centre";
  Px sky = At(rgba, 5, H - 5);
  // A top corner clear of all models shows the clear colour: 0.1 * 255 = 25.5.
  EXPECT_NEAR(sky.r, 26, 3);
  // The red ball is left of the trunk (screen left = world -X).
  Vector3 s = camera.WorldToScreenPoint({-4.3f, 2.0f, -1.0f});
  Px ballPx = At(rgba, static_cast<int>(s.x), static_cast<int>(s.y));
  // Compares channels by ratio, because lighting changes how bright the ball is but not that it is
  // red.
  EXPECT_GT(ballPx.r, 2 * ballPx.g) << s.x << "," << s.y;
  Vector3 b = camera.WorldToScreenPoint({3.9f, 4.0f, -1.0f});
  EXPECT_GT(b.x, W / 2.0f);
  Px boxPx = At(rgba, static_cast<int>(b.x), static_cast<int>(b.y));
  EXPECT_GT(boxPx.b, 2 * boxPx.r);
}

TEST_F(MeshRender, GlobalDamageAndMaterialParametersReachTheShader) {
  Mesh strip = ProceduralMesh::Box({6, 6, 0.1f});
  Material path(ShaderKind::Path);
  // Additive, so a hidden strip adds nothing and the background's green of 31 stays under the
  // limit of 60.
  path.blend = BlendMode::Additive;
  path.SetColor(Shader::PropertyToID("_TintColor"), {0.2f, 1.0f, 0.3f, 1});
  const DrawCall calls[] = {{&strip, &path, glm::translate(Matrix4(1.0f), Vector3(0, 5, 0))}};
  path.SetFloat("_Reveal", 0.0f);
  auto hidden = Draw(calls);
  // The draw call points to the material and does not copy it, so the same list draws the new
  // value.
  path.SetFloat("_Reveal", 1.0f);
  auto shown = Draw(calls);
  Vector3 c = camera.WorldToScreenPoint({0, 5, 0});
  EXPECT_LT(At(hidden, int(c.x), int(c.y)).g, 60);
  EXPECT_GT(At(shown, int(c.x), int(c.y)).g, 120);

  // A global float falls through to every material without its own value.
  Mesh trunk = ProceduralMesh::Cylinder(3.0f, 12.0f, 48, 4);
  Material bark(ShaderKind::Bark);
  const DrawCall trunkCall[] = {{&trunk, &bark, Matrix4(1.0f)}};
  // Set outright, since another test may have left the global at something else.
  Shader::SetGlobalFloat("_Damage", 0.0f);
  auto healthy = Draw(trunkCall);
  Shader::SetGlobalFloat("_Damage", 1.0f);
  auto damaged = Draw(trunkCall);
  ScreenCapture::WritePng(ShotDir() / "trunk_damaged.png", W, H, damaged);
  // Put back so that later tests draw an undamaged trunk.
  Shader::SetGlobalFloat("_Damage", 0.0f);
  EXPECT_NE(healthy, damaged);
}

// Every parameter a shader is given changes what it draws: each case draws one object
// with the parameter at its resting value and at another, and counts the pixels that
// moved. Faders must also put their object right out.
struct ParamCase {
  // Becomes part of the test's name and of the picture's file name, so it must be unique and made
  // of letters, digits or underscores.
  const char* name;
  ShaderKind kind;
  BlendMode blend;
  const char* mesh;  // "ball", "quad" (facing the camera) or "ring" (turned to face it)
  const char* param;
  float rest, other;
  bool fades;  // `other` leaves nothing of the object on the background
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct; it has to stay in the same namespace as ParamCase.
void PrintTo(const ParamCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the GL fixture, so SetUp, Draw and the camera are inherited as they are.
class ShaderParamRender : public MeshRender, public ::testing::WithParamInterface<ParamCase> {};

TEST_P(ShaderParamRender, TheParameterChangesTheFrame) {
  const ParamCase& c = GetParam();
  Mesh ball = ProceduralMesh::Sphere(2.0f, 24, 16);
  Mesh quad = ProceduralMesh::Quad(4.0f, 4.0f);
  Mesh ring = ProceduralMesh::Ring(1.2f, 2.4f, 48);
  const std::string shape = c.mesh;
  // Any word other than "ball" and "quad" picks the ring.
  Mesh* mesh = shape == "ball" ? &ball : shape == "quad" ? &quad : &ring;
  Material m(c.kind);
  m.blend = c.blend;
  // The flat shapes must show whichever way their faces point.
  m.cullBackFaces = false;
  m.setColor({0.95f, 0.9f, 0.8f, 1});  // a pale body: what "_Level" lights
  Matrix4 model = glm::translate(Matrix4(1.0f), Vector3(0, 5, 0));
  // The ring is built lying flat, so it is stood up to face the camera.
  if (shape == "ring") model = glm::rotate(model, glm::radians(-90.0f), Vector3(1, 0, 0));
  const DrawCall calls[] = {{mesh, &m, model}};
  m.SetFloat(c.param, c.rest);
  auto rest = Draw(calls);
  m.SetFloat(c.param, c.other);
  auto other = Draw(calls);
  ScreenCapture::WritePng(ShotDir() / (std::string("param_") + c.name + ".png"), W, H, other);
  int moved = 0, left = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const Px a = At(rest, x, y), b = At(other, x, y);
      // The comparison is made before the +=, so a pixel adds 1 or 0. A change of 8 in all three
      // channels sums to 24 and does not count; 9 in each does.
      moved += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
      // Counts pixels that differ from the clear colour by more than 12 over the three channels,
      // whichever object drew them.
      left += std::abs(b.r - 26) + std::abs(b.g - 31) + std::abs(b.b - 41) > 12;  // not the clear colour
    }
  // 300 of the frame's 57600 pixels: enough to rule out a few stray edge pixels.
  EXPECT_GT(moved, 300) << c.param << " " << c.rest << " -> " << c.other << " draws the same";
  if (c.fades) {
    // Not one pixel may remain, so a fader that only gets dim fails.
    EXPECT_EQ(left, 0) << c.param << " " << c.other << " leaves something drawn";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Params, ShaderParamRender,
    ::testing::Values(ParamCase{"TowerLevel", ShaderKind::Lit, BlendMode::Opaque, "ball", "_Level", 0.2f, 1.0f, false},
                      ParamCase{"ChainCharge", ShaderKind::Lit, BlendMode::Opaque, "ball", "_Fade", 0, 1, false},
                      ParamCase{"BossGlow", ShaderKind::Lit, BlendMode::Opaque, "ball", "_Emissive_Intensity", 0, 40, false},
                      ParamCase{"BossGrow", ShaderKind::Lit, BlendMode::Opaque, "ball", "_Grow", 0, 8, false},
                      ParamCase{"BossRipple", ShaderKind::Lit, BlendMode::Opaque, "ball", "_RippleOffset", 0, 40, false},
                      ParamCase{"SparkFade", ShaderKind::Particle, BlendMode::Additive, "quad", "_Fade", 1, 0, true},
                      ParamCase{"StripFade", ShaderKind::Glow, BlendMode::Alpha, "quad", "_Fade", 1, 0, true},
                      ParamCase{"RangeVisibility", ShaderKind::Ring, BlendMode::Alpha, "ring", "_RangeVisibilty", 1, 0, true},
                      ParamCase{"SpotFade", ShaderKind::Spot, BlendMode::Additive, "ring", "_Fade", 1, 0, true},
                      ParamCase{"SpotBreathes", ShaderKind::Spot, BlendMode::Additive, "ring", "_CLTPTime", 0, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Kinds that fade start fully shown, whoever makes their material.
TEST(MaterialDefaults, FadingKindsStartShown) {
  // A default of 0 would leave a new material of these kinds invisible, as the fading cases above
  // show.
  for (ShaderKind k : {ShaderKind::Particle, ShaderKind::Glow, ShaderKind::Spot})
    EXPECT_EQ(Material(k).GetFloat(Shader::PropertyToID("_Fade")), 1.0f) << static_cast<int>(k);
  EXPECT_EQ(Material(ShaderKind::Ring).GetFloat(Shader::PropertyToID("_RangeVisibilty")), 1.0f);
  // For this kind the same parameter adds an effect instead of hiding the object, so its resting
  // value is 0.
  EXPECT_EQ(Material(ShaderKind::Lit).GetFloat(Shader::PropertyToID("_Fade")), 0.0f) << "a tower's charge starts off";
}

TEST_F(MeshRender, RenderTextureAndCaptureToSprite) {
  Mesh ball = ProceduralMesh::Sphere(2.0f);
  Material red;
  red.setColor({1, 0, 0, 1});
  const DrawCall calls[] = {{&ball, &red, glm::translate(Matrix4(1.0f), Vector3(0, 5, 0))}};
  RenderTexture target(W, H);
  // The returned pixels are ignored; the target's own texture is what is checked.
  Draw(calls, &target);
  // Brings the drawn frame into the texture, which GetPixel below reads.
  ASSERT_TRUE(target.Resolve(*device));
  Color mid = target.texture()->GetPixel(W / 2, H / 2);
  // Lighting darkens the ball, so its red is well below 1 even at the centre.
  EXPECT_GT(mid.r, 0.3f);
  EXPECT_LT(mid.g, 0.1f);

  auto sprite = ScreenCapture::CaptureToSprite(*device, W, H);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->rect, Vector4(0, 0, W, H));
  EXPECT_EQ(sprite->pivot, Vector2(0.5f, 0.5f));
  EXPECT_TRUE(sprite->texture->mipmaps);
  // A corner that no model covers must be opaque too, or the sprite would show through there.
  EXPECT_EQ(sprite->texture->GetPixel(0, 0).a, 1.0f);
}

// A health bar: full, half and empty, drawn facing the camera however its object turns.
TEST_F(MeshRender, HealthBarFillsToItsRatioAndFacesTheCamera) {
  Mesh quad = ProceduralMesh::Quad(4.0f, 1.0f);
  Material bar(ShaderKind::HealthBar);
  bar.blend = BlendMode::Alpha;
  bar.renderQueue = 3000;
  bar.SetFloat("_BillboardSize", 1.5f);
  const Vector3 at(0, 5, 0);
  // Turned edge-on to the camera: a plain quad would vanish, the bar must not.
  const Matrix4 model = glm::rotate(glm::translate(Matrix4(1.0f), at), glm::radians(90.0f), Vector3(0, 1, 0));
  const DrawCall calls[] = {{&quad, &bar, model}};
  const Vector3 c = camera.WorldToScreenPoint(at);
  // The plain quad is 4 wide, so 2 units along the camera's right is half of it. Scaling by the
  // 1.5 set above gives the bar's half width in pixels.
  const Vector3 r = camera.WorldToScreenPoint(at + camera.right() * 2.0f);
  const float halfWidth = std::abs(r.x - c.x) * 1.5f;             // six units wide on screen
  auto sample = [&](const std::vector<uint8_t>& rgba, float f) {  // f: -1 left end .. 1 right end
    // The 0.9 keeps samples off the bar's ends: f = 0.8 lands 72% of the way out.
    return At(rgba, static_cast<int>(c.x + f * halfWidth * 0.9f), static_cast<int>(c.y));
  };
  bar.SetFloat("_HealthRatio", 1.0f);
  auto full = Draw(calls);
  bar.SetFloat("_HealthRatio", 0.5f);
  auto half = Draw(calls);
  bar.SetFloat("_HealthRatio", 0.0f);
  auto empty = Draw(calls);
  ScreenCapture::WritePng(ShotDir() / "health_bar_half.png", W, H, half);

  for (float f : {-0.8f, 0.0f, 0.8f}) {
    const Px p = sample(full, f);
    EXPECT_GT(p.g, 150) << "full: green at " << f;
    EXPECT_GT(p.g, 2 * p.r) << f;
  }
  // At one half the fill ends in the middle, so samples 54% out on either side fall clearly within
  // the fill and clearly beyond it.
  const Px halfLeft = sample(half, -0.6f), halfRight = sample(half, 0.6f);
  EXPECT_GT(halfLeft.r, 150) << "half: yellow on the left";
  EXPECT_GT(halfLeft.g, 150);
  EXPECT_LT(halfRight.r + halfRight.g, 120) << "half: the well shows on the right";
  for (float f : {-0.6f, 0.6f}) {
    const Px p = sample(empty, f);
    // All three channels are summed, so any leftover fill colour would fail, whichever it is.
    EXPECT_LT(p.r + p.g + p.b, 150) << "empty: dark at " << f;
  }
  // Slowed: the fill turns toward frost blue.
  bar.SetFloat("_HealthRatio", 1.0f);
  bar.SetFloat("_isSlowed", 1.0f);
  // Same ratio as the full bar, so the added blue can only come from the slowed flag.
  EXPECT_GT(sample(Draw(calls), 0.0f).b, sample(full, 0.0f).b + 60);
}

// Names of this process's threads other than the calling one.
std::vector<std::string> OtherThreadNames() {
  std::vector<std::string> names;
  const std::string self = std::to_string(gettid());
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (task.path().filename() == self) continue;
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    names.push_back(name);
  }
  return names;
}

// The test programs run the software driver without worker threads, so none of its
// threads can still be running when the leak checker stops the process at exit.
TEST_F(MeshRender, DrawingLeavesNoDriverThreadRunning) {
  Mesh ball = ProceduralMesh::Sphere(0.8f);
  Material red;
  const DrawCall calls[] = {{&ball, &red, Matrix4(1.0f)}};
  // Draw first, so that the driver has had its chance to start threads before they are listed.
  Draw(calls);
  for (const std::string& name : OtherThreadNames()) {
    // rfind from position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(name.rfind("llvmpipe", 0), std::string::npos) << name;
    EXPECT_EQ(name.find('$'), std::string::npos) << "driver work queue " << name;
  }
}

}  // namespace
