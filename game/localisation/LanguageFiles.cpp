/*
 * Trims text, reads the run-time language files, and turns the JSON sources into the packaged
 * ones. BuildLanguageFiles calls CheckLanguageSources first and writes nothing if that finds a
 * problem; both read through ReadLanguageSource and walk DefaultLanguageList, whose first entry
 * serves as the English reference. Source and build failures are appended to the caller's problems
 * list, and work goes on where it can, so that one run reports many of them.
 */
#include "game/localisation/LanguageFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "game/data/GDLoader.h"
#include "game/localisation/LocalisationManager.h"

namespace ug {

namespace fs = std::filesystem;

std::string TrimText(std::string_view s) {
  return std::string(TrimTextView(s));
}

// Each lambda returns the byte length of one white-space character at its edge, or 0, and the
// loops cut until they get 0, so mixed runs go too and all-space text ends empty. The result
// points into the caller's storage and must not outlive it.
std::string_view TrimTextView(std::string_view s) {
  auto leading = [](std::string_view t) -> size_t {
    if (t.empty()) return 0;
    unsigned char c = static_cast<unsigned char>(t[0]);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return 1;
    if (t.size() >= 2 && c == 0xC2 && static_cast<unsigned char>(t[1]) == 0xA0) return 2;  // U+00A0
    if (t.size() >= 3 && c == 0xE3 && static_cast<unsigned char>(t[1]) == 0x80 &&
        static_cast<unsigned char>(t[2]) == 0x80)
      return 3;  // U+3000
    return 0;
  };
  auto trailing = [](std::string_view t) -> size_t {
    if (t.empty()) return 0;
    unsigned char c = static_cast<unsigned char>(t.back());
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return 1;
    const size_t n = t.size();
    // The byte before must be checked too: a final A0 can also end another character, such as à
    // (C3 A0), which must not be cut in half.
    if (n >= 2 && c == 0xA0 && static_cast<unsigned char>(t[n - 2]) == 0xC2) return 2;
    if (n >= 3 && c == 0x80 && static_cast<unsigned char>(t[n - 2]) == 0x80 &&
        static_cast<unsigned char>(t[n - 3]) == 0xE3)
      return 3;
    return 0;
  };
  for (size_t k; (k = leading(s)) != 0;) s.remove_prefix(k);
  for (size_t k; (k = trailing(s)) != 0;) s.remove_suffix(k);
  return s;
}

bool LoadLanguageFile(const std::string& file, GDStringPack& out) {
  return GDLoader::LoadGameData(engine::PackageUrl(file), out);
}

// Built once, on the first call. A key added here makes the build fail until each language source
// defines it.
const std::vector<std::string>& RequiredProgramKeys() {
  static const std::vector<std::string> keys = {
      "~AppEnergyRecharged", "~AppDRwdReady", "~LRewardEnergyLimit", "~LRewardEnergyRate",
      "~AvailTime0", "~AvailTime1", "~AvailTime2", "~AvailTime3", "~AvailOn",
      "~DaySun", "~DayMon", "~DayTue", "~DayWed", "~DayThu", "~DayFri", "~DaySat",
      "~AvailJan", "~AvailFeb", "~AvailMar", "~AvailApr", "~AvailMap", "~AvailJun",
      "~AvailJul", "~AvailAug", "~AvailSep", "~AvailOct", "~AvailNov", "~AvailDec",
      "~AvailFrom", "~AvailTo", "~LPDCount",
      "~StoryLevel_N", "~QuestLevel_N", "~ChallengeLevel_N", "~GameCompleted", "~GameWon",
      "~GoldCollected", "~PaperCollected", "~LevelTime", "~Rank", "~Score",
      "~AdConsentTitle", "~AdConsentText", "~ExchangeG2E", "~ExchangeG2EDetail1", "~ExchangeG2EDetail2",
      "~ExchangeG2P", "~NEGold", "~StoreNotAvailable", "~IAPPaperNoBonusDesc", "~IAPPaperWithBonusDesc",
      "~LanternUnlockTitle", "~LanternUnlockPaper", "~LanternUnlockGold", "~LanternUnlockAds",
      "~RewardTitleTower", "~RewardTitleLantern", "~RewardTitleLanternSlot", "~RewardTitleLanternUpgrade",
      "~RewardTitleMenu", "~RewardTitleManaBoost", "~RewardTitleEnergyLimit", "~RewardTitleEnergyRate",
      "~RewardDescLanternUpgrade", "~RewardDescManaBoost", "~RewardDescEnergyLimit", "~RewardDescEnergyRate",
  };
  return keys;
}

bool ReadLanguageSource(const fs::path& jsonFile, GDStringPack& out, std::vector<std::string>& problems) {
  auto text = engine::ReadTextFile(jsonFile);
  if (!text) {
    problems.push_back(jsonFile.string() + ": cannot be read");
    return false;
  }
  std::string why;
  std::optional<nlohmann::ordered_json> parsed = engine::ParseJson<nlohmann::ordered_json>(*text, &why);
  // A kJsonNotValid failure falls through to the general message below; other parse failures
  // report their own reason.
  if (!parsed && why != engine::kJsonNotValid) {
    problems.push_back(jsonFile.string() + ": " + why);
    return false;
  }
  if (!parsed || !parsed->is_object() || !parsed->contains("strings") || !(*parsed)["strings"].is_object()) {
    problems.push_back(jsonFile.string() + ": not a language source (an object with \"strings\")");
    return false;
  }
  nlohmann::ordered_json& j = *parsed;
  out.StringList.clear();
  bool ok = true;
  for (const auto& [key, value] : j["strings"].items()) {
    if (!value.is_string()) {
      problems.push_back(jsonFile.string() + ": value of " + key + " is not a string");
      // Keeps going so that each bad value is listed; the good entries stay in out although the
      // result is false.
      ok = false;
      continue;
    }
    out.StringList.push_back(GDStringItem{key, value.get<std::string>()});
  }
  return ok;
}

namespace {

// Text outside rich-text tags and placeholders.
std::string PlainPart(const std::string& s) {
  std::string out;
  // Separate depths let tags and placeholders nest. A closing mark with nothing open counts as
  // text, and an opening one that is never closed hides the rest. "Wave {0}" keeps only "Wave ".
  int depthTag = 0, depthBrace = 0;
  for (char c : s) {
    if (c == '<') ++depthTag;
    else if (c == '>' && depthTag > 0) --depthTag;
    else if (c == '{') ++depthBrace;
    else if (c == '}' && depthBrace > 0) --depthBrace;
    else if (depthTag == 0 && depthBrace == 0) out += c;
  }
  return out;
}

// True when the text holds a run of four or more Latin letters: an English word.
bool HasLatinWord(const std::string& s) {
  int run = 0;
  for (char c : PlainPart(s)) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Bytes of non-Latin UTF-8 characters, spaces and digits all reset the run, so the four
    // letters must be unbroken.
    run = letter ? run + 1 : 0;
    if (run >= 4) return true;
  }
  return false;
}

}  // namespace

