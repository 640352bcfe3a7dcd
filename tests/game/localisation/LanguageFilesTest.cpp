/*
 * Runs the language source checker over the authored strings and over a folder of deliberately
 * faulty files, then builds the packed files into a temporary package and loads them back through
 * LocalisationManager. Problems gather as text in a vector, which the tests either print or search
 * for fragments. The build test points the global package folder at its temporary directory before
 * the manager loads, and clears it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "game/localisation/LanguageFiles.h"
#include "game/localisation/LocalisationManager.h"
#include "tests/support/TempDir.h"

namespace ug {
namespace {

namespace fs = std::filesystem;
const fs::path kStrings = fs::path(UG_SOURCE_DIR) / "content/strings";

// Matches a fragment, so an expectation such as "ko.json: not a language source" holds even if a
// folder path precedes it.
bool HasProblem(const std::vector<std::string>& problems, const std::string& part) {
  for (const auto& p : problems)
    if (p.find(part) != std::string::npos) return true;
  return false;
}

TEST(LanguageFiles, AuthoredSourcesAreCompleteInEveryLanguage) {
  std::vector<std::string> problems;
  EXPECT_TRUE(CheckLanguageSources(kStrings, {"Pack_1000_T", "Level_1000_1_T", "50000101", "1000101"}, problems));
  for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST(LanguageFiles, CheckReportsGapsAndLeftoverEnglish) {
  ugtest::TempDir dir;
  // Between them the two texts plant the gaps: ~Gone is absent from ja, ~Extra is absent from en
  // and blank in ja, and "1" reads the same in both.
  const char* en = R"({"strings": {"~Play": "Play", "~Gone": "Only here", "1": "Moon Lantern"}})";
  const char* other = R"({"strings": {"~Play": "Play the level", "1": "Moon Lantern", "~Extra": "  "}})";
  ugtest::WriteText(dir / "en.json", en);
  ugtest::WriteText(dir / "ja.json", other);
  ugtest::WriteText(dir / "ko.json", "{ broken");
  ugtest::WriteText(dir / "zhhans.json", R"({"strings": {"~Play": "开始", "~Gone": "只有", "1": "月灯"}})");
  // zhhant.json is missing.
  std::vector<std::string> problems;
  EXPECT_FALSE(CheckLanguageSources(dir.Path(), {"~Needed"}, problems));
  EXPECT_TRUE(HasProblem(problems, "key ~Gone is missing from language ja"));
  EXPECT_TRUE(HasProblem(problems, "key ~Extra is missing from language en"));
  EXPECT_TRUE(HasProblem(problems, "key ~Needed is missing from language zhhans"));
  // No source holds this key and the call does not pass it, so the checker must require it by
  // itself.
  EXPECT_TRUE(HasProblem(problems, "key ~AppEnergyRecharged is missing from language en"));
  EXPECT_TRUE(HasProblem(problems, "key 1 is still in English in language ja"));
  EXPECT_FALSE(HasProblem(problems, "key ~Play is still in English"));  // translated differently
  EXPECT_TRUE(HasProblem(problems, "empty text for ~Extra"));
  EXPECT_TRUE(HasProblem(problems, "ko.json: not a language source"));
  EXPECT_TRUE(HasProblem(problems, "zhhant.json: cannot be read"));
}

TEST(LanguageFiles, BuildWritesFilesTheGameReads) {
  ugtest::TempDir package;
  std::vector<std::string> problems;
  engine::SetLogConsoleEnabled(false);
  const bool built = BuildLanguageFiles(kStrings, package / "assets", problems);
  // Restored before the assertion, because a failing ASSERT_TRUE returns from the test and would
  // leave console logging off.
  engine::SetLogConsoleEnabled(true);
  for (const auto& p : problems) ADD_FAILURE() << p;
  ASSERT_TRUE(built);
  for (const LanguageFileItem& item : DefaultLanguageList()) {
    EXPECT_TRUE(fs::exists(package / "assets" / item.file)) << item.file;
    EXPECT_FALSE(fs::exists(package / "assets" / (item.file + ".bak"))) << item.file;
    EXPECT_TRUE(fs::exists(package / "assets" / "Fonts" / item.font.file)) << item.font.file;
  }
  engine::SetPackageFolder(package.Path());
  {
    LocalisationManager m(DefaultLanguageList(), DefaultCommonFont());
    struct Case { int32_t idx; const char* title; const char* lantern; };
    for (const Case& c : {Case{0, "The Great Tree", "Firefly Lantern"}, Case{1, "大樹の物語", "蛍のランタン"},
                          Case{2, "큰 나무 이야기", "반딧불 랜턴"}, Case{3, "大树物语", "萤火灯笼"},
                          Case{4, "大樹物語", "螢火燈籠"}}) {
      ASSERT_TRUE(m.LoadLocalisationData(c.idx, c.idx)) << c.idx;
      EXPECT_TRUE(m.IsReady());
      // The string key and the integer key below are looked up in separate tables, so both are
      // sampled.
      EXPECT_EQ(m.GetText("Pack_1000_T"), c.title);
      EXPECT_EQ(m.GetText(50000101), c.lantern);
      // Searching backwards from position 0 tests the prefix alone; a missing key would come back
      // as "nil-~AvailMap".
      EXPECT_EQ(m.GetText("~AvailMap").rfind("nil-", 0), std::string::npos);
    }
  }
  engine::SetPackageFolder({});
}

TEST(LanguageFiles, TrimHandlesWideSpaces) {
  // U+3000 and U+00A0 take several bytes in UTF-8, so trimming has to recognise whole characters.
  EXPECT_EQ(TrimText(" \t\u3000 key\u00a0\n"), "key");
  EXPECT_EQ(TrimText("\u3000"), "");
  EXPECT_EQ(TrimText("in ner"), "in ner");
}

}  // namespace
}  // namespace ug
