// Offscreen frames of real level scenes from the package, dressed with the art: the
// trunk in the centre of the fixed camera, glowing paths that follow "_Reveal" and
// "_TintColor", placement spots, and a creature dressed through LevelArt where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/render/GlesRenderDevice.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/combat/BoostTextSS.h"
#include "game/combat/TowerBase.h"
#include "game/combat/TowerPlacement.h"
#include "game/combat/TowerPlacementGlow.h"
#include "game/combat/TowerRangeVisual.h"
#include "game/data/GDManager.h"
#include "game/data/GDTower.h"
#include "game/fx/GroveArt.h"
#include "game/fx/LevelArt.h"
#include "game/fx/LevelView.h"
#include "game/fx/ShaderParameter.h"
#include "game/hud/HUD_Game.h"
#include "game/hud/HUD_GameView.h"
#include "game/ui/LabelTextInitialiser.h"
#include "game/hud/HUD_Tower.h"
#include "game/hud/BoostTextView.h"
#include "game/hud/HUD_TowerView.h"
#include "game/hud/LEManagerHUD.h"
#include "game/core/LELevelArt.h"
#include "game/level/LEManager.h"
#include "game/level/LELevelSceneParts.h"
#include "game/level/LESpecificData.h"
#include "tests/support/game/LevelSession.h"

using namespace engine;
using namespace ug;

namespace {

constexpr int W = 270, H = 480;

class LevelSceneRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!level.Ready()) GTEST_SKIP() << level.Missing();
    surface = OffscreenSurface::Create(W, H);
    if (!surface) GTEST_SKIP() << "no GL ES context";
    device = std::make_unique<GlesRenderDevice>();
    ASSERT_TRUE(device->ok());
    RenderDevice::SetCurrent(device.get());
    ASSERT_TRUE(LELevelArt::UsePackageArt());
  }
  void TearDown() override {
    LELevelArt::Stop();
    Shader::SetGlobalFloat(ShaderParameter::TreeDamage, 0.0f);
    RenderDevice::SetCurrent(nullptr);
  }

  // The first level played in `scene`, with its runner switched off (the view is under
  // test, not the script). With `fixedCamera`, every camera but the level view's is
  // switched off.
  LELevelSceneParts Open(const std::string& scene, bool fixedCamera = true) {
    LEManager* runner = level.OpenScene(scene);
    EXPECT_NE(runner, nullptr);
    if (!runner) return {};
    runner->SetEnabled(false);
    if (fixedCamera) {
      for (SceneCamera* c : SceneCamera::AllEnabled())
        if (c->gameObject().name() != "LevelViewCamera") c->SetEnabled(false);
    }
    LELevelSceneParts parts;
    parts.root = &runner->gameObject();
    parts.runner = runner;
    parts.hud = runner->HUD();
    parts.data = runner->LevelData();
    return parts;
  }
  std::vector<uint8_t> Frame() {
    level.world.clock().BeginFrame(1.0 / 60.0);
    level.world.RunStarts();
    level.world.RunUpdate();
    level.world.RunLateUpdate();
    UISystem::SetScreenSize(W, H);
    RenderPipeline::Render(*device, W, H, [](RenderDevice& d) { UISystem::Draw(d); });
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(device->ReadPixels(W, H, rgba));
    return rgba;
  }
  Color At(const std::vector<uint8_t>& rgba, Vector2 p) const {
    const int x = std::clamp(int(p.x), 0, W - 1), y = std::clamp(int(p.y), 0, H - 1);
    const size_t i = (size_t(y) * W + size_t(x)) * 4;
    return Color(rgba[i], rgba[i + 1], rgba[i + 2], 255) / 255.0f;
  }
  // Largest colour change within 2 pixels of p between two frames.
  float Change(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, Vector2 p) const {
    float most = 0.0f;
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy)
        most = std::max(most, glm::length(At(a, p + Vector2(dx, dy)) - At(b, p + Vector2(dx, dy))));
    return most;
  }
  // The placement spot nearest the middle of the screen.
  TowerPlacement* MiddleSpot(const LELevelSceneParts& parts, SceneCamera* cam) const {
    TowerPlacement* spot = nullptr;
    float best = 1e9f;
    for (GameObject* g : parts.data->TheTowerGroup)
      for (Transform* t : g->transform().children())
        if (auto* tp = t->gameObject().GetComponent<TowerPlacement>()) {
          const Vector3 p = cam->WorldToScreenPoint(tp->GetSpotPosition());
          const float d = glm::length(Vector2(p.x, p.y) - Vector2(W / 2, H / 2));
          if (p.z > 0 && d < best) best = d, spot = tp;
        }
    return spot;
  }
  static bool Bark(Color c) { return c.r > c.b + 0.05f && c.r < 0.8f; }
  static bool Sky(Color c) { return c.b > c.r + 0.15f; }

  ugtest::LevelSession level;
  std::unique_ptr<OffscreenSurface> surface;
  std::unique_ptr<GlesRenderDevice> device;
};

