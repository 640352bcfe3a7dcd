/*
 * Keeps the art that levels are drawn with and applies it to a level scene once its objects exist.
 * UsePackageArt loads and owns a set, Use points at a given one, and both record it in a single
 * process-wide state that DressIfInUse checks. Dress gathers the trunk, paths and placement spots
 * into a source, has the view built from it, and then ties that view to the running level with
 * glows, range rings, HUD views and path colours. Stop clears the shared pointers and frees what
 * is owned.
 */
#include "game/core/LELevelArt.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/RichText.h"
#include "game/combat/TowerPlacement.h"
#include "game/combat/TowerPlacementGlow.h"
#include "game/combat/TowerRangeVisual.h"
#include "game/fx/GroveArt.h"
#include "game/fx/IconSprites.h"
#include "game/fx/LevelArt.h"
#include "game/fx/LevelView.h"
#include "game/fx/PortraitArt.h"
#include "game/hud/HUD_EndScreenView.h"
#include "game/hud/HUD_GameView.h"
#include "game/hud/LEManagerHUD.h"
#include "game/hud/HUD_MenuView.h"
#include "game/hud/HUD_TowerView.h"
#include "game/core/LELevelScene.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"

namespace ug {

namespace {

// `art` is the set in use. It points at `owned` after UsePackageArt, and at the caller's object
// after Use with other art, when `owned` is empty.
struct State {
  std::unique_ptr<GroveArt> owned;
  const GroveArt* art = nullptr;
  std::unique_ptr<PortraitArt> portraits;
};

// The state is created on the first call, so it does not depend on the order in which static
// objects are set up.
State& Current() {
  static State state;
  return state;
}

// Splits each control point over four lists of equal length, so one index means the same point in
// all of them.
LevelViewPath PathOf(const Vantor::VNTLinearSplineW& spline) {
  LevelViewPath path;
  for (const Vantor::VNTLinearSplineWCP& cp : spline.CPList) {
    path.centre.push_back(cp.Position);
    path.left.push_back(cp.PositionL);
    path.right.push_back(cp.PositionR);
    path.normal.push_back(cp.Normal);
  }
  return path;
}

// The trunk heals in the picture once the level is won: the damage look fades out over
// about two real seconds (a lost level keeps it). Only the shader global changes.
class TrunkHealing : public engine::Component {
 public:
  LEManager* runner = nullptr;
  void LateUpdate() override {
    // A trunk without hit points does not heal, even if the level counts as completed.
    if (!runner || !runner->IsLevelCompleted() || runner->TrunkHP() <= 0) {
      return;
    }
    static const int damage = engine::Shader::PropertyToID("_Damage");
    const float now = engine::Shader::GetGlobalFloat(damage);
    if (now > 0) {
      // Unscaled time keeps the pace whatever the game speed. From 1.0, a frame of 0.1 seconds
      // takes off 0.05, and max stops the last step at exactly 0.
      engine::Shader::SetGlobalFloat(damage, std::max(0.0f, now - 0.5f * engine::Time::unscaledDeltaTime()));
    }
  }
};

// The runner's range rings ("TowerRange", and the paler "TowerRangeGhost" of an option
// being weighed) are copies of templates by those names: a ring renderer that wraps the
// range round this trunk.
void RangeRingTemplate(const GroveArt& art, const char* name, engine::Color colour, float trunkRadius) {
  engine::World* world = engine::World::Current();
  if (!world) {
    return;
  }
  engine::GameObject* ring = world->FindTemplate(name);
  if (!ring) {
    ring = world->CreateTemplate(name);
    auto* r = ring->AddComponent<engine::MeshRenderer>();
    auto material = art.RangeMaterial();
    material->setColor(colour);
    r->SetSharedMaterial(std::move(material));
    ring->AddComponent<TowerRangeVisual>();
  }
  // Runs for a found template too. Its colour and material stay as first made, but trunks differ
  // between levels, so the radius is renewed each time.
  if (auto* visual = ring->GetComponent<TowerRangeVisual>()) {
    visual->TrunkRadius = trunkRadius;
  }
}

}  // namespace

bool LELevelArt::UsePackageArt() {
  const auto file = engine::ResolvePackageUrl(engine::PackageUrl("Art/models.json"));
  if (!file) {
    engine::LogError("Level art: Art/models.json is not in the package; levels are drawn without models");
    return false;
  }
  // A failed load returns before the state is touched, so art already in use stays in use.
  std::optional<GroveArt> art = GroveArt::Load(*file);
  if (!art) {
    return false;
  }
  State& s = Current();
  // Use at the end has to follow: until then `art` still holds the address of the set replaced
  // here.
  s.owned = std::make_unique<GroveArt>(std::move(*art));
  // The dialogue's faces and the popups' pictures (flat colours without them).
  if (const auto portraits = engine::ResolvePackageUrl(engine::PackageUrl("Art/portraits.json"))) {
    if (std::optional<PortraitArt> loaded = PortraitArt::Load(*portraits)) {
      s.portraits = std::make_unique<PortraitArt>(std::move(*loaded));
      PortraitArt::Use(s.portraits.get());
    }
  }
  // Texts on screen show their inline icons.
  if (engine::SpriteAsset::Default()->sprites.empty()) {
    // Built only while the default asset has no sprites, so one that is already filled is kept.
    engine::SpriteAsset::SetDefault(IconSprites::Build());
  }
  Use(*s.owned);
  return true;
}

void LELevelArt::Use(const GroveArt& art) {
  State& s = Current();
  // When UsePackageArt calls this, `art` is the owned set itself and must survive. For any other
  // art the owned set is dropped, and the new one stays the caller's property.
  if (s.owned && s.owned.get() != &art) {
    s.owned.reset();
  }
  s.art = &art;
  LevelArt::Use(&art);
}

void LELevelArt::DressIfInUse(LELevelSceneParts& parts) {
  if (const GroveArt* art = Current().art) {
    Dress(*art, parts);
  }
}

// The shared pointers are cleared before the objects behind them are freed, for the models and the
// portraits alike. Keep that order, or they would point at freed art in between.
void LELevelArt::Stop() {
  State& s = Current();
  s.art = nullptr;
  LevelArt::Use(nullptr);
  LevelArt::SetModelScale(1.0f);
  s.owned.reset();
  PortraitArt::Use(nullptr);
  s.portraits.reset();
}

// Copes with incomplete parts: without scene data the source keeps its default sizes and has no
// paths, without a root the HUD views are left out, and without a runner there is no healing and
// no path colouring.
LevelViewParts LELevelArt::Dress(const GroveArt& art, LELevelSceneParts& parts) {
  LevelViewSource source;
  source.parent = parts.systemParent;
  if (LESpecificData* data = parts.data) {
    if (data->sceneData) {
      const LevelSceneData& scene = *data->sceneData;
      source.trunkRadius = scene.Trunk.Radius;
      source.trunkHeight = scene.Trunk.Height;
      source.trunkBaseY = scene.Trunk.BaseY;
      for (size_t p = 0; p < scene.CreaturePaths.size(); ++p) {
        source.paths.push_back(PathOf(scene.CreaturePaths[p].Spline));
        // A null fills the place of a path without an object, which keeps pathObjects as long as
        // paths and their indices in step.
        source.pathObjects.push_back(p < data->TheCreaturePathGroup.size() ? data->TheCreaturePathGroup[p]
                                                                           : nullptr);
      }
    }
    for (engine::GameObject* group : data->TheTowerGroup) {
      if (!group) {
        continue;
      }
      for (engine::Transform* child : group->transform().children()) {
        // Spots are listed group by group in child order. The glow loop below pairs them with the
        // view's spots by index, so this order must hold.
        source.spots.push_back(&child->gameObject());
      }
    }
    if (engine::Transform* trunk = data->gameObject().transform().Find("Trunk")) {
      source.trunk = &trunk->gameObject();
    }
  }
  // The scale is shared, not kept per scene, so each scene that is dressed overwrites the previous
  // one's value.
  LevelArt::SetModelScale(LevelView::ModelScaleFor(source.trunkRadius));
  LevelViewParts view = LevelView::Build(art, source);
  for (size_t i = 0; i < view.spots.size() && i < source.spots.size(); ++i) {
    auto* glow = view.spots[i]->gameObject().AddComponent<TowerPlacementGlow>();
    glow->spot = source.spots[i]->GetComponent<TowerPlacement>();
    glow->halo = view.spots[i];
  }
  RangeRingTemplate(art, "TowerRange", art.PaletteColor("range"), source.trunkRadius);
  RangeRingTemplate(art, "TowerRangeGhost", engine::Color(0.85f, 0.95f, 1.0f, 0.3f), source.trunkRadius);
  if (parts.runner) {
    // Without a root, the healing component goes on the runner's own object.
    engine::GameObject* host = parts.root ? parts.root : &parts.runner->gameObject();
    host->AddComponent<TrunkHealing>()->runner = parts.runner;
  }
  // The screens' views need the HUD's own classes, which the runner holds only as hooks.
  LEManagerHUD* hud = LEManagerHUD::Of(parts.runner);
  if (parts.root && hud && hud->hudGame) {
    HUD_GameView::Build(*parts.root, hud->hudGame, parts.runner);
  }
  if (parts.root && hud) {
    HUD_TowerView::Build(*parts.root, hud);
    HUD_EndScreenView::Build(*parts.root, hud);
    HUD_MenuView::Build(*parts.root, hud);
  }
  // Path strips start revealed, each in the colour of its index (the path events
  // recolour them in reveal order and hide and reveal them when they run).
  if (parts.runner) {
    const std::vector<engine::Color>& colours = parts.data && parts.data->OverridePathColor
                                                    ? parts.data->CreaturePathColorList
                                                    : parts.runner->PathColours();
    // Colours repeat when there are more paths than colours: with five, path index 6 takes 6 % 5 =
    // 1. The empty test keeps the remainder from dividing by zero.
    for (size_t p = 0; p < view.paths.size() && !colours.empty(); ++p) {
      view.paths[p]->material()->SetColor("_TintColor", colours[p % colours.size()]);
    }
  }
  return view;
}

}  // namespace ug
