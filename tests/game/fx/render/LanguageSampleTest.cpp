// A text sample in the five interface languages with inline icons, offscreen: the
// game's own result strings of each language, with gold figures and the coin icon.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/io/Files.h"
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

// Layout units and pixels are the same here, because the canvas scaling is turned off below; the
// pixel checks at the end depend on that.
constexpr int W = 540, H = 640;

// The game's own strings for a level result, in every interface language.
std::string ResultLine(const std::string& language) {
  // Returns an empty string when the file is missing, is not JSON or has no "strings" object; the
  // test treats that as a failure for the language.
  const auto text =
      ReadTextFile(std::filesystem::path(UG_SOURCE_DIR) / "content/strings" / (language + ".json"));
  if (!text) return {};
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.contains("strings")) return {};
  const auto& s = j["strings"];
  // A missing key shows up as its own name, such as "~Score", and does not make the line empty.
  auto get = [&](const char* key) { return s.contains(key) ? s[key].get<std::string>() : std::string(key); };
  std::string level = get("~StoryLevel_N");
  // Puts 3 in place of the first "{0}", which is three characters long; a string without the
  // placeholder stays as it is.
  if (const size_t at = level.find("{0}"); at != std::string::npos) level.replace(at, 3, "3");
  return level + "   " + get("~Score") + " <color=#FFD24A>12,450</color>\n" + get("~GoldCollected") +
         " <sprite=2> <color=#FFD24A>1,250</color>   " + get("~Rank") + " <color=#FFD24A>A</color>";
}

TEST(LanguageSample, FiveLanguagesAndIconsAreDrawn) {
  auto surface = OffscreenSurface::Create(W, H);
  if (!surface) GTEST_SKIP() << "no GL ES context";
  if (!FontLibrary::Current().Primary()) GTEST_SKIP() << "no fonts";
  GlesRenderDevice device;
  ASSERT_TRUE(device.ok());
  RenderDevice::SetCurrent(&device);
  World world;
  UISystem::SetScreenSize(W, H);
  // The <sprite=2> tags in the lines take their icon from this default set, so it is in place
  // before drawing.
  SpriteAsset::SetDefault(ug::IconSprites::Build());

  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>()->scaleWithScreenSize = false;
  GameObject* page = GameObject::Create("Page", &root->transform());
  page->AddComponent<RectTransform>()->Stretch();
  page->AddComponent<Image>()->color = {0.07f, 0.14f, 0.10f, 1};
  GameObject* title = GameObject::Create("Title", &root->transform());
  title->AddComponent<RectTransform>()->Place({0.5f, 1}, {W - 32.0f, 48}, {0, -12}, {0.5f, 1});
  auto* t = title->AddComponent<Label>();
  t->text = "Ula's Grove  <size=-10><color=#9FC08A>five languages</color></size>";
  t->fontSize = 34;
  t->alignV = TextAlignV::Middle;

  struct Sample {
    const char* language;
    const char* name;
  };
  const Sample samples[] = {
      {"en", "English"}, {"ja", "日本語"}, {"ko", "한국어"}, {"zhhans", "简体中文"}, {"zhhant", "繁體中文"}};
  // Five cards end at 70 + 5 * 104 + 4 * 10 = 630, just inside the height of 640. A sixth card or
  // a larger size needs a taller surface.
  constexpr float Top = 70, Card = 104, Gap = 10;
  for (int i = 0; i < 5; ++i) {
    const std::string line = ResultLine(samples[i].language);
    ASSERT_FALSE(line.empty()) << samples[i].language;
    GameObject* card = GameObject::Create("Card", &root->transform());
    // Offsets run down from the top edge, hence the minus signs: card 1 starts at -70 - 114 =
    // -184.
    card->AddComponent<RectTransform>()->Place({0.5f, 1}, {W - 32.0f, Card}, {0, -Top - (Card + Gap) * i},
                                               {0.5f, 1});
    card->AddComponent<Image>()->color = {0.13f, 0.25f, 0.18f, 1};
    GameObject* tag = GameObject::Create("Language", &card->transform());
    tag->AddComponent<RectTransform>()->Place({0, 1}, {200, 26}, {14, -6}, {0, 1});
    auto* tl = tag->AddComponent<Label>();
    tl->text = std::string("<color=#9FC08A>") + samples[i].name + "</color>";
    tl->fontSize = 18;
    GameObject* text = GameObject::Create("Line", &card->transform());
    // The 30 down and the 70 high are repeated in the pixel check below; change them together.
    text->AddComponent<RectTransform>()->Place({0, 1}, {W - 60.0f, 70}, {14, -30}, {0, 1});
    auto* l = text->AddComponent<Label>();
    l->text = line;
    l->fontSize = 27;
  }
  device.BeginPass(W, H, nullptr);
  device.Clear(true, true, {0, 0, 0, 1});
  UISystem::Draw(device);
  device.EndPass();
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(device.ReadPixels(W, H, rgba));
  // Written before the pixel checks, so the picture is there to look at when they fail.
  ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots/languages.png", W, H, rgba);

  auto px = [&](int x, int y) {
    size_t i = (size_t(y) * W + size_t(x)) * 4;
    return Color(rgba[i], rgba[i + 1], rgba[i + 2], 255) / 255.0f;
  };
  for (int i = 0; i < 5; ++i) {
    // Rows bottom to top: the card's text band, below its language tag.
    const int top = H - int(Top + (Card + Gap) * i) - 30, bottom = top - 70;
    // For card 0 the band covers rows 470 to 539, since 640 - 70 - 30 = 540; for card 4 it is rows
    // 14 to 83.
    int white = 0, coin = 0;
    for (int y = bottom; y < top; ++y) {
      for (int x = 20; x < W - 20; ++x) {
        const Color c = px(x, y);
        white += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
        // The gold #FFD24A is about (1.0, 0.82, 0.29), so it passes here and fails the white test
        // on its blue. The card's dark green passes neither.
        coin += c.r > 0.9f && c.g > 0.6f && c.b < 0.35f;
      }
    }
    EXPECT_GT(white, 150) << "line " << i << " not drawn";
    EXPECT_GT(coin, 100) << "line " << i << ": gold figures and coin icon missing";
  }
  // Both defaults are global. The device is a local, so its pointer must not stay current after
  // the test returns.
  SpriteAsset::SetDefault(nullptr);
  RenderDevice::SetCurrent(nullptr);
}

}  // namespace