TEST_F(LevelSceneRender, TrunkFillsTheCentreOfTheFixedCameraWithSkyBeside) {
  for (const char* scene : {"Level01", "Level06"}) {
    SCOPED_TRACE(scene);
    Open(scene);
    auto rgba = Frame();
    ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots" / (std::string(scene) + ".png"), W,
                            H, rgba);
    SceneCamera* cam = SceneCamera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject().name(), "LevelViewCamera");
    // Bark down the middle of the screen (away from paths, sampled at several heights)...
    int bark = 0;
    for (int y = H / 5; y < H * 4 / 5; y += H / 10)
      bark += Bark(At(rgba, {W / 2 - 20, y})) || Bark(At(rgba, {W / 2 + 20, y}));
    EXPECT_GE(bark, 5) << "trunk missing from the centre";
    // ...and sky on both sides of it: the trunk is not wider than the screen.
    EXPECT_TRUE(Sky(At(rgba, {3, H * 3 / 4})));
    EXPECT_TRUE(Sky(At(rgba, {W - 3, H * 3 / 4})));
  }
}

TEST_F(LevelSceneRender, TrunkIsInTheCentreThroughTheLevelsOwnCamera) {
  Open("Level01", false);
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 30; ++i) rgba = Frame();  // the rig settles
  ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots/Level01_rig.png", W, H, rgba);
  int bark = 0;
  for (int y = H / 5; y < H * 4 / 5; y += H / 10)
    bark += Bark(At(rgba, {W / 2 - 20, y})) || Bark(At(rgba, {W / 2 + 20, y}));
  EXPECT_GE(bark, 5) << "trunk missing from the centre";
  EXPECT_FALSE(Sky(At(rgba, {W / 2, H / 2})));
}

