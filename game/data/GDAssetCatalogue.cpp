/*
 * Edits and queries curve sets, collects prefab entries by tag and picks two curves by key. A
 * curve and its name share an index, as do a float and its name, so adding or removing one has to
 * touch both lists. Edits with an index out of range change nothing.
 */
#include "game/data/GDAssetCatalogue.h"

#include "engine/core/Log.h"

namespace ug {

void GDReportDuplicateAssetKey(const char* catalogueName, const std::string& key) {
  engine::LogError(std::string("Duplicate asset key \"") + key + "\" in " + catalogueName);
}

void AssetData_AnimCurveSet::AddCurve() {
  // The number is the count before the addition, so a set with two curves gets "Curve 2".
  CurveNameList.push_back("Curve " + std::to_string(CurveList.size()));
  CurveList.emplace_back();
}

void AssetData_AnimCurveSet::RemoveCurve(int idx) {
  if (idx < 0 || idx >= GetCurveCount()) return;
  CurveList.erase(CurveList.begin() + idx);
  // The name list is stored separately and may be shorter, so it has its own check.
  if (static_cast<size_t>(idx) < CurveNameList.size()) CurveNameList.erase(CurveNameList.begin() + idx);
}

void AssetData_AnimCurveSet::SetCurveName(int idx, const std::string& name) {
  if (idx < 0 || static_cast<size_t>(idx) >= CurveNameList.size()) return;
  CurveNameList[idx] = name;
}

void AssetData_AnimCurveSet::AddFloat() {
  FloatNameList.push_back("Float " + std::to_string(FloatList.size()));
  FloatList.push_back(0.0f);
}

void AssetData_AnimCurveSet::RemoveFloat(int idx) {
  if (idx < 0 || idx >= GetFloatCount()) return;
  FloatList.erase(FloatList.begin() + idx);
  if (static_cast<size_t>(idx) < FloatNameList.size()) FloatNameList.erase(FloatNameList.begin() + idx);
}

void AssetData_AnimCurveSet::SetFloat(int idx, float value) {
  if (idx < 0 || idx >= GetFloatCount()) return;
  FloatList[idx] = value;
}

void AssetData_AnimCurveSet::SetFloatName(int idx, const std::string& name) {
  if (idx < 0 || static_cast<size_t>(idx) >= FloatNameList.size()) return;
  FloatNameList[idx] = name;
}

const GDAnimCurve* AssetData_AnimCurveSet::GetCurve(int idx) const {
  if (idx < 0 || idx >= GetCurveCount()) return nullptr;
  // Points into CurveList, so adding or removing curves can invalidate it.
  return &CurveList[idx];
}

float AssetData_AnimCurveSet::GetFloat(int idx, float fallback) const {
  if (idx < 0 || idx >= GetFloatCount()) return fallback;
  return FloatList[idx];
}

std::optional<std::vector<const AssetData_Prefab*>> GDAssetPrefab::GetAssetByTag(GDATag tag) const {
  std::vector<const AssetData_Prefab*> found;
  for (const auto& entry : AssetList)
    if (entry.tag == tag) found.push_back(&entry);
  if (found.empty()) return std::nullopt;
  return found;
}

bool GDAssetAnimData::PickCurves() {
  // Must come first, because GetAsset searches the lookup built here. The picked pointers refer
  // into AssetList, so call this again after the list changes.
  const bool ok = UpdateInternalData();
  ac_DamageTextPY = GetAsset("DamageTextPosY");
  ac_DamageTextS = GetAsset("DamageTextScale");
  return ok;
}

}  // namespace ug
