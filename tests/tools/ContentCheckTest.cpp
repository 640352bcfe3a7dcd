/*
 * Tests that the content checker accepts good sources and names the file and record of bad ones.
 * Most cases start from the minimal fixture, spoil one thing in its in-memory JSON, write it to a
 * temporary folder, then load and check it. The last test instead damages copies of the shipped
 * content as raw text and runs both the check and the build on them. Expected messages are matched
 * as substrings of all the problems joined together, so changing the checker's wording means
 * changing the texts here too.
 */
#include "tools/ContentCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/TempDir.h"
#include "tests/tools/ContentFixture.h"
#include "engine/io/Files.h"
#include "tools/Content.h"
#include "tools/ContentBuild.h"

namespace ug::tools {
namespace {

using json = nlohmann::json;

// Loading and checking append to the same list, and the check runs even when loading reported
// something, so a case may expect a message from either step. The temporary folder lives only for
// this call; the returned strings are all that outlives it.
std::vector<std::string> Check(const ugtest::ContentFixture& fixture) {
  ugtest::TempDir dir;
  fixture.WriteTo(dir.Path());
  std::vector<std::string> problems;
  Content content;
  LoadContent(dir.Path(), content, problems);
  CheckContent(content, problems);
  return problems;
}

// One problem per line, and an empty string for none, so comparing the result with "" prints each
// unexpected problem when the test fails.
std::string Joined(const std::vector<std::string>& problems) {
  std::string out;
  for (const auto& p : problems) out += p + "\n";
  return out;
}

// The counts at the end guard the empty problem list: content that had loaded as nothing could
// also have nothing to complain about.
TEST(ContentCheck, TheMinimalFixtureAndTheShippedContentPass) {
  EXPECT_EQ(Joined(Check(ugtest::ContentFixture::Minimal())), "");

  std::vector<std::string> problems;
  Content content;
  LoadContent(std::filesystem::path(UG_SOURCE_DIR) / "content", content, problems);
  CheckContent(content, problems);
  EXPECT_EQ(Joined(problems), "");
  EXPECT_EQ(content.packs.size(), 5u);
  EXPECT_EQ(content.towers.data.towerList.size(), 25u);
}

struct BadCase {
  const char* name;
  // Gets the fixture's files keyed by path relative to the content folder, and may change, add or
  // erase entries.
  std::function<void(std::map<std::string, json>&)> breakIt;
  const char* expected;  // one problem must contain this
};

// The event file of pack 1000, the one the event cases spoil.
const std::string kStory = "levels/events/le1000.json";

// Index is the position in the list, not the event id: in the minimal fixture 0 is the LEVEL_Start
// record (id 1) and 1 is the WAVE_Standard record (id 2). The result refers into the map, so
// assigning to it edits the fixture.
json& Event(std::map<std::string, json>& f, int index) { return f[kStory]["eventList"][index]; }

// Each case relies on values of the minimal fixture, such as lanterns 1 and 2, creature 3000101
// and a single level per pack, so a change there can turn a case into a different problem or into
// none.
const BadCase kCases[] = {
    {"cutscene scene not in the cutscene list",
     [](auto& f) {
       // No event leads to id 90, since the wave before it ends its chain with -1; the record must
       // be checked all the same.
       f[kStory]["eventList"].push_back({{"Id", 90}, {"NextId", -1}, {"GType", "CUTSCENE"}, {"B_ExternalScene", true},
                                         {"I_CutsceneAnimId", 1}, {"F_CutsceneAnimSpeed", 1.0}, {"S_SceneName", "CS_Nope"}});
     },
     "event 90 (CUTSCENE): S_SceneName \"CS_Nope\" is not a cutscene of art/cutscenes.json"},
    {"duplicate tower id", [](auto& f) { f["tables/tower.json"]["towerList"][1]["Id"] = 1000101; },
     "tables/tower.json: tower 1000101: duplicate id"},
    {"tower level against id", [](auto& f) { f["tables/tower.json"]["towerList"][2]["Level"] = 4; },
     "tower 1000103: the last two digits of the id must be its Level 4"},
    {"unknown sprite key", [](auto& f) { f["tables/creature.json"]["creatureList"][0]["SpriteKey"] = "Nope"; },
     "tables/creature.json: creature 3000101: SpriteKey \"Nope\" is not in catalogues/GDASprite.json"},
    {"unknown enum name", [](auto& f) { f["tables/creature.json"]["creatureList"][0]["ElementalType"] = "Air"; },
     "ElementalType: unknown name \"Air\""},
    {"NextId to nowhere", [](auto& f) { Event(f, 1)["NextId"] = 9; },
     "levels/events/le1000.json: event 2 (WAVE_Standard): NextId 9 names no event (use -1 to end a chain)"},
    {"NextId missing", [](auto& f) { Event(f, 1).erase("NextId"); }, "event 2 (WAVE_Standard): NextId missing"},
    {"type without behaviour",
     [](auto& f) { f[kStory]["eventList"].push_back({{"Id", 3}, {"NextId", -1}, {"GType", "LEVEL_TowerBuild"}}); },
     "event 3 (LEVEL_TowerBuild): event type has no behaviour in the game"},
    {"unknown type name", [](auto& f) { Event(f, 1)["GType"] = "WAVE_Huge"; }, "unknown event type \"WAVE_Huge\""},
    {"unknown type number", [](auto& f) { Event(f, 1)["GType"] = 555; }, "event 2: unknown event type 555"},
    {"slot of the wrong kind", [](auto& f) { Event(f, 1)["F_StartTime"] = "soon"; },
     "F_StartTime must be a number, found \"soon\""},
    {"bool slot given a number", [](auto& f) { Event(f, 0)["B_HasAvatar"] = 1; }, "B_HasAvatar must be a bool"},
    {"slot of another type", [](auto& f) { Event(f, 1)["I_PathId"] = 0; },
     "\"I_PathId\" is not a slot of this event type"},
    {"missing slot", [](auto& f) { Event(f, 1).erase("F_PathId"); }, "event 2 (WAVE_Standard): slot F_PathId missing"},
    {"unknown creature in a wave", [](auto& f) { Event(f, 1)["Creatures"][1] = 3009999; },
     "creature 3009999 is not in tables/creature.json"},
    {"duplicate event id", [](auto& f) { Event(f, 1)["Id"] = 1; }, "le1000.json: event 1: duplicate id"},
    {"no start record", [](auto& f) { Event(f, 0)["GType"] = "UI_Fade"; }, "needs exactly one LEVEL_Start record, has 0"},
    {"combo with an unknown lantern", [](auto& f) { f["tables/combo.json"]["comboList"][0]["Slots"] = {-1, -1, -1, 1, 5}; },
     "tables/combo.json: combo 1: lantern 5 is not in tables/lantern.json"},
    {"combo slots not ascending", [](auto& f) { f["tables/combo.json"]["comboList"][0]["Slots"] = {2, 1, -1, -1, -1}; },
     "combo 1: Slots must be ascending (-1 first)"},
    {"lantern without its id sprite",
     [](auto& f) { f["catalogues/GDASprite.json"]["AssetList"].erase(f["catalogues/GDASprite.json"]["AssetList"].size() - 1); },
     "lantern 2: sprite of the lantern id \"2\" is not in catalogues/GDASprite.json"},
    {"level without its event file", [](auto& f) { f["levels/lp1000.json"]["levelList"][0]["LEFilename"] = "le9999.bin"; },
     "levels/lp1000.json: level 1000:1: LEFilename \"le9999.bin\" has no source in levels/events"},
    {"depends on an unknown pack", [](auto& f) { f["levels/lp2000.json"]["DependLevelPackId"] = 4242; },
     "levels/lp2000.json: pack 2000: DependLevelPackId 4242 names no pack"},
    {"depends on an unknown level",
     [](auto& f) {
       // Pack 1000 exists, so the pack id passes and only the level is wrong: its one level has id
       // 1, not 7.
       f["levels/lp2000.json"]["DependLevelPackId"] = 1000;
       f["levels/lp2000.json"]["DependLevelItemId"] = 7;
     },
     "DependLevelItemId 7 is not a level of pack 1000"},
    {"reward lantern unknown",
     [](auto& f) {
       // The type is set along with the code, so that 77 is read as a lantern id; the fixture has
       // only lanterns 1 and 2.
       f["levels/lp3000.json"]["RewardType"] = "Lantern";
       f["levels/lp3000.json"]["RewardCode1"] = 77;
     },
     "pack 3000: reward lantern 77 is not in tables/lantern.json"},
    {"pack the game loads is missing", [](auto& f) { f.erase("levels/lp3001.json"); },
     "levels: pack 3001 is missing (the game loads it)"},
    {"bad date", [](auto& f) { f["levels/lp3002.json"]["SDate"] = "someday"; }, "SDate: not a date: someday"},
    {"fixed clip missing",
     [](auto& f) {
       // The size is read again on each pass, so erasing during the walk stays within the list.
       auto& list = f["catalogues/GDAAudio.json"]["AssetList"];
       for (size_t i = 0; i < list.size(); ++i)
         if (list[i]["key"] == "novo") list.erase(i);
     },
     "catalogues/GDAAudio.json: fixed keys: clip \"novo\" is not in catalogues/GDAAudio.json"},
    {"duplicate catalogue key",
     [](auto& f) { f["catalogues/GDAVideo.json"]["AssetList"] = {{{"key", "V"}}, {{"key", "V"}}}; },
     "catalogues/GDAVideo.json: video \"V\": duplicate key"},
    {"curve set short of curves",
     [](auto& f) {
       for (auto& set : f["catalogues/GDAAnimCurveData.json"]["AssetList"])
         if (set["key"] == "DamageText") {
           // Index 2 is the last of the three curves. Its name goes too, so the two lists stay the
           // same length and the count of curves is what is reported.
           set["CurveList"].erase(2);
           set["CurveNameList"].erase(2);
         }
     },
     "curve set \"DamageText\": needs 3 curves, has 2"},
    {"level scene without a source",
     [](auto& f) { f["scenes/S2.json"] = {{"SceneName", "S2"}}; },
     "levels/lp1000.json: level 1000:1: SceneName \"S1\" has no source in scenes"},
    {"path the scene does not have",
     [](auto& f) {
       // The minimal fixture has no scene sources and still passes, so the case adds the scene its
       // levels name. One path means 0 is the only valid index, and the wave asks for 1.
       f["scenes/S1.json"] = {{"SceneName", "S1"}, {"CreaturePaths", json::array({json::object()})},
                              {"TowerGroups", json::array({{{"Spots", json::array({1, 2})}}})}};
       Event(f, 1)["F_PathId"] = 1;
     },
     "levels/events/le1000.json: event 2 (WAVE_Standard): creature path 1 is not in scenes/S1.json (used by level "
     "1000:1), which has 1"},
    {"broken JSON", [](auto& f) { f["tables/lantern.json"] = "not an object"; }, "tables/lantern.json: $: expected an object"},
};

// Each case gets a fresh fixture, so damage never carries over to the next. Only the expected text
// has to be present: one change may raise further problems, as when the start record's type is
// replaced while its slots stay.
TEST(ContentCheck, EachKindOfProblemIsReportedWithFileAndRecord) {
  for (const auto& c : kCases) {
    auto fixture = ugtest::ContentFixture::Minimal();
    c.breakIt(fixture.files);
    const auto problems = Check(fixture);
    const std::string all = Joined(problems);
    EXPECT_NE(all.find(c.expected), std::string::npos) << c.name << "\n  wanted: " << c.expected << "\n  got:\n" << all;
  }
}

// Damaged sources fail the check and the build by name, never by crashing: a truncated
// art or mixer definition (read by the game as authored) and a table nested 50,000 deep.
TEST(ContentCheck, DamagedOrDeepSourcesAreRefusedNamingTheFile) {
  namespace fs = std::filesystem;
  const fs::path shipped = fs::path(UG_SOURCE_DIR) / "content";
  struct Damage {
    std::string file;
    // Takes the file's shipped text and returns what to write in its place, so a case can cut the
    // real text in half or ignore it altogether.
    std::function<std::string(const std::string&)> change;
    std::string expected;
  };
  // The brackets balance, so this is well-formed JSON and can be refused only for its depth,
  // 50,000 against a limit of 200.
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  // The art and mixer files are each tried twice: once cut so that they do not parse, and once as
  // valid JSON without the content needed, since these fail at different steps.
  const std::vector<Damage> cases = {
      {"art/models.json", [](const std::string& t) { return t.substr(0, t.size() / 2); },
       "art/models.json: not valid JSON"},
      {"art/models.json", [](const std::string&) { return std::string("{\"palette\": {}}"); },
       "art/models.json: no \"models\" table"},
      {"audio/MasterMixer.json", [](const std::string& t) { return t.substr(0, t.size() / 2); },
       "audio/MasterMixer.json: not valid JSON"},
      {"audio/MasterMixer.json", [](const std::string&) { return std::string("{\"groups\": []}"); },
       "audio/MasterMixer.json: Audio mixer 'MasterMixer': no groups"},
      {"tables/tower.json", [&](const std::string&) { return deep; },
       "tables/tower.json: nested deeper than 200 levels"},
      {"levels/lp1000.json", [&](const std::string&) { return "{\"levelList\": " + deep + "}"; },
       "levels/lp1000.json: nested deeper than 200 levels"},
  };
  for (const Damage& d : cases) {
    ugtest::TempDir dir;
    // A new copy for each case keeps the shipped sources untouched and leaves exactly one damaged
    // file in the tree.
    fs::copy(shipped, dir.Path() / "content", fs::copy_options::recursive);
    const fs::path file = dir.Path() / "content" / d.file;
    const auto text = engine::ReadTextFile(file);
    // Without the original text there is nothing to damage, so the whole test stops here instead
    // of moving on to the next case.
    ASSERT_TRUE(text) << d.file;
    ugtest::WriteText(file, d.change(*text));

    std::vector<std::string> checked;
    EXPECT_FALSE(CheckContentDir(dir.Path() / "content", checked)) << d.expected;
    EXPECT_NE(Joined(checked).find(d.expected), std::string::npos) << Joined(checked);
    std::vector<std::string> built;
    // The build gets the same damaged tree but its own problem list, so the message has to come
    // from the build itself and not from the check above.
    EXPECT_FALSE(BuildContent(dir.Path() / "content", dir.Path() / "assets", built)) << d.expected;
    EXPECT_NE(Joined(built).find(d.expected), std::string::npos) << Joined(built);
    EXPECT_FALSE(fs::exists(dir.Path() / "assets" / "Art")) << "nothing is packaged";
  }
}

}  // namespace
}  // namespace ug::tools