TEST_F(LevelSceneRender, PathsFollowRevealAndTintAndSpotsAreDrawn) {
  LELevelSceneParts parts = Open("Level06");
  const LevelSceneData& data = *parts.data->sceneData;
  ASSERT_EQ(data.CreaturePaths.size(), parts.data->TheCreaturePathGroup.size());
  auto shown = Frame();
  Camera& cam = SceneCamera::main()->camera;

  // The path's strip is on the path object itself, where the reveal events look for it.
  std::vector<Material*> paths;
  for (GameObject* go : parts.data->TheCreaturePathGroup) {
    auto* r = go->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    paths.push_back(r->material());
  }
  for (Material* m : paths) m->SetFloat(ShaderParameter::CreaturePathReveal, 0.0f);
  auto hidden = Frame();
  int visible = 0, glowing = 0;
  for (const auto& path : data.CreaturePaths) {
    for (const auto& cp : path.Spline.CPList) {
      const Vector3 s = cam.WorldToScreenPoint(cp.Position);
      if (s.z <= 0 || glm::dot(cp.Normal, cam.position - cp.Position) < 0.3f)
        continue;  // far side of the trunk
      ++visible;
      glowing += Change(shown, hidden, Vector2(s)) > 0.15f;
    }
  }
  ASSERT_GT(visible, 5);
  EXPECT_GE(glowing, visible * 8 / 10) << "revealed paths not drawn";

  // Half revealed: the start glows in a new tint, the end stays dark.
  for (Material* m : paths) {
    m->SetFloat(ShaderParameter::CreaturePathReveal, 0.5f);
    m->SetColor(ShaderParameter::CreaturePathColor, Color(1.0f, 0.2f, 0.2f, 1.0f));
  }
  auto half = Frame();
  int redStart = 0, darkEnd = 0, checked = 0;
  for (const auto& path : data.CreaturePaths) {
    const auto& cps = path.Spline.CPList;
    const auto& first = cps[cps.size() / 8];
    const auto& last = cps[cps.size() - 1 - cps.size() / 8];
    const Vector3 a = cam.WorldToScreenPoint(first.Position), b = cam.WorldToScreenPoint(last.Position);
    if (glm::dot(first.Normal, cam.position - first.Position) < 0.3f ||
        glm::dot(last.Normal, cam.position - last.Position) < 0.3f)
      continue;
    ++checked;
    const Color start = At(half, Vector2(a));
    redStart += start.r > start.g + 0.15f;
    darkEnd += Change(half, hidden, Vector2(b)) < 0.1f;
  }
  ASSERT_GT(checked, 0);
  EXPECT_EQ(redStart, checked) << "tint colour not used";
  EXPECT_EQ(darkEnd, checked) << "path beyond the reveal still drawn";

  // Every spot facing the camera shows its ring.
  std::vector<Renderer*> spotArt;
  for (Renderer* r : Renderer::All())
    if (r->gameObject().name() == "SpotGlow") spotArt.push_back(r);
  size_t total = 0;
  for (const auto& group : data.TowerGroups) total += group.Spots.size();
  ASSERT_EQ(spotArt.size(), total);
  for (Renderer* r : spotArt) r->SetEnabled(false);
  auto noSpots = Frame();
  int spots = 0, drawn = 0;
  for (const auto& group : data.TowerGroups)
    for (const auto& spot : group.Spots) {
      if (glm::dot(spot.Normal, glm::normalize(cam.position - spot.Position)) < 0.5f)
        continue;  // seen edge-on
      ++spots;
      // The ring, not its centre: a little to the side along the trunk's surface.
      const Vector3 side =
          glm::normalize(glm::cross(spot.Normal, Vector3(0, 1, 0))) * (0.6f * LevelArt::ModelScale());
      drawn += Change(hidden, noSpots, Vector2(cam.WorldToScreenPoint(spot.Position + side))) > 0.08f ||
               Change(hidden, noSpots, Vector2(cam.WorldToScreenPoint(spot.Position - side))) > 0.08f;
    }
  ASSERT_GE(spots, 2);
  EXPECT_EQ(drawn, spots) << "placement spots missing";
}

TEST_F(LevelSceneRender, CreatureDressedThroughLevelArtShowsWhereItStands) {
  LELevelSceneParts parts = Open("Level01");
  const auto& cp = parts.data->sceneData->CreaturePaths[0].Spline.CPList;
  const auto& at = cp[cp.size() / 3];
  GameObject* creature = GameObject::Create("Creature");
  creature->transform().SetPosition(at.Position);
  creature->transform().SetUp(at.Normal);
  ASSERT_NE(LevelArt::Attach(*creature, "CreatureBeetle", "Fire"), nullptr);
  auto with = Frame();
  creature->SetActive(false);
  auto without = Frame();
  Camera& cam = SceneCamera::main()->camera;
  const Vector3 body = at.Position + at.Normal * (0.3f * LevelArt::ModelScale());
  const Vector2 s(cam.WorldToScreenPoint(body));
  EXPECT_GT(Change(with, without, s), 0.2f) << "creature not drawn at its place";
  const Color c = At(with, s);
  EXPECT_GT(c.r, c.b + 0.2f) << "fire creature not in its element colour";
}

