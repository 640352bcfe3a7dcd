// A level run on a save that never chose a language reads the desktop's language (or
// English) for that run only; a language the player chose is kept.
#include <gtest/gtest.h>

#include "game/core/GameEngine.h"
#include "game/player/GameSettings.h"
#include "game/core/LevelRunLanguage.h"
#include "game/localisation/LocalisationManager.h"
#include "tests/support/game/BootedGame.h"

using namespace ug;

namespace {

// Each test boots its own game and compares two objects: the settings, which keep the player's
// choice, and the localisation manager, which holds the language in use. UseLevelRunLanguage
// returns true when it puts a language into the manager for the run and false when a choice
// already stands. In either case the tests expect the settings' text index to stay as it was.
class LevelRunLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ugtest::BootedGame::PackageBuilt()) GTEST_SKIP() << "package not built";
  }
};

TEST_F(LevelRunLanguage, UnchosenLanguageReadsEnglishWithoutVoiceAndStaysUnchosen) {
  ugtest::BootedGame game;
  ASSERT_TRUE(game.ok);
  GameSettings& settings = *GameEngine::Instance()->Settings();
  LocalisationManager& loc = *GameEngine::Instance()->Localisation();
  // An index of -1 means no language was chosen, the state this test depends on.
  ASSERT_EQ(settings.TextIndex(), -1);
  // With no language loaded, GetText answers "nil-" and the key, so real text further down shows
  // that a language was loaded.
  EXPECT_EQ(loc.GetText("Dlg_1000_1_1"), "nil-Dlg_1000_1_1");

  EXPECT_TRUE(UseLevelRunLanguage(settings, loc, "Unknown"));
  EXPECT_EQ(loc.GetText("Dlg_1000_1_1"), "Creatures are climbing the Great Tree! I have to stop them.");
  EXPECT_EQ(loc.TextIndex(), 0);
  EXPECT_EQ(loc.VoiceIndex(), LocalisationManager::NoVoiceIndex);
  EXPECT_EQ(loc.GetVO("VO_Dlg_1000_1_1"), nullptr);
  // The choice is still the splash's to make.
  EXPECT_EQ(settings.TextIndex(), -1);
  EXPECT_EQ(settings.VoiceIndex(), -1);
}

TEST_F(LevelRunLanguage, UnchosenLanguageReadsTheDesktopsLanguage) {
  ugtest::BootedGame game;
  ASSERT_TRUE(game.ok);
  GameSettings& settings = *GameEngine::Instance()->Settings();
  LocalisationManager& loc = *GameEngine::Instance()->Localisation();
  const struct {
    const char* system;
    int32_t index;
  } cases[] = {{"English", 0}, {"Japanese", 1}, {"Korean", 2}, {"ChineseSimplified", 3}, {"ChineseTraditional", 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(TextIndexForSystemLanguage(loc, c.system), c.index) << c.system;
  }
  // The lookup itself has no fallback: "Unknown" gives -1 here, while UseLevelRunLanguage turns
  // the same name into index 0.
  EXPECT_EQ(TextIndexForSystemLanguage(loc, "Unknown"), -1);

  EXPECT_TRUE(UseLevelRunLanguage(settings, loc, "ChineseTraditional"));
  EXPECT_EQ(loc.TextIndex(), 4);
  // rfind from position 0 can match only at the start, so a missing text would give 0 and fail.
  EXPECT_NE(loc.GetText("Dlg_1000_1_1").rfind("nil-", 0), 0u);
  EXPECT_EQ(settings.TextIndex(), -1);
}

TEST_F(LevelRunLanguage, ChosenLanguageIsKept) {
  ugtest::BootedGame game;
  ASSERT_TRUE(game.ok);
  GameSettings& settings = *GameEngine::Instance()->Settings();
  LocalisationManager& loc = *GameEngine::Instance()->Localisation();
  settings.SetLanguageIndex(1, 1);
  ASSERT_TRUE(loc.LoadLocalisationData(1, 1));
  const std::string japanese = loc.GetText("Dlg_1000_1_1");

  // Korean would be index 2, so an index still at 1 shows the desktop's language was not applied.
  EXPECT_FALSE(UseLevelRunLanguage(settings, loc, "Korean"));
  EXPECT_EQ(loc.TextIndex(), 1);
  EXPECT_EQ(loc.VoiceIndex(), 1);
  EXPECT_EQ(loc.GetText("Dlg_1000_1_1"), japanese);
}

}  // namespace
