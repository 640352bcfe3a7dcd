#pragma once
// Asset catalogues: the game asks for art, sound and curve resources by string
// key. Entries here are engine-neutral handles (a key and a resource path); the
// renderer and audio resolve the paths.
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/data/GDAnimCurve.h"

namespace ug {

enum class GDATag : int32_t {
  Manual = 0,
  Tower = 1,
  Projectile = 2,
  Creature = 3,
  CreatureProp = 4,
  Lantern = 5,
  TalkingHead = 6,
  Music = 7,
  Sound = 8,
};
inline const char* NrbfEnumName(GDATag) { return "GDATag"; }

struct GDAsset {
  static constexpr const char* ClassName = "GDAsset";

  std::string key;
  GDATag tag = GDATag::Manual;

  template <class V>
  void Fields(V& v) {
    v("key", key);
    v("tag", tag);
  }
  bool operator==(const GDAsset&) const = default;
};

// An entry whose value is a resource path inside the package's assets.
template <class Self>
struct GDPathAsset : GDAsset {
  std::string value;

  const std::string& Value() const { return value; }
  template <class V>
  void Fields(V& v) {
    v("value", value);
    v.Base(GDAsset::ClassName, static_cast<GDAsset&>(*this));
  }
  bool operator==(const GDPathAsset&) const = default;
};

struct AssetData_Prefab : GDPathAsset<AssetData_Prefab> {
  static constexpr const char* ClassName = "AssetData_Prefab";
};
struct AssetData_Sprite : GDPathAsset<AssetData_Sprite> {
  static constexpr const char* ClassName = "AssetData_Sprite";
};
struct AssetData_Audio : GDPathAsset<AssetData_Audio> {
  static constexpr const char* ClassName = "AssetData_Audio";
};
struct AssetData_Video : GDPathAsset<AssetData_Video> {
  static constexpr const char* ClassName = "AssetData_Video";
};

struct AssetData_AnimData : GDAsset {
  static constexpr const char* ClassName = "AssetData_AnimData";

  GDAnimCurve value;

  const GDAnimCurve& Value() const { return value; }
  template <class V>
  void Fields(V& v) {
    v("value", value);
    v.Base(GDAsset::ClassName, static_cast<GDAsset&>(*this));
  }
  bool operator==(const AssetData_AnimData&) const = default;
};

// A named group of curves and numbers that tunes one user (damage texts, tower
// build animation, ...). A new set holds one empty curve named "Curve 0".
struct AssetData_AnimCurveSet : GDAsset {
  static constexpr const char* ClassName = "AssetData_AnimCurveSet";

  std::vector<GDAnimCurve> CurveList{GDAnimCurve{}};
  std::vector<std::string> CurveNameList{"Curve 0"};
  std::vector<float> FloatList;
  std::vector<std::string> FloatNameList;

  const AssetData_AnimCurveSet& Value() const { return *this; }

  void AddCurve();
  void RemoveCurve(int idx);
  void SetCurveName(int idx, const std::string& name);
  int GetCurveCount() const { return static_cast<int>(CurveList.size()); }
  void AddFloat();
  void RemoveFloat(int idx);
  void SetFloat(int idx, float value);
  void SetFloatName(int idx, const std::string& name);
  int GetFloatCount() const { return static_cast<int>(FloatList.size()); }
  // Null or the fallback for an index outside the lists.
  const GDAnimCurve* GetCurve(int idx) const;
  float GetFloat(int idx, float fallback) const;

  template <class V>
  void Fields(V& v) {
    v("CurveList", CurveList);
    v("CurveNameList", CurveNameList);
    v("FloatList", FloatList);
    v("FloatNameList", FloatNameList);
    v.Base(GDAsset::ClassName, static_cast<GDAsset&>(*this));
  }
  bool operator==(const AssetData_AnimCurveSet&) const = default;
};

// The list of entries as authored plus the key lookup built from it.
template <class Entry>
class GDAssetCatalogue {
 public:
  using EntryType = Entry;
  using ValueType = std::remove_cvref_t<decltype(std::declval<const Entry&>().Value())>;

  std::vector<Entry> AssetList;
  std::string AssetPath;  // where the catalogue was authored; read by tools only

  void Init() {
    AssetList.clear();
    dData.clear();
  }