TEST_F(LevelSceneRender, FixedCameraStepsAsideForTheLevelsOwnCamera) {
  Open("Level01");
  Frame();
  SceneCamera* fixed = SceneCamera::main();
  ASSERT_NE(fixed, nullptr);
  const Color sky = fixed->camera.backgroundColor;
  // A rig that brings its own background keeps it; one with the engine's default gets the sky.
  GameObject* rig = GameObject::Create("OwnRig");
  auto* own = rig->AddComponent<SceneCamera>();
  own->camera.backgroundColor = Color(1, 0, 1, 1);
  rig->transform().SetPosition({0, 50, 0});
  rig->transform().LookAt(Vector3(0, 60, 0));  // at the empty sky above the trunk
  auto rgba = Frame();
  EXPECT_FALSE(fixed->enabled());
  const Color centre = At(rgba, {W / 2, H / 2});
  EXPECT_GT(centre.r, 0.9f);
  EXPECT_LT(centre.g, 0.1f);
  own->SetEnabled(false);
  Frame();
  EXPECT_TRUE(fixed->enabled()) << "fixed camera does not come back when the rig goes";

  GameObject* plain = GameObject::Create("PlainRig");
  auto* second = plain->AddComponent<SceneCamera>();
  Frame();
  EXPECT_FALSE(fixed->enabled());
  EXPECT_EQ(second->camera.backgroundColor, sky);
}

