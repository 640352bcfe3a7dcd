// The shipped content builds into a package the game loads, and every packaged
// file survives dump and pack unchanged.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "game/data/GDAssetLoad.h"
#include "game/data/GDManager.h"
#include "game/localisation/GDString.h"
#include "tests/support/TempDir.h"
#include "tools/Content.h"
#include "tools/ContentBuild.h"
#include "tools/ContentJson.h"
#include "tools/HashedFile.h"
#include "tools/RootRegistry.h"

namespace ug::tools {
namespace {

namespace fs = std::filesystem;

// Builds the shipped content once and lets the tests below share the result. Tests that alter
// files work on a copy, since a change to the shared package would reach the others.
class PackageBuild : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The repacking test finds its root type by class name through FindRoot, so the types are
    // registered before any test runs. GDStringPack is registered separately from the game data
    // roots.
    RegisterGameDataRoots();
    RegisterRootType<GDStringPack>();
    dir_ = new ugtest::TempDir();
    std::vector<std::string> problems;
    built_ = BuildContent(fs::path(UG_SOURCE_DIR) / "content", dir_->Path() / "assets", problems);
    // Each reported problem becomes a failure of its own, even if the build as a whole returns
    // true.
    for (const auto& p : problems) ADD_FAILURE() << p;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::vector<fs::path> BinFiles() {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir_->Path() / "assets"))
      if (e.path().extension() == ".bin") files.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes the files come up in the same order on
    // every run.
    std::sort(files.begin(), files.end());
    return files;
  }
  static inline ugtest::TempDir* dir_ = nullptr;
  static inline bool built_ = false;
};

TEST_F(PackageBuild, TheGameLoadsTheBuiltPackage) {
  ASSERT_TRUE(built_);
  // The package folder is a global setting. It names the parent of assets, and the test puts the
  // default back when it is done.
  engine::SetPackageFolder(dir_->Path());
  {
    // The inner block destroys gd before the package folder is reset.
    auto gd = GDManager::Create();
    ASSERT_TRUE(gd->Load());
    // An intact package must leave this flag unset; the flipped-byte test below expects it set.
    EXPECT_FALSE(gd->HasBeenHeeecked());
    EXPECT_EQ(gd->GetBaseTowerList(), (std::vector<int32_t>{1000101, 1000201, 1000301, 1000401, 1000501}));
    EXPECT_GE(gd->GetStoryLevelPack().levelList.size(), 6u);
    EXPECT_EQ(gd->GetQuestList().size(), 1u);
    EXPECT_EQ(gd->GetChallengeList().size(), 3u);
    for (int32_t lantern : {50000101, 50020102, 50000302, 50000202}) EXPECT_NE(gd->GetLanternItemById(lantern), nullptr);
    EXPECT_EQ(gd->Get2ComboList().size() + gd->Get3ComboList().size() + gd->Get4ComboList().size() +
                  gd->Get5ComboList().size(),
              12u);
    // Every level's event file is there.
    for (const auto* packs : {&gd->GetQuestList(), &gd->GetChallengeList()})
      for (const auto& pack : *packs)
        for (const auto& level : pack.levelList)
          EXPECT_TRUE(fs::exists(dir_->Path() / "assets/Level" / std::string(level.LEFilename))) << level.LEFilename;
  }
  engine::SetPackageFolder({});
}