  // Builds the key lookup; a duplicate key is an error (the first entry stays).
  bool UpdateInternalData(const char* catalogueName) {
    dData.clear();
    bool ok = true;
    for (size_t i = 0; i < AssetList.size(); ++i) {
      if (!dData.emplace(AssetList[i].key, i).second) {
        ReportDuplicate(catalogueName, AssetList[i].key);
        ok = false;
      }
    }
    return ok;
  }

  // The entry's value, or null for an unknown key.
  const ValueType* GetAsset(const std::string& key) const {
    const Entry* entry = GetEntry(key);
    return entry ? &entry->Value() : nullptr;
  }
  const Entry* GetEntry(const std::string& key) const {
    auto it = dData.find(key);
    return it == dData.end() ? nullptr : &AssetList[it->second];
  }
  bool Has(const std::string& key) const { return dData.count(key) != 0; }
  size_t Count() const { return AssetList.size(); }

 protected:
  static void ReportDuplicate(const char* catalogueName, const std::string& key);
  std::unordered_map<std::string, size_t> dData;  // key -> index in AssetList; not saved
};

void GDReportDuplicateAssetKey(const char* catalogueName, const std::string& key);
template <class Entry>
void GDAssetCatalogue<Entry>::ReportDuplicate(const char* catalogueName, const std::string& key) {
  GDReportDuplicateAssetKey(catalogueName, key);
}

#define UG_ASSET_CATALOGUE_FIELDS                  \
  template <class V>                               \
  void Fields(V& v) {                              \
    v("AssetList", AssetList);                     \
    v("AssetPath", AssetPath);                     \
  }                                                \
  bool UpdateInternalData() { return GDAssetCatalogue::UpdateInternalData(ResourcePath); }

struct GDAssetPrefab : GDAssetCatalogue<AssetData_Prefab> {
  static constexpr const char* ClassName = "GDAssetPrefab";
  static constexpr const char* ResourcePath = "GDAPrefab";
  UG_ASSET_CATALOGUE_FIELDS
  // All entries with the tag, in list order, or nothing when there are none.
  std::optional<std::vector<const AssetData_Prefab*>> GetAssetByTag(GDATag tag) const;
};

struct GDAssetSprite : GDAssetCatalogue<AssetData_Sprite> {
  static constexpr const char* ClassName = "GDAssetSprite";
  static constexpr const char* ResourcePath = "GDASprite";
  UG_ASSET_CATALOGUE_FIELDS
};

struct GDAssetAudio : GDAssetCatalogue<AssetData_Audio> {
  static constexpr const char* ClassName = "GDAssetAudio";
  static constexpr const char* ResourcePath = "GDAAudio";
  UG_ASSET_CATALOGUE_FIELDS
};

struct GDAssetVideo : GDAssetCatalogue<AssetData_Video> {
  static constexpr const char* ClassName = "GDAssetVideo";
  static constexpr const char* ResourcePath = "GDAVideo";
  UG_ASSET_CATALOGUE_FIELDS
};

// Curve sets by key; GetAsset returns the whole set. Starts with one new set.
struct GDAssetAnimCurveData : GDAssetCatalogue<AssetData_AnimCurveSet> {
  static constexpr const char* ClassName = "GDAssetAnimCurveData";
  static constexpr const char* ResourcePath = "GDAAnimCurveData";
  UG_ASSET_CATALOGUE_FIELDS
  void Init() {
    GDAssetCatalogue::Init();
    AssetList.emplace_back();
  }
};

// Two damage-text curves picked by key. The game does not load this catalogue.
struct GDAssetAnimData : GDAssetCatalogue<AssetData_AnimData> {
  static constexpr const char* ClassName = "GDAssetAnimData";
  static constexpr const char* ResourcePath = "GDAAnimData";
  UG_ASSET_CATALOGUE_FIELDS
  const GDAnimCurve* ac_DamageTextPY = nullptr;
  const GDAnimCurve* ac_DamageTextS = nullptr;
  // Builds the lookup and picks "DamageTextPosY" and "DamageTextScale".
  bool PickCurves();
  float GetValue_DamageTextPosY(float t) const { return ac_DamageTextPY ? ac_DamageTextPY->Evaluate(t) : 0.0f; }
  float GetValue_DamageTextScale(float t) const { return ac_DamageTextS ? ac_DamageTextS->Evaluate(t) : 0.0f; }
};

#undef UG_ASSET_CATALOGUE_FIELDS

}  // namespace ug