TEST_F(LevelSceneRender, GameBarShowsTheHUDsFiguresAndTheNextWaveButtonAtTheBottomRight) {
  LELevelSceneParts parts = Open("Level01");
  LEManagerHUD* hud = LEManagerHUD::Of(parts.runner);
  ASSERT_NE(hud, nullptr);
  HUD_Game* game = hud->hudGame;
  HUD_GameView* view = parts.root->GetComponentInChildren<HUD_GameView>();
  ASSERT_NE(view, nullptr);
  auto before = Frame();
  EXPECT_FALSE(view->bar->activeSelf()) << "bar shown before the level starts";

  game->Init(10, 0, 20, 5);
  game->SetWaveStats(2, 5);
  game->SetNextButtonPanel(false, false, true, false);
  auto shown = Frame();
  ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots/Level01_bar.png", W, H, shown);
  EXPECT_EQ(view->trunkLabel->text, "10");
  EXPECT_EQ(view->waveLabel->text, "2/5");
  // The bar darkens the top of the screen and its figures are drawn in white.
  int white = 0;
  for (int y = H - 34; y < H - 6; ++y)
    for (int x = 0; x < W / 2; ++x) {
      const Color c = At(shown, {float(x), float(y)});
      white += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
    }
  EXPECT_GT(white, 30) << "figures not drawn in the bar";
  // Between the figures the bar's translucent green lies over the frame behind it.
  for (float x : {W * 0.45f, W * 0.7f, W * 0.95f}) {
    const Color behind = At(before, {x, H - 4}), bar = glm::mix(behind, Color(0.05f, 0.11f, 0.08f, 1), 0.78f);
    EXPECT_LT(glm::length(Vector3(At(shown, {x, H - 4})) - Vector3(bar)), 0.08f)
        << "bar not drawn at x " << x;
  }
  // The next-wave button at the bottom right, where a thumb finds it.
  ASSERT_TRUE(view->nextWaveButton->activeSelf());
  const Color button = At(shown, {W - 30, 30});
  EXPECT_GT(button.g, button.r + 0.15f);
  EXPECT_GT(Change(shown, before, {W - 30, 30}), 0.1f);
  EXPECT_FALSE(view->speedUpButton->activeSelf());

  EXPECT_FALSE(view->nextWaveHint->activeSelf()) << "hint over a later wave";
  // Before the first wave a hint over the button asks for the tap.
  game->SetWaveStats(1, 5);
  auto first = Frame();
  ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots/Level01_bar_hint.png", W, H, first);
  ASSERT_TRUE(view->nextWaveHint->activeSelf());
  const engine::Rect hint = view->nextWaveHint->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_GT(hint.y, view->nextWaveButton->GetComponent<RectTransform>()->ScreenRect().y + 20);
  EXPECT_GT(Change(first, shown, hint.center()), 0.1f) << "hint not drawn";

  game->SetNextButtonPanel(false, true, true, false);  // a dialogue is up
  Frame();
  EXPECT_FALSE(view->nextWaveButton->activeSelf());
  EXPECT_FALSE(view->nextWaveHint->activeSelf());

  // The speed buttons are the runner's and each names the speed in force: x1 speeds
  // up, x2 comes back, each shown in turn.
  auto key = [](GameObject* button) { return button->GetComponentInChildren<LabelTextInitialiser>()->Key(); };
  game->SetNextButtonPanel(false, false, false, false);
  Frame();
  ASSERT_TRUE(view->speedUpButton->activeSelf());
  EXPECT_EQ(key(view->speedUpButton), "~HUDSpeedNormal");
  view->speedUpButton->GetComponent<Button>()->Press();
  EXPECT_TRUE(parts.runner->IsSpedUp());
  Frame();
  EXPECT_FALSE(view->speedUpButton->activeSelf());
  ASSERT_TRUE(view->speedNormButton->activeSelf());
  EXPECT_EQ(key(view->speedNormButton), "~HUDSpeedUp");
  view->speedNormButton->GetComponent<Button>()->Press();
  EXPECT_FALSE(parts.runner->IsSpedUp());

  // Paused: the sign below the bar's middle.
  auto running = Frame();
  EXPECT_FALSE(view->pauseSign->activeSelf());
  parts.runner->OnGamePause();
  hud->MenuResume();  // the sign alone, without the pause menu drawn over it
  game->ManualUpdate(*parts.runner, 0);
  auto paused = Frame();
  ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots/Level01_bar_paused.png", W, H, paused);
  ASSERT_TRUE(view->pauseSign->activeSelf());
  const Vector2 sign = view->pauseSign->GetComponent<RectTransform>()->ScreenRect().center();
  EXPECT_GT(At(paused, sign + Vector2(9, 0)).r, 0.85f) << "pause bar not drawn";
  EXPECT_GT(Change(paused, running, sign), 0.1f);
}