bool CheckLanguageSources(const fs::path& dir, const std::vector<std::string>& contentKeys,
                          std::vector<std::string>& problems) {
  // The list may already hold entries from the caller; only growth during this call counts as
  // failure.
  const size_t before = problems.size();
  const auto list = DefaultLanguageList();
  std::vector<std::map<std::string, std::string>> tables(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    GDStringPack pack;
    const fs::path file = dir / (list[i].dirPrefix + ".json");
    // A source with even one non-string value is skipped whole. Its table stays empty, so each key
    // is then also reported missing from that language.
    if (!ReadLanguageSource(file, pack, problems)) continue;
    for (const auto& item : pack.StringList) {
      const std::string key = TrimText(item.Key);
      if (key.empty()) {
        problems.push_back(file.string() + ": empty key");
        continue;
      }
      // Keys are compared trimmed, so "~Rank" and "~Rank " collide; emplace keeps the first value.
      if (!tables[i].emplace(key, item.Value).second) problems.push_back(file.string() + ": duplicate key " + key);
      if (TrimText(item.Value).empty()) problems.push_back(file.string() + ": empty text for " + key);
    }
  }
  // The union of program, content and source keys, so a key present in one language alone is
  // reported for the others.
  std::set<std::string> all(RequiredProgramKeys().begin(), RequiredProgramKeys().end());
  all.insert(contentKeys.begin(), contentKeys.end());
  for (const auto& t : tables)
    for (const auto& [k, v] : t) all.insert(k);
  for (const std::string& key : all) {
    for (size_t i = 0; i < list.size(); ++i) {
      auto it = tables[i].find(key);
      if (it == tables[i].end()) {
        problems.push_back("key " + key + " is missing from language " + list[i].dirPrefix);
        continue;
      }
      if (i == 0) continue;
      auto en = tables[0].find(key);
      // Equal text is a problem only if it holds a Latin word: an unchanged "Score" is reported,
      // an unchanged "HP" is not.
      if (en != tables[0].end() && it->second == en->second && HasLatinWord(it->second))
        problems.push_back("key " + key + " is still in English in language " + list[i].dirPrefix);
    }
  }
  return problems.size() == before;
}

