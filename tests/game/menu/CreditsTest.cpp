// The credits list: the content file's sections are read as written, malformed files
// are refused, and every text key it uses is translated in the five languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/io/Files.h"
#include "game/menu/MMCreditsPane.h"

using namespace ug;

TEST(Credits, SectionsAreReadAndMalformedListsRefused) {
  std::vector<MMCreditsSection> s;
  std::string error;
  // The number 3 is skipped without failing the parse, and the second section has no Lines at all,
  // which yields an empty list.
  ASSERT_TRUE(MMCreditsPane::ParseCredits(R"({"Sections": [{"Title": "~A", "Lines": ["x", "~B", 3]}, {"Title": "C"}]})",
                                          s, error));
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].Title, "~A");
  EXPECT_EQ(s[0].Lines, (std::vector<std::string>{"x", "~B"})) << "a line that is not text is left out";
  EXPECT_TRUE(s[1].Lines.empty());
  // The last entry has Lines but no Title, so a title is required while lines are optional. On the
  // first pass s still holds the two sections parsed above, so finding it empty shows that a
  // refusal clears earlier results.
  for (const char* bad : {"", "[]", "{ not json", R"({"Sections": 3})", R"({"Sections": [{"Lines": []}]})"}) {
    EXPECT_FALSE(MMCreditsPane::ParseCredits(bad, s, error)) << bad;
    EXPECT_TRUE(s.empty()) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(Credits, EveryKeyOfTheContentFileIsTranslated) {
  const std::filesystem::path content = std::filesystem::path(UG_SOURCE_DIR) / "content";
  const auto text = engine::ReadTextFile(content / "menu" / "credits.json");
  ASSERT_TRUE(text);
  std::vector<MMCreditsSection> sections;
  std::string error;
  ASSERT_TRUE(MMCreditsPane::ParseCredits(*text, sections, error)) << error;
  // Added by hand, so it is checked whether or not the credits list mentions it.
  std::vector<std::string> keys{"~CreditsVersion"};
  for (const MMCreditsSection& s : sections) {
    keys.push_back(s.Title);
    keys.insert(keys.end(), s.Lines.begin(), s.Lines.end());
  }
  for (const char* lang : {"en", "ja", "ko", "zhhans", "zhhant"}) {
    const auto file = engine::ReadTextFile(content / "strings" / (std::string(lang) + ".json"));
    ASSERT_TRUE(file) << lang;
    // Stored by value on purpose: the parsed document is a temporary, and a reference into it
    // would dangle after this statement.
    const nlohmann::json strings = nlohmann::json::parse(*file)["strings"];
    for (const std::string& k : keys) {
      // Titles and lines may be literal text such as names; a leading ~ marks the ones that need a
      // translation.
      if (k.rfind('~', 0) == 0) {
        EXPECT_TRUE(strings.contains(k)) << lang << " lacks " << k;
      }
    }
  }
}