TEST_F(LevelSceneRender, TowerMenuIsDrawnOverTheTappedSpotAndItsButtonsTakeTheTaps) {
  LELevelSceneParts parts = Open("Level01");
  LEManagerHUD* hud = LEManagerHUD::Of(parts.runner);
  ASSERT_NE(hud, nullptr);
  HUD_TowerView* view = parts.root->GetComponentInChildren<HUD_TowerView>();
  ASSERT_NE(view, nullptr);
  auto before = Frame();
  EXPECT_FALSE(view->panel->gameObject().activeSelf()) << "menu drawn before any tap";
  HUD_Tower* tm = view->Menu();
  ASSERT_NE(tm, nullptr);
  SceneCamera* cam = SceneCamera::main();
  ASSERT_NE(cam, nullptr);
  tm->MenuSize = {160, 120};  // the drawn panel's size at this window's scale
  tm->Init(cam);
  // Two build buttons offer their towers of the game data, one the mana pays and one
  // it does not.
  const GDTowerItem* pea = level.gd->GetTowerById(1000101);
  const GDTowerItem* cannon = level.gd->GetTowerById(1000301);
  ASSERT_TRUE(pea && cannon);
  ASSERT_LT(pea->Cost, cannon->Cost);
  EXPECT_EQ(tm->BTN_Peashooter.weaponData, pea);
  EXPECT_EQ(tm->BTN_Cannon.weaponData, cannon);
  parts.runner->TowerRules().TowerButtonMask = TowerMenuButtonBit::Peashooter | TowerMenuButtonBit::Cannon;
  parts.runner->Economy().SetSpiritMana((pea->Cost + cannon->Cost) / 2);
  // The spot nearest the middle of the screen.
  TowerPlacement* spot = nullptr;
  float best = 1e9f;
  for (GameObject* g : parts.data->TheTowerGroup)
    for (Transform* t : g->transform().children())
      if (auto* tp = t->gameObject().GetComponent<TowerPlacement>()) {
        const Vector3 p = cam->WorldToScreenPoint(tp->GetSpotPosition());
        const float d = glm::length(Vector2(p.x, p.y) - Vector2(W / 2, H / 2));
        if (p.z > 0 && d < best) best = d, spot = tp;
      }
  ASSERT_NE(spot, nullptr);
  hud->ShowTowerUI(spot);
  auto shown = Frame();
  ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots/Level01_towermenu.png", W, H, shown);
  ASSERT_TRUE(view->panel->gameObject().activeSelf());
  // The panel sits over the spot, and only the shown entries are drawn.
  const Vector3 spotAt = cam->WorldToScreenPoint(spot->GetSpotPosition());
  const engine::Rect panel = view->panel->ScreenRect();
  EXPECT_TRUE(panel.Contains({spotAt.x, spotAt.y}))
      << "panel at " << panel.center().x << "," << panel.center().y << ", spot at " << spotAt.x << ","
      << spotAt.y;
  EXPECT_LT(panel.width, W * 0.8f);
  EXPECT_GT(Change(shown, before, panel.center()), 0.1f);
  EXPECT_TRUE(view->entries[0].object->activeSelf());
  EXPECT_TRUE(view->entries[2].object->activeSelf());
  EXPECT_FALSE(view->entries[1].object->activeSelf());  // Slow: not offered
  EXPECT_EQ(view->entries[2].cost->text, std::to_string(int(cannon->Cost)));
  auto centre = [&](int entry) {
    return view->entries[size_t(entry)].object->GetComponent<RectTransform>()->ScreenRect().center();
  };
  // The peashooter's entry is green, the cannon's (more than the mana) greyed out.
  const Vector2 peaAt = centre(0), cannonAt = centre(2);
  const Color peaColour = At(shown, peaAt + Vector2(0, -18)),
              cannonColour = At(shown, cannonAt + Vector2(0, -18));
  EXPECT_GT(peaColour.g, peaColour.r + 0.15f);
  EXPECT_LT(std::abs(cannonColour.g - cannonColour.r), 0.08f);

  // Taps go where a finger would: whatever the UI hits at the entry's centre.
  auto tap = [&](Vector2 at) {
    Graphic* hit = UISystem::Raycast(at);
    Button* b = hit ? hit->gameObject().GetComponentInParent<Button>() : nullptr;
    ASSERT_NE(b, nullptr) << "no button at " << at.x << "," << at.y;
    b->Press();
  };
  tap(peaAt);
  EXPECT_TRUE(tm->BTN_Peashooter.isSelected);
  EXPECT_TRUE(tm->confirmMarkerShown);
  EXPECT_EQ(hud->sfxPlayed.back(), "acTowerButtonPreview");
  auto selected = Frame();
  const Color lit = At(selected, peaAt + Vector2(0, -18));
  EXPECT_GT(lit.r, 0.8f) << "selected entry not lit";
  tap(cannonAt);  // greyed: the tap does nothing
  EXPECT_TRUE(tm->BTN_Peashooter.isSelected);
  tap(peaAt);  // the confirming tap builds and closes the menu
  EXPECT_EQ(hud->sfxPlayed.back(), "acTowerButtonConfirm");
  EXPECT_FALSE(tm->isVisible);
  Frame();
  EXPECT_FALSE(view->panel->gameObject().activeSelf());
}

