/*
 * Puts one set of art into use and dresses built level scenes with it. The set is either loaded
 * from the package and owned here, or handed in by a caller who must keep it alive; both ways end
 * in Use, which records it for DressIfInUse and passes it on to LevelArt. Dress gathers what a
 * scene holds into a LevelViewSource, builds the view from it, then adds the HUD screens and tints
 * the path strips. Stop takes the art out of use again.
 */
#include "game/level/LELevelArt.h"

#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RichText.h"
#include "game/fx/GroveArt.h"
#include "game/fx/IconSprites.h"
#include "game/fx/LevelArt.h"
#include "game/fx/LevelView.h"
#include "game/hud/HUD_EndScreenView.h"
#include "game/hud/HUD_GameView.h"
#include "game/hud/HUD_MenuView.h"
#include "game/hud/HUD_TowerView.h"
#include "game/level/LELevelScene.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"

namespace ug {

namespace {

// owned is filled only by art loaded from the package. art points at the set in use, which may be
// that one or a caller's, and is null when none is installed.
struct State {
  std::unique_ptr<GroveArt> owned;
  const GroveArt* art = nullptr;
};

State& Current() {
  static State state;
  return state;
}

LevelViewPath PathOf(const Vantor::VNTLinearSplineW& spline) {
  LevelViewPath path;
  // Entry i of each of the four lists comes from control point i, so they stay the same length.
  for (const Vantor::VNTLinearSplineWCP& cp : spline.CPList) {
    path.centre.push_back(cp.Position);
    path.left.push_back(cp.PositionL);
    path.right.push_back(cp.PositionR);
    path.normal.push_back(cp.Normal);
  }
  return path;
}

}  // namespace

bool LELevelArt::UsePackageArt() {
  const auto file = engine::ResolvePackageUrl(engine::PackageUrl("Art/models.json"));
  if (!file) {
    engine::LogError("Level art: Art/models.json is not in the package; levels are drawn without models");
    return false;
  }
  std::optional<GroveArt> art = GroveArt::Load(*file);
  if (!art) {
    return false;
  }
  State& s = Current();
  s.owned = std::make_unique<GroveArt>(std::move(*art));
  // Texts on screen show their inline icons.
  if (engine::SpriteAsset::Default()->sprites.empty()) {
    // Only an empty default is replaced, so a sprite set installed earlier stays.
    engine::SpriteAsset::SetDefault(IconSprites::Build());
  }
  Use(*s.owned);
  return true;
}

void LELevelArt::Use(const GroveArt& art) {
  State& s = Current();
  // UsePackageArt passes the owned set itself; without the address test that call would free the
  // art being installed.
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

void LELevelArt::Stop() {
  State& s = Current();
  // Both borrowed pointers are cleared before the owned art is freed, so neither is left pointing
  // at it.
  s.art = nullptr;
  LevelArt::Use(nullptr);
  LevelArt::SetModelScale(1.0f);
  s.owned.reset();
}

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
        // Keeps pathObjects as long as paths: with three splines and two objects in the group, the
        // third path gets null.
        source.pathObjects.push_back(p < data->TheCreaturePathGroup.size() ? data->TheCreaturePathGroup[p]
                                                                           : nullptr);
      }
    }
    for (engine::GameObject* group : data->TheTowerGroup) {
      if (!group) {
        continue;
      }
      for (engine::Transform* child : group->transform().children()) {
        source.spots.push_back(&child->gameObject());
      }
    }
    if (engine::Transform* trunk = data->gameObject().transform().Find("Trunk")) {
      source.trunk = &trunk->gameObject();
    }
  }
  // Without scene data the scale comes from the radius a fresh LevelViewSource starts with.
  LevelArt::SetModelScale(LevelView::ModelScaleFor(source.trunkRadius));
  LevelViewParts view = LevelView::Build(art, source);
  if (parts.root && parts.game) {
    HUD_GameView::Build(*parts.root, parts.game, parts.runner);
  }
  if (parts.root && parts.hud) {
    HUD_TowerView::Build(*parts.root, parts.hud);
    HUD_EndScreenView::Build(*parts.root, parts.hud);
    HUD_MenuView::Build(*parts.root, parts.hud);
  }
  // Path strips start revealed, each in the colour of its index (the path events
  // recolour them in reveal order and hide and reveal them when they run).
  if (parts.runner) {
    const std::vector<engine::Color>& colours = parts.data && parts.data->OverridePathColor
                                                    ? parts.data->CreaturePathColorList
                                                    : parts.runner->CreaturePathColorList;
    // The test for an empty list also keeps the modulo from dividing by zero. With five colours,
    // the path at index 6 takes colour 1.
    for (size_t p = 0; p < view.paths.size() && !colours.empty(); ++p) {
      view.paths[p]->material()->SetColor("_TintColor", colours[p % colours.size()]);
    }
  }
  return view;
}

}  // namespace ug
