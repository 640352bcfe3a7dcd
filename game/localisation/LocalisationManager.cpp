/*
 * Keeps the texts of one loaded language in two tables, by name and by number, along with
 * voice-over clips and fonts. Constructing the manager publishes it as the shared instance and
 * builds the voice maps; LoadLocalisationData then reads a file, and ApplyLanguagePack swaps the
 * tables and tells the subscribers the new font. Until a load succeeds, text lookups return the
 * key behind "nil-". Fonts and subscribers are static and outlast the manager.
 */
#include "game/localisation/LocalisationManager.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "game/localisation/LanguageFiles.h"

namespace ug {

LocalisationManager* LocalisationManager::instance = nullptr;
FontAsset LocalisationManager::fontAsset_;
FontAsset LocalisationManager::comFontAsset_;
FontAsset LocalisationManager::enFontAsset_;

namespace {

// A local static, so code that subscribes during static initialisation finds the map built.
// Ordered by token, it notifies in subscription order.
std::map<int32_t, LocalisationManager::LanguageChangedHandler>& Subscribers() {
  static std::map<int32_t, LocalisationManager::LanguageChangedHandler> subs;
  return subs;
}
int32_t nextToken = 1;

// No sign is accepted, so "-5" stays a text key.
bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// The map holds plain pointers to clips owned through AssetList, so call this again after changing
// that list. The first clip of a repeated name wins.
void LocaliseVOAudioClips::BuildMap() {
  dData.clear();
  for (const VOInfo& info : AssetList) {
    if (!info.AssetAC) continue;
    if (!dData.emplace(info.ResourceName, info.AssetAC.get()).second)
      engine::LogError("Duplicate voice-over clip name: " + info.ResourceName);
  }
}

LocaliseVOAudioClips LocaliseVOAudioClips::FromFolder(const std::filesystem::path& folder) {
  LocaliseVOAudioClips c;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return c;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const auto ext = e.path().extension().string();
    if (e.is_regular_file(ec) && (ext == ".ogg" || ext == ".wav")) files.push_back(e.path());
  }
  // Directory order is unspecified. Sorting puts a.ogg before a.wav, and as both clips are named
  // a, BuildMap keeps the .ogg each time.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    auto clip = std::make_shared<VOClip>(VOClip{f.stem().string(), f.string()});
    c.AssetList.push_back(VOInfo{clip->ResourceName, clip});
  }
  return c;
}

// Position is the language index, and the first entry must stay English: the constructor takes the
// English font from it and the source check compares against it. Each call scans the voice folders
// again.
std::vector<LanguageFileItem> DefaultLanguageList() {
  const std::string cjk = "NotoSansCJK-Regular.ttc";
  std::vector<LanguageFileItem> list;
  list.push_back({"lang_en.bin", "en", {"DejaVuSans.ttf", 0}, {}});
  list.push_back({"lang_ja.bin", "ja", {cjk, 0}, {}});
  list.push_back({"lang_ko.bin", "ko", {cjk, 1}, {}});
  list.push_back({"lang_zhhans.bin", "zhhans", {cjk, 2}, {}});
  list.push_back({"lang_zhhant.bin", "zhhant", {cjk, 3}, {}});
  // Voice-over clips sit in the package as assets/Voice/<dirPrefix>/<clip name>.ogg|.wav.
  for (LanguageFileItem& item : list)
    item.voAC = LocaliseVOAudioClips::FromFolder(engine::PackageFolder() / "assets" / "Voice" / item.dirPrefix);
  return list;
}

FontAsset DefaultCommonFont() { return {"NotoSansCJK-Regular.ttc", 0}; }

LocalisationManager::LocalisationManager(std::vector<LanguageFileItem> languageFile, FontAsset commonFont)
    : languageFile_(std::move(languageFile)), commonFont_(std::move(commonFont)) {
  loader_ = [](const std::string& file, GDStringPack& out) { return LoadLanguageFile(file, out); };
  // A second manager is not published and returns before Start, so its voice maps are not built
  // here; static lookups keep using the first.
  if (instance != nullptr) {
    engine::LogError("You shouldn't be deleting LocalisationData during the game.");
    return;
  }
  instance = this;
  if (!languageFile_.empty()) enFontAsset_ = languageFile_.front().font;
  Start();
}

LocalisationManager::~LocalisationManager() {
  // A rejected second manager must not unpublish the first.
  if (instance == this) instance = nullptr;
}

void LocalisationManager::Start() {
  if (started_) return;
  started_ = true;
  comFontAsset_ = commonFont_;
  for (LanguageFileItem& item : languageFile_) item.voAC.BuildMap();
}

bool LocalisationManager::LoadLocalisationData(int32_t tIdx, int32_t vIdx) {
  if (tIdx < 0 || tIdx >= static_cast<int32_t>(languageFile_.size())) return false;
  GDStringPack pack;
  const bool read = loader_ && loader_(languageFile_[static_cast<size_t>(tIdx)].file, pack);
  // A failed read goes on as null, so ApplyLanguagePack alone decides what happens to the previous
  // language.
  return ApplyLanguagePack(tIdx, vIdx, read ? &pack : nullptr);
}