// The tower menu's range ring (a copy of the "TowerRange" template the level art makes)
// lies on the bark round the spot out to the range, and nowhere while its scale is 0.
TEST_F(LevelSceneRender, RangeRingWrapsTheBarkRoundTheSpotOutToTheRange) {
  LELevelSceneParts parts = Open("Level01");
  Frame();  // the fixed camera takes over
  SceneCamera* cam = SceneCamera::main();
  ASSERT_NE(cam, nullptr);
  GameObject* ringTemplate = level.world.FindTemplate("TowerRange");
  ASSERT_NE(ringTemplate, nullptr) << "the level art makes the runner's ring";
  GameObject* ring = level.world.Instantiate(*ringTemplate, &parts.root->transform());
  TowerPlacement* spot = MiddleSpot(parts, cam);
  ASSERT_NE(spot, nullptr);
  const float range = 1.6f;  // a level-1 tower's
  ring->transform().SetPosition(spot->GetSpotPosition());
  ring->transform().SetUp(spot->GetSpotUp());
  ring->transform().SetLocalScale(Vector3(0.0f));
  auto without = Frame();
  ring->transform().SetLocalScale(Vector3(range));
  auto with = Frame();
  ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots/Level01_range_ring.png", W, H, with);
  // Points on the bark in eight directions from the spot: inside the ring (half the
  // range) it is washed, just inside the rim it is lit, well outside it is untouched.
  const float R = parts.data->sceneData->Trunk.Radius;
  const Vector3 at = spot->GetSpotPosition();
  const float a0 = std::atan2(at.x, at.z);
  auto onBark = [&](float th, float distance) {  // walk `distance` over the bark
    const float a = a0 + distance * std::cos(th) / R;
    return Vector3(std::sin(a) * R, at.y + distance * std::sin(th), std::cos(a) * R);
  };
  int inside = 0, outside = 0, seen = 0;
  for (int k = 0; k < 8; ++k) {
    const float th = 0.785398f * k;
    const Vector3 half = onBark(th, range * 0.5f), far = onBark(th, range * 1.3f);
    auto facing = [&](Vector3 p) {
      return glm::dot(glm::normalize(Vector3(p.x, 0, p.z)), glm::normalize(cam->transform().position() - p)) > 0.4f;
    };
    if (!facing(half) || !facing(far)) continue;  // edge-on or round the back
    const Vector3 sh = cam->WorldToScreenPoint(half), sf = cam->WorldToScreenPoint(far);
    if (sh.x < 3 || sh.y < 3 || sh.x > W - 3 || sh.y > H - 3) continue;
    ++seen;
    inside += Change(with, without, Vector2(sh)) > 0.025f;
    outside += Change(with, without, Vector2(sf)) < 0.02f;
  }
  ASSERT_GE(seen, 2);  // up and down the trunk at least
  EXPECT_EQ(inside, seen) << "the ring does not cover the bark within range";
  EXPECT_EQ(outside, seen) << "the ring reaches beyond the range";
  // Nothing at all with no range: the mesh is not drawn.
  ring->transform().SetLocalScale(Vector3(0.0f));
  EXPECT_EQ(Frame(), without);
}