TEST_F(PackageBuild, TheCataloguesHoldTheKeysTheGameAsksFor) {
  ASSERT_TRUE(built_);
  engine::SetPackageFolder(dir_->Path());
  GDAssetPrefab prefabs;
  GDAssetSprite sprites;
  GDAssetAudio audio;
  GDAssetVideo video;
  GDAssetAnimCurveData curves;
  EXPECT_TRUE(LoadAssetCatalogue(prefabs));
  EXPECT_TRUE(LoadAssetCatalogue(sprites));
  EXPECT_TRUE(LoadAssetCatalogue(audio));
  EXPECT_TRUE(LoadAssetCatalogue(video));
  EXPECT_TRUE(LoadAssetCatalogue(curves));
  EXPECT_NE(prefabs.GetAsset("DamageTextSS"), nullptr);
  EXPECT_NE(sprites.GetAsset("WPIUnknown"), nullptr);
  EXPECT_NE(audio.GetAsset("novo"), nullptr);
  // Asserted, because the next line dereferences the optional.
  ASSERT_TRUE(prefabs.GetAssetByTag(GDATag::Tower).has_value());
  EXPECT_EQ(prefabs.GetAssetByTag(GDATag::Tower)->size(), 5u);
  const AssetData_AnimCurveSet* chain = curves.GetAsset("ChainTower");
  ASSERT_NE(chain, nullptr);
  EXPECT_FLOAT_EQ(chain->GetFloat(0, 0), 1.2f);
  EXPECT_FLOAT_EQ(chain->GetCurve(0)->Evaluate(0.5f), 0.5f);

  // With no catalogue to find, loading must return false and a lookup in the empty catalogue must
  // still answer with null.
  engine::SetPackageFolder(dir_->Path() / "nowhere");
  GDAssetSprite missing;
  EXPECT_FALSE(LoadAssetCatalogue(missing));
  EXPECT_EQ(missing.GetAsset("WPIUnknown"), nullptr);
  engine::SetPackageFolder({});
}

// Takes each file from bytes to JSON and back to bytes, so anything the dump drops or changes
// shows up as a difference.
TEST_F(PackageBuild, EveryFileDumpsWithAGoodDigestAndPacksBackToTheSameBytes) {
  ASSERT_TRUE(built_);
  const auto files = BinFiles();
  // A lower bound, so the loop cannot pass by finding few or no files.
  EXPECT_GE(files.size(), 29u);
  for (const auto& file : files) {
    std::string error;
    auto dump = DumpHashedFile(file, &error);
    ASSERT_TRUE(dump) << error;
    EXPECT_TRUE((*dump)["digestOk"].get<bool>()) << file;
    // gdtool dump streams the same text without building the tree.
    std::string streamed;
    EXPECT_TRUE(WriteHashedFileDump(file, [&](std::string_view piece) { streamed.append(piece); }, &error)) << error;
    EXPECT_EQ(streamed, dump->dump(2) + "\n") << file;
    // The dump records the class of its root object, and that name selects the pack function that
    // rebuilds the body.
    const std::string cls = (*dump)["root"]["$class"].get<std::string>();
    const RootType* root = FindRoot(cls);
    ASSERT_NE(root, nullptr) << cls;
    std::vector<uint8_t> body;
    std::vector<std::string> problems;
    ASSERT_TRUE(root->pack(nlohmann::json((*dump)["root"]), body, problems)) << file << ": " << (problems.empty() ? "" : problems[0]);
    // Lies beside assets, not inside it, so BinFiles does not list it. Each round overwrites it.
    const fs::path again = dir_->Path() / "again.bin";
    ASSERT_TRUE(WriteHashedFile(again, body, &error)) << error;
    // The files are compared whole, so the digest has to come out the same as well as the body.
    EXPECT_EQ(engine::ReadFile(again), engine::ReadFile(file)) << file;
  }
}