bool LocalisationManager::ApplyLanguagePack(int32_t tIdx, int32_t vIdx, const GDStringPack* pack) {
  if (tIdx < 0 || tIdx >= static_cast<int32_t>(languageFile_.size())) return false;
  const LanguageFileItem& entry = languageFile_[static_cast<size_t>(tIdx)];
  if (pack == nullptr || pack->StringList.empty()) {
    // The previous language stays in force, indices included, so text, voice and
    // voice folder keep describing one loaded language.
    engine::LogWarning("Language file could not be loaded: " + entry.file);
    return false;
  }
  textIndex = tIdx;
  // Stored unchecked; GetVO tests the range on use.
  voiceIndex = vIdx;
  strData.clear();
  intData.clear();
  for (const GDStringItem& item : pack->StringList) {
    std::string key = TrimText(item.Key);
    if (key.empty()) continue;
    std::string value = TrimText(item.Value);
    if (AllDigits(key)) {
      int32_t k = 0;
      auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), k);
      // A number beyond int32_t, such as 9999999999, is dropped and does not become a text key.
      // Leading zeros vanish: "007" and "7" share entry 7, and the later one wins.
      if (ec != std::errc() || ptr != key.data() + key.size()) continue;
      intData[k] = std::move(value);
    } else {
      strData[key] = std::move(value);
    }
  }
  hasTables_ = true;
  fontAsset_ = entry.font;
  // Tables and font are already in place, so handlers can read the new texts. Because of the copy,
  // a handler removed during this loop can still be called in this round; what it refers to must
  // live that long.
  const auto subs = Subscribers();  // handlers may unsubscribe while notified
  for (const auto& [token, handler] : subs)
    if (handler) handler(fontAsset_);
  return true;
}

// Both tables need entries: a pack with only named keys loads but does not count as ready.
bool LocalisationManager::IsReady() const { return hasTables_ && !strData.empty() && !intData.empty(); }

std::string LocalisationManager::GetText(const std::string& key) const {
  auto it = strData.find(key);
  return it != strData.end() ? it->second : "nil-" + key;
}

std::string LocalisationManager::GetText(int32_t key) const {
  auto it = intData.find(key);
  return it != intData.end() ? it->second : "nil-" + std::to_string(key);
}

const VOClip* LocalisationManager::GetVO(const std::string& key) const {
  if (voiceIndex == NoVoiceIndex) return nullptr;
  if (voiceIndex < 0 || voiceIndex >= static_cast<int32_t>(languageFile_.size())) return nullptr;
  const auto& map = languageFile_[static_cast<size_t>(voiceIndex)].voAC.dData;
  auto it = map.find(key);
  return it != map.end() ? it->second : nullptr;
}

std::string LocalisationManager::GetVOKeyOrNovo(const std::string& key) const {
  const VOClip* clip = GetVO(key);
  return clip ? clip->ResourceName : "novo";
}

std::string LocalisationManager::GetDirectoryPrefix() const {
  if (textIndex < 0 || textIndex >= static_cast<int32_t>(languageFile_.size())) return "";
  return languageFile_[static_cast<size_t>(textIndex)].dirPrefix;
}

std::string LocalisationManager::SelectionForAnalytics(const std::string& eventName, int32_t tIdx,
                                                       int32_t vIdx) const {
  // Works from the arguments, not the current selection: event "Start" with text 1 and voice 1 on
  // the default list gives "Start:lang_ja.bin:ja".
  const int32_t n = static_cast<int32_t>(languageFile_.size());
  const bool textInList = tIdx >= 0 && tIdx < n;
  std::string s;
  if (!eventName.empty()) s += eventName + ":";
  s += textInList ? languageFile_[static_cast<size_t>(tIdx)].file : "-";
  s += ":";
  if (vIdx == NoVoiceIndex) {
    s += "no";
  } else if (vIdx < 0) {
    return s + "-";
  }
  // The voice part names the text entry's folder (as the analytics events always have).
  const bool voiceInList = vIdx >= 0 && vIdx < n;
  s += voiceInList && textInList ? languageFile_[static_cast<size_t>(tIdx)].dirPrefix : "-";
  return s;
}

std::string LocalisationManager::Text(const std::string& key) {
  return instance ? instance->GetText(key) : "nil-" + key;
}

// Found text is a reference into strData and dies with the next successful language load, so do
// not keep it. A missing key gets an entry in a static map that is never erased; that reference
// stays valid, and repeated misses add nothing.
const std::string& LocalisationManager::TextRef(const std::string& key) {
  if (instance) {
    auto it = instance->strData.find(key);
    if (it != instance->strData.end()) return it->second;
  }
  static std::map<std::string, std::string, std::less<>> missing;
  auto it = missing.find(key);
  if (it == missing.end()) it = missing.emplace(key, "nil-" + key).first;
  return it->second;
}

FontAsset LocalisationManager::GetENFontAsset() { return enFontAsset_; }

// Only stores the handler: a subscriber that arrives after a load is not told the current font.
// The token is what RemoveLanguageChanged needs; an unknown one has no effect there.
int32_t LocalisationManager::AddLanguageChanged(LanguageChangedHandler handler) {
  const int32_t token = nextToken++;
  Subscribers()[token] = std::move(handler);
  return token;
}

void LocalisationManager::RemoveLanguageChanged(int32_t token) { Subscribers().erase(token); }

}  // namespace ug