// An empty spot's halo glows and breathes; once a tower stands there it goes out, and
// the spot looks as it does without a halo.
TEST_F(LevelSceneRender, SpotsGlowWhileEmptyAndGoOutWhenBuiltOn) {
  LELevelSceneParts parts = Open("Level01");
  Frame();  // the fixed camera takes over
  SceneCamera* cam = SceneCamera::main();
  TowerPlacement* spot = MiddleSpot(parts, cam);
  ASSERT_NE(spot, nullptr);
  TowerPlacementGlow* glow = spot->gameObject().GetComponentInChildren<TowerPlacementGlow>();
  ASSERT_NE(glow, nullptr);
  ASSERT_EQ(glow->spot, spot);
  // A point on the halo's band, beside the spot along the bark.
  const Vector3 side = glm::normalize(glm::cross(spot->GetSpotUp(), Vector3(0, 1, 0))) *
                       (0.68f * LevelArt::ModelScale());
  const Vector2 onHalo = Vector2(cam->WorldToScreenPoint(spot->GetSpotPosition() + side));
  Shader::SetGlobalFloat("_CLTPTime", 0.5f);  // the breath at its fullest
  auto lit = Frame();
  Shader::SetGlobalFloat("_CLTPTime", 1.5f);  // and at its faintest
  auto faint = Frame();
  EXPECT_GT(Change(lit, faint, onHalo), 0.03f) << "the halo does not breathe";
  glow->halo->SetEnabled(false);
  auto noHalo = Frame();
  glow->halo->SetEnabled(true);
  EXPECT_GT(Change(faint, noHalo, onHalo), 0.05f) << "an empty spot does not glow";

  GameObject* towerObject = level.session->Prefabs().Create("TowerPeashooter", parts.root);
  ASSERT_NE(towerObject, nullptr);
  TowerBase* tower = towerObject->GetComponent<TowerBase>();
  ASSERT_NE(tower, nullptr);
  GDTowerItem pea;
  pea.Id = 1000101, pea.Level = 1, pea.Range = 1.6f, pea.BuildTime = 1000;
  spot->BuildTower(tower, pea);
  ASSERT_FALSE(spot->IsEmpty());
  towerObject->SetActive(false);  // the tower's own mesh is not under test
  for (int i = 0; i < 30; ++i) Frame();  // half a second: the fade takes a third
  EXPECT_EQ(glow->Fade(), 0.0f);
  auto built = Frame();
  glow->halo->SetEnabled(false);
  EXPECT_LT(Change(built, Frame(), onHalo), 0.01f) << "a built-on spot still glows";
}

// A boosted tower's counter is drawn as a gold number over the tower, only while boosted.
TEST_F(LevelSceneRender, BoostCounterShowsOverItsTowerWhileBoosted) {
  LELevelSceneParts parts = Open("Level01");
  Frame();  // the fixed camera takes over
  SceneCamera* cam = SceneCamera::main();
  TowerPlacement* spot = MiddleSpot(parts, cam);
  ASSERT_NE(spot, nullptr);
  GameObject* counterObject = level.world.CreateGameObject("BoostText", &parts.root->transform());
  counterObject->transform().SetPosition(spot->GetSpotPosition() + spot->GetSpotUp() * 0.3f);
  auto* counter = counterObject->AddComponent<BoostTextSS>();
  counter->Init(&cam->gameObject());
  BoostTextView* view = parts.root->GetComponentInChildren<BoostTextView>();
  ASSERT_NE(view, nullptr) << "the pool's companion adds the view";
  view->Track(counter);
  auto before = Frame();
  counter->SetValue(7, false);
  auto boosted = Frame();
  ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots/Level01_boost_counter.png", W, H, boosted);
  const Vector3 s = cam->WorldToScreenPoint(counterObject->transform().position());
  int gold = 0;
  for (int dy = -10; dy <= 10; ++dy)
    for (int dx = -12; dx <= 12; ++dx) {
      const Color c = At(boosted, Vector2(s) + Vector2(dx, dy));
      gold += c.r > 0.8f && c.g > 0.6f && c.b < 0.5f;
    }
  EXPECT_GT(gold, 6) << "no gold number over the tower";
  EXPECT_EQ(view->tabs.back().second->text, "7");
  counter->SetValue(0, false);  // the boost has run out
  EXPECT_EQ(Frame(), before);
}

}  // namespace