// Order matters: the first folder that holds a font supplies it.
std::vector<fs::path> FontSearchFolders() {
  return {"/usr/share/fonts/opentype/noto", "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/noto",
          "/usr/share/fonts/opentype", "/usr/share/fonts/truetype"};
}

bool BuildLanguageFiles(const fs::path& dir, const fs::path& assetsDir, std::vector<std::string>& problems,
                        const std::vector<std::string>& contentKeys) {
  // Runs before the first write, so bad sources leave the assets folder untouched.
  if (!CheckLanguageSources(dir, contentKeys, problems)) return false;
  bool ok = engine::CreateFolder(assetsDir) && engine::CreateFolder(assetsDir / "Fonts");
  if (!ok) {
    problems.push_back(assetsDir.string() + ": cannot create the folder");
    return false;
  }
  // A set, because languages share font files: the default list and the common font come to two
  // names.
  std::set<std::string> fonts;
  for (const LanguageFileItem& item : DefaultLanguageList()) {
    GDStringPack pack;
    ReadLanguageSource(dir / (item.dirPrefix + ".json"), pack, problems);
    for (auto& s : pack.StringList) {
      s.Key = TrimText(s.Key);
      s.Value = TrimText(s.Value);
    }
    if (!GDLoader::SaveGameData(pack, (assetsDir / item.file).string())) {
      problems.push_back((assetsDir / item.file).string() + ": cannot be written");
      // Carries on so that the remaining languages are still written and their failures reported.
      ok = false;
    }
    std::error_code ec;
    fs::remove(engine::BackupPathFor(assetsDir / item.file), ec);  // the package keeps no older generation
    fonts.insert(item.font.file);
  }
  fonts.insert(DefaultCommonFont().file);
  for (const std::string& font : fonts) {
    bool copied = false;
    for (const fs::path& folder : FontSearchFolders()) {
      std::error_code ec;
      if (!fs::is_regular_file(folder / font, ec)) continue;
      // With update_existing, a target that is not older than its source is left alone; that sets
      // no error and counts as copied. The break below ends the search at the first folder with
      // the font, even if copying failed.
      fs::copy_file(folder / font, assetsDir / "Fonts" / font, fs::copy_options::update_existing, ec);
      copied = !ec;
      break;
    }
    if (!copied) {
      problems.push_back("font " + font + " was not found (install fonts-noto-cjk and fonts-dejavu-core)");
      ok = false;
    }
  }
  return ok;
}

}  // namespace ug
