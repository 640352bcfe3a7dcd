#pragma once
// Language tables, text and voice-over lookups, and language-change notices.
//
// All player-facing text is looked up by key; program keys start with "~"; keys made
// only of digits are integer keys (lantern names by lantern id, for instance). A missing
// key reads as "nil-" + key so gaps show on screen. Text and voice languages are chosen
// separately; voice index 99 means no voice-over.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/localisation/GDString.h"

namespace ug {

enum class LanguageType : int32_t { en = 0, ja = 1, ko = 2, zhhans = 3, zhhant = 4 };

// A font face: a file in the package's "Fonts" folder and the face index inside it.
struct FontAsset {
  std::string file;
  int32_t faceIndex = 0;
  bool operator==(const FontAsset&) const = default;
};

// A voice-over clip: its resource name and the package file that holds it.
struct VOClip {
  std::string ResourceName;
  std::string path;
};

struct VOInfo {
  std::string ResourceName;
  std::shared_ptr<VOClip> AssetAC;
};

// One language's voice-over catalogue.
struct LocaliseVOAudioClips {
  std::vector<VOInfo> AssetList;
  std::map<std::string, const VOClip*> dData;

  // Builds dData; a later duplicate name is logged as an error and ignored.
  void BuildMap();
  // A catalogue of every .ogg / .wav file in a folder, named by file stem, in name order.
  static LocaliseVOAudioClips FromFolder(const std::filesystem::path& folder);
};

struct LanguageFileItem {
  std::string file;       // language file in the package's asset folder
  std::string dirPrefix;  // folder name of the language's voice resources
  FontAsset font;         // font of the language's text
  LocaliseVOAudioClips voAC;
};

// The five languages, English first: file names, voice folders and fonts, with the voice
// catalogues found in the package folder in force.
std::vector<LanguageFileItem> DefaultLanguageList();
// A font face that renders every one of the five languages.
FontAsset DefaultCommonFont();

class LocalisationManager {
 public:
  static constexpr int32_t NoVoiceIndex = 99;
  using LanguageChangedHandler = std::function<void(const FontAsset&)>;
  // Reads one language file into a pack; true when it was read.
  using FileLoader = std::function<bool(const std::string& file, GDStringPack& out)>;

  // The first manager created becomes `instance`; later ones log and stay private.
  LocalisationManager(std::vector<LanguageFileItem> languageFile, FontAsset commonFont);
  ~LocalisationManager();
  LocalisationManager(const LocalisationManager&) = delete;
  LocalisationManager& operator=(const LocalisationManager&) = delete;

  static LocalisationManager* instance;

  // Common font and the voice catalogues' maps; the instance runs it when created.
  void Start();

  // Loads language tIdx for text and vIdx for voice. The indices are committed only
  // when the file was read and held items; otherwise tables and indices stay as they
  // were. Returns whether the language changed.
  bool LoadLocalisationData(int32_t tIdx, int32_t vIdx);
  // The same with a pack already read (null or empty = failed read).
  bool ApplyLanguagePack(int32_t tIdx, int32_t vIdx, const GDStringPack* pack);

  bool IsReady() const;
  std::string GetText(const std::string& key) const;
  std::string GetText(int32_t key) const;
  const VOClip* GetVO(const std::string& key) const;
  // The clip's resource name, or "novo" (the silent clip) when there is none.
  std::string GetVOKeyOrNovo(const std::string& key) const;
  std::string GetDirectoryPrefix() const;
  std::string SelectionForAnalytics(const std::string& eventName, int32_t tIdx, int32_t vIdx) const;

  int32_t TextIndex() const { return textIndex; }
  int32_t VoiceIndex() const { return voiceIndex; }
  const std::vector<LanguageFileItem>& LanguageFile() const { return languageFile_; }
  void SetFileLoader(FileLoader loader) { loader_ = std::move(loader); }

  // The instance's text, or "nil-" + key when there is no manager.
  static std::string Text(const std::string& key);
  // Text(key) without a copy: the current language's text in place, or the "nil-" form
  // of a key it lacks, kept for the life of the process (made once per key).
  static const std::string& TextRef(const std::string& key);
  static FontAsset GetENFontAsset();
  static const FontAsset& CurrentFont() { return fontAsset_; }
  static const FontAsset& ComFontAsset() { return comFontAsset_; }

  // Language-change subscriptions: Add returns a token for Remove.
  static int32_t AddLanguageChanged(LanguageChangedHandler handler);
  static void RemoveLanguageChanged(int32_t token);

 private:
  std::vector<LanguageFileItem> languageFile_;
  FontAsset commonFont_;
  FileLoader loader_;
  std::unordered_map<std::string, std::string> strData;
  std::unordered_map<int32_t, std::string> intData;
  bool hasTables_ = false;
  bool started_ = false;
  int32_t textIndex = -1;
  int32_t voiceIndex = -1;

  static FontAsset fontAsset_;
  static FontAsset comFontAsset_;
  static FontAsset enFontAsset_;
};

}  // namespace ug
