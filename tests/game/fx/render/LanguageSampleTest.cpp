// A text sample in the five interface languages with inline icons, offscreen.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/GlesRenderDevice.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UISystem.h"
#include "game/fx/IconSprites.h"

using namespace engine;

namespace {

constexpr int W = 540, H = 420;

TEST(LanguageSample, FiveLanguagesAndIconsAreDrawn) {
  auto surface = OffscreenSurface::Create(W, H);
  if (!surface) GTEST_SKIP() << "no GL ES context";
  if (!FontLibrary::Instance().Primary()) GTEST_SKIP() << "no fonts";
  GlesRenderDevice device;
  ASSERT_TRUE(device.ok());
  RenderDevice::SetCurrent(&device);
  World world;
  UISystem::SetScreenSize(W, H);
  SpriteAsset::SetDefault(ug::IconSprites::Build());

  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>()->scaleWithScreenSize = false;
  GameObject* panel = GameObject::Create("Panel", &root->transform());
  panel->AddComponent<RectTransform>()->Stretch(12, 12, 12, 12);
  panel->AddComponent<Image>()->color = {0.1f, 0.17f, 0.13f, 1};
  const char* lines[] = {
      "Defend the grove! <sprite=2> <color=#FFD24A>1,250</color>",
      "森を守ろう！ <sprite=5> <color=#FFD24A>30</color>",
      "숲을 지켜라! <sprite=4> <size=-8>에너지</size> 5",
      "保卫森林！<sprite=31> 观看视频",
      "保衛森林！ 觀看影片 <color=red>x2</color>",
  };
  for (int i = 0; i < 5; ++i) {
    GameObject* go = GameObject::Create("Line", &panel->transform());
    go->AddComponent<RectTransform>()->Place({0, 1}, {500, 70}, {16, -16.0f - 78.0f * i}, {0, 1});
    auto* l = go->AddComponent<Label>();
    l->text = lines[i];
    l->fontSize = 34;
    l->alignV = TextAlignV::Middle;
  }
  device.BeginPass(W, H, nullptr);
  device.Clear(true, true, {0, 0, 0, 1});
  UISystem::Draw(device);
  device.EndPass();
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(device.ReadPixels(W, H, rgba));
  ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots/languages.png", W, H, rgba);

  auto px = [&](int x, int y) {
    size_t i = (size_t(y) * W + size_t(x)) * 4;
    return Color(rgba[i], rgba[i + 1], rgba[i + 2], 255) / 255.0f;
  };
  for (int i = 0; i < 5; ++i) {
    int top = H - 28 - 78 * i, bottom = top - 70;
    int white = 0;
    for (int y = bottom; y < top; ++y) {
      for (int x = 20; x < W - 20; ++x) white += px(x, y).r > 0.8f && px(x, y).g > 0.8f && px(x, y).b > 0.8f;
    }
    EXPECT_GT(white, 150) << "line " << i << " not drawn";
  }
  int coin = 0;  // the gold coin's yellow in the first line
  for (int y = H - 98; y < H - 28; ++y) {
    for (int x = 20; x < W - 20; ++x) coin += px(x, y).r > 0.9f && px(x, y).g > 0.6f && px(x, y).b < 0.35f;
  }
  EXPECT_GT(coin, 100);
  SpriteAsset::SetDefault(nullptr);
  RenderDevice::SetCurrent(nullptr);
}

}  // namespace