TEST_F(PackageBuild, AFlippedByteIsReportedNotRefused) {
  ASSERT_TRUE(built_);
  ugtest::TempDir copy;
  fs::copy(dir_->Path() / "assets", copy.Path() / "assets", fs::copy_options::recursive);
  const fs::path tower = copy.Path() / "assets/tower.bin";
  {
    // Opening for both reading and writing keeps the existing contents; opening for output alone
    // would empty the file. The block closes the stream, so the byte is on disk before the dump
    // reads it.
    std::fstream f(tower, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(fs::file_size(tower) - 40));  // a float of the last record
    f.put('\x7f');
  }
  std::string error;
  auto dump = DumpHashedFile(tower, &error);
  ASSERT_TRUE(dump) << error;
  // A wrong digest is reported in the dump, which still succeeds.
  EXPECT_FALSE((*dump)["digestOk"].get<bool>());

  engine::SetPackageFolder(copy.Path());
  {
    auto gd = GDManager::Create();
    // The game does likewise: it loads the altered package, raises its flag and still has all 25
    // towers.
    EXPECT_TRUE(gd->Load());
    EXPECT_TRUE(gd->HasBeenHeeecked());
    EXPECT_EQ(gd->GetTowerPack().towerList.size(), 25u);
  }
  engine::SetPackageFolder({});

  auto tiny = copy.Path() / "tiny.bin";
  // Five bytes, fewer than the digest alone needs. The temporary stream closes at the end of the
  // statement, before the file is read.
  std::ofstream(tiny, std::ios::binary) << "short";
  EXPECT_FALSE(DumpHashedFile(tiny, &error));
  EXPECT_NE(error.find("shorter than its 32-byte digest"), std::string::npos) << error;
}

// Turns every event of the shipped content into JSON and back and expects an equal record.
TEST(ContentJson, EventsSurviveTheNamedSlotFormBothWays) {
  Content content;
  std::vector<std::string> problems;
  LoadContent(fs::path(UG_SOURCE_DIR) / "content", content, problems);
  ASSERT_TRUE(problems.empty()) << problems[0];
  size_t checked = 0;
  for (const auto& [name, events] : content.events) {
    for (const auto& e : events.data.eventList) {
      GDLEItem back;
      ASSERT_TRUE(EventFromJson(EventToJson(e), back, name, problems)) << problems.back();
      EXPECT_EQ(back, e) << name << " event " << e.Id;
      ++checked;
    }
  }
  // Guards against a pass in which no events, or hardly any, were compared.
  EXPECT_GT(checked, 100u);

  // A list longer than its named slots is kept whole.
  GDLEItem odd;
  odd.Id = 4;
  odd.NextId = -1;
  odd.GType = GDLEType::UI_Fade;
  odd.lFloat = {1, 2, 3};
  odd.lInt = {5};
  const auto j = EventToJson(odd);
  // The list appears under its own name with all three values, so none is lost for want of a named
  // slot.
  EXPECT_EQ(j["lFloat"].size(), 3u);
  EXPECT_EQ(j["GType"], "UI_Fade");
  GDLEItem back;
  ASSERT_TRUE(EventFromJson(j, back, "odd", problems));
  EXPECT_EQ(back, odd);
}

TEST(ContentJson, DatesAndNames) {
  int64_t ticks = 0;
  // A date may come with or without a time of day; both forms must agree with DateTimeTicks.
  ASSERT_TRUE(ParseDateTicks("2027-01-31T23:59:59", ticks));
  EXPECT_EQ(ticks, DateTimeTicks(2027, 1, 31, 23, 59, 59));
  ASSERT_TRUE(ParseDateTicks("2027-01-31", ticks));
  EXPECT_EQ(ticks, DateTimeTicks(2027, 1, 31));
  // Month 13 fits the pattern of a date but is still refused.
  EXPECT_FALSE(ParseDateTicks("2027-13-01", ticks));
  EXPECT_FALSE(ParseDateTicks("tomorrow", ticks));

  std::vector<std::string> problems;
  GDLevelPack pack;
  // Content files give enum values by name. RewardType is compared as a plain number below, so
  // "Lantern" has to be turned into 3 while reading.
  ASSERT_TRUE(RecordFromContent(nlohmann::json{{"Id", 3001}, {"Type", "DayBased"}, {"RewardType", "Lantern"}, {"Note", "x"}},
                                pack, "lp", problems));
  EXPECT_EQ(pack.Type, GDLPType::DayBased);
  EXPECT_EQ(pack.RewardType, 3);
}

}  // namespace
}  // namespace ug::tools
