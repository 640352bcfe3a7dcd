/*
 * Drives LocalisationManager through loading, lookups, voice-over choice and change notices,
 * mostly with in-memory string packs supplied by a replaced file loader. Two tests use a temporary
 * package folder instead, to cover the real file and voice folder paths. The manager is reached
 * both as an object and through static calls, so one instance is current at a time. Labels join in
 * through TextInitialiser, which rewrites them when a language loads. The last part checks
 * placeholder formatting, which needs no manager.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "game/data/GDLoader.h"
#include "game/localisation/LanguageFiles.h"
#include "game/localisation/LocalisationManager.h"
#include "game/localisation/TextFormat.h"
#include "game/localisation/TextInitialiser.h"
#include "tests/support/TempDir.h"

namespace ug {
namespace {

namespace fs = std::filesystem;

// A list of pairs keeps order and repeated keys, which a map would lose; the duplicate key test
// depends on both.
GDStringPack Pack(std::initializer_list<std::pair<const char*, const char*>> items) {
  GDStringPack p;
  for (auto& [k, v] : items) p.StringList.push_back({k, v});
  return p;
}

// Starts from the full default list and adds voice clips to the English entry alone, so the other
// languages have no clip from here.
std::vector<LanguageFileItem> TwoLanguages() {
  std::vector<LanguageFileItem> list = DefaultLanguageList();
  auto clip = std::make_shared<VOClip>(VOClip{"Ula_Hello", "Voice/en/Ula_Hello.ogg"});
  list[0].voAC.AssetList.push_back({"Ula_Hello", clip});
  list[0].voAC.AssetList.push_back({"Ula_Hello", clip});  // duplicate: an error, first one kept
  return list;
}

// Member order matters: the log capture is declared before the manager, so it is already listening
// when the manager's constructor reports the duplicate clip. The constructor then ends the
// capture, and a test that needs the log opens its own.
class LocalisationTest : public ::testing::Test {
 protected:
  LocalisationTest() : log(std::make_unique<engine::LogCapture>()), manager(TwoLanguages(), DefaultCommonFont()) {
    duplicateLogged = log->Count("Duplicate voice-over clip name: Ula_Hello") == 1;
    manager.Start();  // a second start changes nothing
    duplicateLogged = duplicateLogged && log->Count("Duplicate voice-over clip name: Ula_Hello") == 1;
    log.reset();
    // The map is consulted at load time, so tests may fill or replace files after construction. A
    // missing name returns false, while an empty pack counts as read but holds nothing.
    manager.SetFileLoader([this](const std::string& file, GDStringPack& out) {
      auto it = files.find(file);
      if (it == files.end()) return false;
      out = it->second;
      return true;
    });
  }
  // Declared ahead of the manager and therefore destroyed after it, so the loader's captured map
  // outlives the object holding the loader.
  std::map<std::string, GDStringPack> files;
  std::unique_ptr<engine::LogCapture> log;
  LocalisationManager manager;
  bool duplicateLogged = false;
};

TEST_F(LocalisationTest, TablesFromAFile) {
  // Keys and texts are trimmed first, so "  12  " becomes the integer key 12. The key 99999999999
  // exceeds the int32 maximum of 2147483647 and is dropped rather than kept as a string key, as
  // the nil- result shows.
  files["lang_en.bin"] = Pack({{"~Title", "Ula's Grove"},
                               {"  12  ", "  Moon Lantern  "},
                               {"~Dup", "first"},
                               {"~Dup", "second"},
                               {"   ", "skipped"},
                               {"99999999999", "too large"},
                               {"~Spaced", " \u3000text\u00a0 "}});
  EXPECT_FALSE(manager.IsReady());
  ASSERT_TRUE(manager.LoadLocalisationData(0, 0));
  EXPECT_TRUE(manager.IsReady());
  EXPECT_EQ(manager.GetText("~Title"), "Ula's Grove");
  EXPECT_EQ(manager.GetText(12), "Moon Lantern");
  EXPECT_EQ(manager.GetText("12"), "nil-12");  // integer keys live in their own table
  EXPECT_EQ(manager.GetText("~Dup"), "second");
  EXPECT_EQ(manager.GetText("~Spaced"), "text");
  EXPECT_EQ(manager.GetText("~Missing"), "nil-~Missing");
  EXPECT_EQ(manager.GetText(13), "nil-13");
  EXPECT_EQ(manager.GetText("99999999999"), "nil-99999999999");
  // The static call has no object, so it answers from the current manager.
  EXPECT_EQ(LocalisationManager::Text("~Title"), "Ula's Grove");
  EXPECT_EQ(manager.GetDirectoryPrefix(), "en");
  EXPECT_EQ(LocalisationManager::CurrentFont().file, "DejaVuSans.ttf");
  EXPECT_EQ(LocalisationManager::ComFontAsset(), DefaultCommonFont());
}

TEST_F(LocalisationTest, ReadyNeedsBothKindsOfKey) {
  // With no integer key that table stays empty: the load succeeds, yet IsReady is false. Success
  // and readiness are separate answers.
  files["lang_en.bin"] = Pack({{"~Only", "text"}});
  ASSERT_TRUE(manager.LoadLocalisationData(0, 0));
  EXPECT_FALSE(manager.IsReady());
  // Loading the same index again has to reread the pack, otherwise the new integer key would not
  // be seen.
  files["lang_en.bin"] = Pack({{"~Only", "text"}, {"7", "seven"}});
  ASSERT_TRUE(manager.LoadLocalisationData(0, 0));
  EXPECT_TRUE(manager.IsReady());
}

TEST_F(LocalisationTest, FailedLoadKeepsLanguageAndIndicesAndFiresNothing) {
  files["lang_en.bin"] = Pack({{"~Title", "Ula's Grove"}, {"1", "one"}});
  files["lang_ja.bin"] = GDStringPack{};  // read, but no items
  ASSERT_TRUE(manager.LoadLocalisationData(0, 0));
  int changes = 0;
  // The callback captures a local by reference, so it is removed by its token before the test
  // ends.
  const int32_t token = LocalisationManager::AddLanguageChanged([&](const FontAsset&) { ++changes; });
  for (int32_t idx : {1, 2, 7, -1}) {  // empty file, missing file, outside the list
    EXPECT_FALSE(manager.LoadLocalisationData(idx, idx));
    EXPECT_EQ(manager.TextIndex(), 0) << idx;
    EXPECT_EQ(manager.VoiceIndex(), 0) << idx;
    EXPECT_EQ(manager.GetText("~Title"), "Ula's Grove") << idx;
    EXPECT_EQ(manager.GetDirectoryPrefix(), "en") << idx;
  }
  EXPECT_EQ(changes, 0);
  files["lang_ko.bin"] = Pack({{"~Title", "울라의 숲"}});
  // Proves the listener was still registered, so the zero count above means the failed loads fired
  // nothing. The voice index stays 0 while the text moves to 2.
  EXPECT_TRUE(manager.LoadLocalisationData(2, 0));
  EXPECT_EQ(changes, 1);
  // Korean and Japanese name the same font file and differ by the number, 1 against 0, so
  // comparing the file alone would miss a mix-up.
  EXPECT_EQ(LocalisationManager::CurrentFont(), (FontAsset{"NotoSansCJK-Regular.ttc", 1}));
  LocalisationManager::RemoveLanguageChanged(token);
}

TEST_F(LocalisationTest, VoiceOverLookups) {
  EXPECT_TRUE(duplicateLogged);
  files["lang_ja.bin"] = Pack({{"~T", "t"}});
  // No English text pack exists here, so loading succeeds because the voice index needs no text
  // file of its own.
  ASSERT_TRUE(manager.LoadLocalisationData(1, 0));  // Japanese text, English voice
  ASSERT_NE(manager.GetVO("Ula_Hello"), nullptr);
  EXPECT_EQ(manager.GetVO("Ula_Hello")->path, "Voice/en/Ula_Hello.ogg");
  EXPECT_EQ(manager.GetVOKeyOrNovo("Ula_Hello"), "Ula_Hello");
  EXPECT_EQ(manager.GetVO("Ula_Bye"), nullptr);
  EXPECT_EQ(manager.GetVOKeyOrNovo("Ula_Bye"), "novo");
  ASSERT_TRUE(manager.LoadLocalisationData(1, LocalisationManager::NoVoiceIndex));
  EXPECT_EQ(manager.GetVO("Ula_Hello"), nullptr);
  ASSERT_TRUE(manager.LoadLocalisationData(1, 1));  // Japanese catalogue is empty
  EXPECT_EQ(manager.GetVO("Ula_Hello"), nullptr);
}

TEST_F(LocalisationTest, AnalyticsTextOfALanguageChoice) {
  struct Case { const char* event; int32_t t, v; const char* text; };
  // The parts are event, text file and voice, joined by colons; an empty event drops its colon
  // too. Voice 99 gives "no-", whereas -1 and 7 give "-". With text index 9, outside the list, the
  // voice part is "-" even though voice 0 is valid.
  const Case cases[] = {
      {"LangSelect1", 1, 1, "LangSelect1:lang_ja.bin:ja"},
      {"", 0, 0, "lang_en.bin:en"},
      {"LangSelect2", 3, 99, "LangSelect2:lang_zhhans.bin:no-"},
      {"LangSelect2", 2, -1, "LangSelect2:lang_ko.bin:-"},
      {"LangSelect2", 9, 0, "LangSelect2:-:-"},
      {"LangSelect2", 4, 7, "LangSelect2:lang_zhhant.bin:-"},
  };
  for (const Case& c : cases) EXPECT_EQ(manager.SelectionForAnalytics(c.event, c.t, c.v), c.text);
}

TEST_F(LocalisationTest, SecondManagerIsRefused) {
  engine::LogCapture log;
  LocalisationManager second(DefaultLanguageList(), DefaultCommonFont());
  EXPECT_TRUE(log.Has("You shouldn't be deleting LocalisationData during the game."));
  // The refused manager must not replace the current one, since the static lookups go through this
  // pointer.
  EXPECT_EQ(LocalisationManager::instance, &manager);
}

// Keeps text and font in memory. The initialiser reads its key through the getter and writes
// translations through the setters, so the key has to be remembered before the text is
// overwritten.
struct FakeLabel : LocalisedLabel {
  std::string text;
  FontAsset font;
  std::string GetLabelText() const override { return text; }
  void SetLabelText(const std::string& t) override { text = t; }
  void SetLabelFont(const FontAsset& f) override { font = f; }
};

TEST_F(LocalisationTest, LabelsWithKeysFollowLanguageChanges) {
  // These packs have no integer key, so the manager is not ready in the IsReady sense, yet labels
  // must still be translated.
  files["lang_en.bin"] = Pack({{"~Play", "Play"}});
  files["lang_ja.bin"] = Pack({{"~Play", "あそぶ"}});
  ASSERT_TRUE(manager.LoadLocalisationData(0, 0));
  FakeLabel keyed, plain;
  keyed.text = "  ~Play ";
  plain.text = "Score: 10";
  {
    // The inner scope destroys the initialisers while the labels live on, so the final load can
    // show that keyed keeps its Japanese text.
    TextInitialiser a(keyed), b(plain);
    EXPECT_EQ(a.Key(), "~Play");
    EXPECT_EQ(b.Key(), "");
    a.Start();
    b.Start();
    EXPECT_EQ(keyed.text, "Play");
    EXPECT_EQ(keyed.font.file, "DejaVuSans.ttf");
    ASSERT_TRUE(manager.LoadLocalisationData(1, 1));
    EXPECT_EQ(keyed.text, "あそぶ");
    EXPECT_EQ(keyed.font, (FontAsset{"NotoSansCJK-Regular.ttc", 0}));
    EXPECT_EQ(plain.text, "Score: 10");
  }
  ASSERT_TRUE(manager.LoadLocalisationData(0, 0));  // destroyed labels are no longer told
  EXPECT_EQ(keyed.text, "あそぶ");
}

TEST(LocalisationFiles, LoadsAPackagedLanguageFile) {
  ugtest::TempDir package;
  fs::create_directories(package / "assets");
  ASSERT_TRUE(GDLoader::SaveGameData(Pack({{"~Title", "ウラの森"}, {"1", "一"}}),
                                     (package / "assets" / "lang_ja.bin").string()));
  engine::SetPackageFolder(package.Path());
  // No file loader is set, so this load goes through the package folder and reads the file just
  // saved.
  LocalisationManager m(DefaultLanguageList(), DefaultCommonFont());
  EXPECT_TRUE(m.LoadLocalisationData(1, 1));
  EXPECT_EQ(m.GetText("~Title"), "ウラの森");
  EXPECT_FALSE(m.LoadLocalisationData(2, 2));  // no Korean file in this package
  EXPECT_EQ(m.TextIndex(), 1);
  engine::SetPackageFolder({});
}

TEST(TextFormat, OneNumberPlaceholders) {
  struct Case { const char* text; double v; const char* out; };
  // Values are doubles, so 0.1f arrives as about 0.10000000149 and must still print as 0.1. 2.25
  // is exact in binary, and F1 rounds the half away from zero to 2.3. Index 1 has no argument, so
  // {1} is left as written.
  const Case cases[] = {
      {"Limit +{0}", 10, "Limit +10"},   {"Rate +{0}", 0.1f, "Rate +0.1"},   {"{0:F1} s", 2.25, "2.3 s"},
      {"{0:N0} gold", 1234567, "1,234,567 gold"}, {"Day {0:D2}", 7, "Day 07"}, {"{1} stays", 3, "{1} stays"},
      {"no placeholder", 1, "no placeholder"},  {"{0}+{0}", 2, "2+2"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatText1(c.text, c.v), c.out) << c.text;
  EXPECT_EQ(FormatText1("Hi {0}", std::string_view("Ula")), "Hi Ula");
}

}  // namespace
}  // namespace ug

namespace ug {
namespace {

TEST(LocalisationFiles, VoiceCataloguesComeFromThePackage) {
  ugtest::TempDir package;
  fs::create_directories(package / "assets/Voice/ja");
  // The contents are a dummy "x", so the catalogue must be built from file names: the stem becomes
  // the clip name, .ogg and .wav are taken, and .txt is passed over.
  for (const char* f : {"VO_Dlg_1000_1_1.ogg", "VO_Dlg_1000_1_2.wav", "notes.txt"})
    ugtest::WriteText(package / "assets/Voice/ja" / f, "x");
  engine::SetPackageFolder(package.Path());
  LocalisationManager m(DefaultLanguageList(), DefaultCommonFont());
  ASSERT_FALSE(m.ApplyLanguagePack(0, 1, nullptr));  // nothing loaded yet: no voice
  GDStringPack pack;
  pack.StringList.push_back({"~T", "t"});
  ASSERT_TRUE(m.ApplyLanguagePack(0, 1, &pack));  // English text, Japanese voice
  ASSERT_NE(m.GetVO("VO_Dlg_1000_1_1"), nullptr);
  EXPECT_EQ(fs::path(m.GetVO("VO_Dlg_1000_1_2")->path).filename(), "VO_Dlg_1000_1_2.wav");
  EXPECT_EQ(m.GetVO("notes"), nullptr);
  EXPECT_EQ(m.LanguageFile()[1].voAC.AssetList.size(), 2u);
  // This package has no Voice/en folder, so English gets an empty catalogue rather than an error.
  EXPECT_TRUE(m.LanguageFile()[0].voAC.AssetList.empty());
  engine::SetPackageFolder({});
}

}  // namespace
}  // namespace ug
