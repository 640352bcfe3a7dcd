#include "game/menu/MenuScenes.h"

#include <memory>
#include <optional>

#include "engine/io/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/RichText.h"
#include "game/fx/GroveArt.h"
#include "game/fx/GroveShowcase.h"
#include "game/fx/IconSprites.h"
#include "game/ui/EngineText.h"
#include "game/menu/GameSplashScreenController.h"
#include "game/menu/MMBackgroundSceneLoader.h"
#include "game/menu/MainMenu2.h"

namespace ug {

namespace {

// Keeps the engine's fonts on the chosen language for the whole run.
void FollowLanguageFonts() {
  // Made after the subscriber list it joins, so it is also gone before that list at exit.
  static EngineFontFollower follower;
  (void)follower;
}

// The inline icons of menu texts (<sprite=N>).
void UseIconSprites() {
  if (engine::SpriteAsset::Default()->sprites.empty()) engine::SpriteAsset::SetDefault(IconSprites::Build());
}

// Steps the background grove and turns its camera slowly round the trunk.
class MenuBackgroundGrove : public engine::Component {
 public:
  static constexpr const char* ClassName = "MenuBackgroundGrove";
  std::unique_ptr<GroveShowcase> grove;
  void Update() override {
    if (grove) grove->Step(engine::Time::unscaledDeltaTime() * 0.5f);
  }
};

}  // namespace

void MenuScenes::Register(engine::World& world) {
  FollowLanguageFonts();
  if (!world.IsRegistered(MainMenu2::SceneName)) {
    world.RegisterScene(
        MainMenu2::SceneName,
        [](engine::Scene& scene) {
          UseIconSprites();
          MainMenu2::BuildScene(scene);
        },
        1);
  }
  if (!world.IsRegistered(MMBackgroundSceneLoader::SceneName))
    world.RegisterScene(MMBackgroundSceneLoader::SceneName, &MenuScenes::BuildBackground, 3);
}

void MenuScenes::DressSplash(engine::Scene& scene) {
  UseIconSprites();
  GameSplashScreenController::Build(scene);
}

void MenuScenes::BuildBackground(engine::Scene&) {
  static std::optional<GroveArt> art;
  if (!art) art = GroveArt::Load(engine::PackageFolder() / "assets" / "Art" / "models.json");
  if (!art) return;
  GroveShowcase::Options options;
  options.creatures = 8;
  options.towers = 6;
  options.bullets = 0;
  engine::GameObject* holder = engine::GameObject::Create("MenuBackground");
  auto* bg = holder->AddComponent<MenuBackgroundGrove>();
  bg->grove = std::make_unique<GroveShowcase>(*art, options);
}

}  // namespace ug
