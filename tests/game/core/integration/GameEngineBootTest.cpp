/*
 * Boots the whole game engine against temporary data directories and checks its life from start-up
 * to teardown. Most tests build a BootedGame, which brings up the platform, the world and the
 * engine together, then reach the engine through its global instance and judge it by log lines,
 * files on disk and public state. Those tests need the built package and are skipped without it.
 * The last two do without a booted game: one works on the engine's owner alone, the other on the
 * desktop platform alone.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/menu/GameBoot.h"
#include "game/core/GameEngine.h"
#include "game/player/GameSettings.h"
#include "game/player/PDManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/game/BootedGame.h"

using namespace ug;

namespace {

using ugtest::BootedGame;
using ugtest::BootedGameOptions;

// Gives each test its own data directory and skips it when the package has not been built. A skip
// raised in SetUp keeps the test body from running.
class GameEngineBoot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ugtest::BootedGame::PackageBuilt()) GTEST_SKIP() << "package not built";
  }
  // Outlives the games booted inside a test body, so a second boot in the same test finds what the
  // first one saved.
  ugtest::TempDir data;
};

}  // namespace

TEST_F(GameEngineBoot, StartsInOrderAndFindsTheSaveOnTheSecondRun) {
  {
    // The capture must exist before the boot, since the lines it is after are logged while the
    // game is being constructed.
    engine::LogCapture log;
    BootedGame game({.dataDir = data.Path()});
    ASSERT_TRUE(game.ok) << game.error;
    std::vector<std::string> steps;
    for (const auto& e : log.Entries())
      if (e.text.rfind("GameEngine: ", 0) == 0) steps.push_back(e.text);
    // The whole list is compared, so a missing, extra or reordered step fails the test.
    EXPECT_EQ(steps, (std::vector<std::string>{"GameEngine: start-up", "GameEngine: game data loaded",
                                               "GameEngine: asset catalogues loaded", "GameEngine: settings loaded",
                                               "GameEngine: localisation ready", "GameEngine: new save created",
                                               "GameEngine: start-up complete"}));
    EXPECT_TRUE(GameEngine::Instance()->InMenu());  // the splash is build index 0
    EXPECT_FALSE(GameEngine::Instance()->CheckAndApplyHeeecked().has_value());
  }
  engine::LogCapture log;
  // The first game ended with the block above; this one starts on the directory that now holds its
  // save.
  BootedGame again({.dataDir = data.Path()});
  ASSERT_TRUE(again.ok);
  EXPECT_TRUE(log.Has("GameEngine: save loaded"));
}

TEST_F(GameEngineBoot, MissingGameDataGivesAClearErrorInsteadOfACrash) {
  ugtest::TempDir emptyPackage;
  engine::LogCapture log;
  BootedGame game({.dataDir = data.Path(), .packageDir = emptyPackage.Path()});
  EXPECT_FALSE(game.ok);
  EXPECT_NE(game.error.find("missing or unreadable"), std::string::npos) << game.error;
  // A failed boot still leaves an engine instance behind, so callers must ask IsInitialised and
  // not just whether the instance exists.
  ASSERT_NE(GameEngine::Instance(), nullptr);
  EXPECT_FALSE(GameEngine::Instance()->IsInitialised());
}

TEST_F(GameEngineBoot, SceneChangesResetSpeedAndFocusSavesOnlyInMenus) {
  BootedGame game({.dataDir = data.Path()});
  ASSERT_TRUE(game.ok);
  GameEngine& ge = *GameEngine::Instance();
  ge.SetGameSpeed_Fast();
  // Fast speed and a pause are both in force here, so the scene change has two things to undo.
  ge.PauseGame(true, false);
  EXPECT_EQ(game.world.clock().timeScale(), 0.0f);
  ge.LoadMainMenu();
  EXPECT_EQ(ge.GetGameSpeed(), 1.0f);
  EXPECT_EQ(game.world.clock().timeScale(), 1.0f);
  EXPECT_TRUE(ge.InMenu());

  const auto save = data.Path() / "pddata.bin";
  // With the save gone, the file's return shows that a write took place.
  std::filesystem::remove(save);
  ge.inMenu = false;  // in a level: nothing is saved on focus loss
  ge.LeaveApplication();
  EXPECT_FALSE(std::filesystem::exists(save));
  ge.inMenu = true;
  ge.LeaveApplication();
  EXPECT_TRUE(std::filesystem::exists(save));

  // Energy is full on a new save and notifications are off by default: nothing scheduled.
  EXPECT_TRUE(game.platform->Notifications().Pending().empty());
}

TEST_F(GameEngineBoot, QualityScalesFromTheStartResolution) {
  BootedGame game({.dataDir = data.Path()});
  ASSERT_TRUE(game.ok);
  GameEngine& ge = *GameEngine::Instance();
  ge.AppStartResolution = {1080, 1920, 90};
  // Each row is quality, width, height and refresh rate. From 1080 by 1920, quality 0 gives a
  // third of each side (360 by 640), 1 gives half, and 2 and 7 keep the full size. Only 7 keeps
  // the start rate of 90; the others run at 60.
  const std::tuple<int, int, int, int> cases[] = {{0, 360, 640, 60}, {1, 540, 960, 60}, {2, 1080, 1920, 60},
                                                  {7, 1080, 1920, 90}};
  for (auto [q, w, h, r] : cases) {
    ge.SetBatteryNQuality(q);
    EXPECT_EQ(ge.appliedResolution.width, w) << q;
    EXPECT_EQ(ge.appliedResolution.height, h) << q;
    EXPECT_EQ(ge.appliedResolution.refreshRate, r) << q;
  }
}

TEST_F(GameEngineBoot, TheStartUpSceneLoadedAgainKeepsTheEngineAndDropsItsNewRoot) {
  BootedGame game({.dataDir = data.Path()});
  ASSERT_TRUE(game.ok);
  GameEngine* first = GameEngine::Instance();
  engine::LogCapture log;
  ASSERT_TRUE(game.world.LoadScene(GameBoot::SplashScene));
  game.world.EndFrame();  // the new root wakes
  game.world.EndFrame();  // and is gone
  EXPECT_EQ(GameEngine::Instance(), first);
  EXPECT_EQ(game.engineOwner.Engine(), first);
  EXPECT_TRUE(log.HasPart("GameEngine GO has been created before"));
  int roots = 0;
  // Adds one for each persistent root with the engine's name, as the comparison counts as 0 or 1.
  for (engine::GameObject* r : game.world.persistentScene().GetRootObjects()) roots += r->name() == "GameEngine";
  EXPECT_EQ(roots, 1);
  EXPECT_EQ(game.world.activeScene()->name(), GameBoot::SplashScene);
  for (engine::GameObject* r : game.world.activeScene()->GetRootObjects()) EXPECT_NE(r->name(), "GameEngine");
}

// The platform may outlive the engine (a test's own, a boot after a boot): the remote
// settings completing reach the engine while it lives and nothing once it has gone.
TEST_F(GameEngineBoot, RemoteSettingsCompletionReachesTheEngineOnlyWhileItLives) {
  ugtest::WriteText(data / "remote-settings.json", "{}");  // completes as updated
  for (const bool engineLives : {true, false}) {
    // Declared before the game so that it outlives it, also when the game is reset early.
    DesktopPlatform platform({.dataDir = data.Path(), .packageDir = BootedGame::PackageDir()});
    std::optional<BootedGame> game;
    game.emplace(BootedGameOptions{.dataDir = data.Path(), .attachToLoop = false, .platform = &platform});
    ASSERT_TRUE(game->ok) << game->error;
    const GameEngine* ge = game->Engine();
    if (!engineLives) game.reset();
    // Completion must still be pending here, or the Update below would prove nothing about who
    // gets told.
    ASSERT_FALSE(platform.RemoteSettings().HasCompleted());
    platform.RemoteSettings().Update();  // a handler of a gone engine: use after free
    if (engineLives) {
      EXPECT_TRUE(ge->RemoteSettingUpdated());
    }
  }
}

// The engine lives while its owner does; a second one meanwhile is a wiring mistake.
TEST(GameEngineOwner, OneEngineAtATimeAndTheOwnersEndMakesRoomForTheNext) {
  {
    GameEngineOwner owner;
    ASSERT_NE(owner.Create(nullptr), nullptr);
    EXPECT_EQ(GameEngine::Instance(), owner.Engine());
    GameEngineOwner second;
    // A death test runs its statement in a child process, so the engine owned here survives and
    // the following checks can go on using it. The same owner is refused a second engine just as
    // another owner is.
    EXPECT_DEATH(second.Create(nullptr), "a second game engine while one lives");
    EXPECT_DEATH(owner.Create(nullptr), "a second game engine while one lives");
    // Its level session is composed from what start-up loads.
    EXPECT_DEATH(owner.Engine()->LevelSession(), "the level session asked for before the engine started");
  }
  // Leaving the block destroyed the owner, which must also clear the global instance before
  // another engine can be created.
  EXPECT_EQ(GameEngine::Instance(), nullptr);
  GameEngineOwner next;
  EXPECT_NE(next.Create(nullptr), nullptr);
}

// A master mixer the boot cannot use, missing or broken, is named in its warning.
TEST(DesktopPlatformMixer, WarningNamesTheFile) {
  // Empty content means that no file is written, the missing case. The other is valid JSON with no
  // groups in it, which can be read but not used.
  for (const std::string content : {"", "{\"groups\": []}"}) {
    ugtest::TempDir data, package;
    const auto file = package.Path() / "assets" / "Audio" / "MasterMixer.json";
    if (!content.empty()) ugtest::WriteText(file, content);
    // Set up before the platform, whose constructor already logs the warning.
    engine::LogCapture log;
    BootOptions options;
    options.dataDir = data.Path();
    options.packageDir = package.Path();
    DesktopPlatform platform(options);
    const std::string why = content.empty() ? " cannot be read" : " is unusable";
    EXPECT_TRUE(log.HasPart("master mixer " + file.string() + why)) << content;
  }
}
