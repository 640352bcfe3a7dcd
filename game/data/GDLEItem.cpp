/*
 * Gives level event records tolerant access to their four slot lists, and answers questions about
 * event types from two static tables. Reads pass through InRange, which logs and lets the getter
 * fall back to a neutral value, while writes first grow the list through SizeArray. kTypes has one
 * row per event type and kSlots one per named slot; the GDLETypeInfo lookups scan them in order. A
 * new event type therefore needs its enumerator, a kTypes row and, if it has named slots, a slot
 * class with matching kSlots rows.
 */
#include "game/data/GDLEItem.h"

#include <array>
#include <string>

#include "engine/core/Log.h"

namespace ug {

namespace {

// Shared bounds check of the four getters. The sign is tested before the cast, because a negative
// index turned into size_t would become a huge number. The id goes into the log so that the faulty
// event can be found in its level.
template <class T>
bool InRange(const std::vector<T>& list, int idx, const char* what, int32_t id) {
  if (idx >= 0 && static_cast<size_t>(idx) < list.size()) return true;
  engine::LogError(std::string("GDLEItem ") + std::to_string(id) + ": " + what + " slot " + std::to_string(idx) +
                   " is past the end of the list (" + std::to_string(list.size()) + ")");
  return false;
}

// GetS returns a reference, so its fallback must be an object that outlives the call.
const std::string kEmpty;

// The behaviour flag is independent of the labels and of kSlots: WAVE_Random2 has labels and named
// slots but no behaviour.
struct TypeRow {
  GDLEType type;
  const char* name;
  const char* shortLabel;
  const char* mediumLabel;
  bool behaviour;
};

// The row count is spelled out. A row added without raising it does not compile, but a count above
// the number of rows leaves trailing rows with null names, which FromName must not meet.
constexpr std::array<TypeRow, 23> kTypes{{
    {GDLEType::Undefined, "Undefined", "unknown", "unknown", false},
    {GDLEType::LEVEL_Start, "LEVEL_Start", "Start", "Start", true},
    {GDLEType::LEVEL_CylinderCamera, "LEVEL_CylinderCamera", "CyCam", "Cylinder Cam", true},
    {GDLEType::LEVEL_TowerUnlock, "LEVEL_TowerUnlock", "unknown", "unknown", false},
    {GDLEType::LEVEL_LanternUnlock, "LEVEL_LanternUnlock", "unknown", "unknown", false},
    {GDLEType::LEVEL_TowerPlacement, "LEVEL_TowerPlacement", "TP", "TowerPlacement", true},
    {GDLEType::LEVEL_TowerBuild, "LEVEL_TowerBuild", "unknown", "unknown", false},
    {GDLEType::LEVEL_CreaturePath, "LEVEL_CreaturePath", "Creatu.Path", "CreaturePath", true},
    {GDLEType::LEVEL_TowerPlacementMoveHere, "LEVEL_TowerPlacementMoveHere", "TP MoveHere", "TP MoveHere", true},
    {GDLEType::LEVEL_TowerPlacementControl, "LEVEL_TowerPlacementControl", "TP Control", "TP Control", true},
    {GDLEType::LEVEL_HoldBack, "LEVEL_HoldBack", "Hold", "HoldBack", true},
    {GDLEType::AUDIO_Init, "AUDIO_Init", "A.Init", "Audio Init", true},
    {GDLEType::AUDIO_Track, "AUDIO_Track", "A.Track", "Audio Track", true},
    {GDLEType::CUTSCENE, "CUTSCENE", "C.scene", "CutScene", true},
    {GDLEType::DIALOG_TalkingHead, "DIALOG_TalkingHead", "T.Head", "Talking Head", true},
    {GDLEType::DIALOG_Info, "DIALOG_Info", "Info", "Info", true},
    {GDLEType::WAVE_Standard, "WAVE_Standard", "Wave Std", "Wave Standard", true},
    {GDLEType::WAVE_Random1, "WAVE_Random1", "Wave R1", "Wave Random 1", true},
    {GDLEType::WAVE_Random2, "WAVE_Random2", "Wave R2", "Wave Random 2", false},
    {GDLEType::WAVE_Announcer, "WAVE_Announcer", "Wave Ind", "Wave Indicator", true},
    {GDLEType::UI_Fade, "UI_Fade", "UI Fade", "UI Fade", true},
    {GDLEType::UI_Control, "UI_Control", "unknown", "unknown", false},
    {GDLEType::ITEM_Unlock, "ITEM_Unlock", "Item", "Item Unlock", true},
}};

// Built at compile time from kTypes, so both share one order. If kTypes grows and this size does
// not, the loop would write past the array, which the compiler rejects in a constant expression.
constexpr std::array<GDLEType, 23> kAllTypes = [] {
  std::array<GDLEType, 23> out{};
  for (size_t i = 0; i < kTypes.size(); ++i) out[i] = kTypes[i].type;
  return out;
}();

// Gives null for a number that matches no enumerator, such as 999 cast to GDLEType. Undefined has
// a row of its own and is found.
const TypeRow* FindType(GDLEType type) {
  for (const auto& row : kTypes)
    if (row.type == type) return &row;
  return nullptr;
}

// Named slots of every type, taken from the slot classes so both stay in step.
#define UG_SLOT(T, N) GDLESlotInfo{GDLEType::T, #N[0], #N, T::N}
// UG_SLOT uses its first argument both as enumerator and as slot class, so the two must share a
// name. The list letter is the first character of the constant's name: UG_SLOT(WAVE_Standard,
// F_PathId) gives {WAVE_Standard, 'F', "F_PathId", 4}. Slots() keeps the order written here, so
// rows of a type must stay sorted by list, then index.
const std::array kSlots{
    UG_SLOT(LEVEL_Start, B_HasAvatar),
    UG_SLOT(LEVEL_Start, I_LevelType),
    UG_SLOT(LEVEL_Start, F_HP),
    UG_SLOT(LEVEL_Start, F_MaxHP),
    UG_SLOT(LEVEL_Start, F_Mana),
    UG_SLOT(LEVEL_Start, F_ManaRegen),
    UG_SLOT(LEVEL_Start, F_LevelTimer),
    UG_SLOT(LEVEL_Start, S_RandomSeed),
    UG_SLOT(LEVEL_CylinderCamera, B_Is360),
    UG_SLOT(LEVEL_CylinderCamera, B_IsDistanceOffset),
    UG_SLOT(LEVEL_CylinderCamera, B_LimitVertical),
    UG_SLOT(LEVEL_CylinderCamera, F_Duration),
    UG_SLOT(LEVEL_CylinderCamera, F_StartAngle),
    UG_SLOT(LEVEL_CylinderCamera, F_EndAngle),
    UG_SLOT(LEVEL_CylinderCamera, F_Distance),
    UG_SLOT(LEVEL_CylinderCamera, F_VerticalMin),
    UG_SLOT(LEVEL_CylinderCamera, F_VerticalMax),
    UG_SLOT(LEVEL_TowerPlacement, B_Enable),
    UG_SLOT(LEVEL_TowerPlacement, I_TPGId),
    UG_SLOT(LEVEL_TowerPlacement, F_Duration),
    UG_SLOT(LEVEL_TowerPlacement, F_Delay),
    UG_SLOT(LEVEL_CreaturePath, B_Enable),
    UG_SLOT(LEVEL_CreaturePath, B_CamFollow),
    UG_SLOT(LEVEL_CreaturePath, I_PathId),
    UG_SLOT(LEVEL_CreaturePath, F_RevealSpeed),
    UG_SLOT(LEVEL_TowerPlacementMoveHere, B_Random),
    UG_SLOT(LEVEL_TowerPlacementMoveHere, I_TPGId),
    UG_SLOT(LEVEL_TowerPlacementMoveHere, I_TPIdx),
    UG_SLOT(LEVEL_TowerPlacementMoveHere, I_PaperReward),
    UG_SLOT(LEVEL_TowerPlacementMoveHere, F_TimeOut),
    UG_SLOT(LEVEL_TowerPlacementControl, I_IncludeMask),
    UG_SLOT(LEVEL_TowerPlacementControl, I_ExcludeMask),
    UG_SLOT(LEVEL_HoldBack, I_HoldType),
    UG_SLOT(LEVEL_HoldBack, F_TypeValue),
    UG_SLOT(AUDIO_Track, B_Play),
    UG_SLOT(AUDIO_Track, I_TrackId),
    UG_SLOT(AUDIO_Track, I_ClipIdx),
    UG_SLOT(CUTSCENE, B_ExternalScene),
    UG_SLOT(CUTSCENE, I_CutsceneAnimId),
    UG_SLOT(CUTSCENE, F_CutsceneAnimSpeed),
    UG_SLOT(CUTSCENE, S_SceneName),
    UG_SLOT(DIALOG_TalkingHead, B_PauseGame),
    UG_SLOT(DIALOG_TalkingHead, I_Type),
    UG_SLOT(DIALOG_TalkingHead, I_Count),
    UG_SLOT(DIALOG_TalkingHead, I_THIdx1),
    UG_SLOT(DIALOG_TalkingHead, I_THIdx2),
    UG_SLOT(DIALOG_TalkingHead, I_THIdx3),
    UG_SLOT(DIALOG_TalkingHead, I_THIdx4),
    UG_SLOT(DIALOG_TalkingHead, S_TextKey1),
    UG_SLOT(DIALOG_TalkingHead, S_VOKey1),
    UG_SLOT(DIALOG_TalkingHead, S_TextKey2),
    UG_SLOT(DIALOG_TalkingHead, S_VOKey2),
    UG_SLOT(DIALOG_TalkingHead, S_TextKey3),
    UG_SLOT(DIALOG_TalkingHead, S_VOKey3),
    UG_SLOT(DIALOG_TalkingHead, S_TextKey4),
    UG_SLOT(DIALOG_TalkingHead, S_VOKey4),
    UG_SLOT(DIALOG_Info, I_Type),
    UG_SLOT(DIALOG_Info, I_TypeId),
    UG_SLOT(DIALOG_Info, S_TextKey1),
    UG_SLOT(DIALOG_Info, S_TextKey2),
    UG_SLOT(DIALOG_Info, S_SpriteKey),
    UG_SLOT(WAVE_Standard, F_StartTime),
    UG_SLOT(WAVE_Standard, F_UnitInterval),
    UG_SLOT(WAVE_Standard, F_TimeToNextWave),
    UG_SLOT(WAVE_Standard, F_BonusPoints),
    UG_SLOT(WAVE_Standard, F_PathId),
    UG_SLOT(WAVE_Standard, F_UnitIntervalVar),
    UG_SLOT(WAVE_Random1, F_StartTime),
    UG_SLOT(WAVE_Random1, F_UnitInterval),
    UG_SLOT(WAVE_Random1, F_UnitIntervalVar),
    UG_SLOT(WAVE_Random1, F_SpeedVar),
    UG_SLOT(WAVE_Random1, F_OffsetVar),
    UG_SLOT(WAVE_Random1, F_CreatureCount),
    UG_SLOT(WAVE_Random1, F_TimeToNextWave),
    UG_SLOT(WAVE_Random1, F_BonusPoints),
    UG_SLOT(WAVE_Random1, F_PathId),
    UG_SLOT(WAVE_Random2, F_StartTime),
    UG_SLOT(WAVE_Random2, F_UnitInterval),
    UG_SLOT(WAVE_Random2, F_UnitIntervalVar),
    UG_SLOT(WAVE_Random2, F_SpeedVar),
    UG_SLOT(WAVE_Random2, F_OffsetVar),
    UG_SLOT(WAVE_Random2, F_TimeToNextWave),
    UG_SLOT(WAVE_Random2, F_CreatureCount),
    UG_SLOT(WAVE_Random2, F_BonusPoints),
    UG_SLOT(WAVE_Random2, F_PathId),
    UG_SLOT(WAVE_Announcer, B_Pause),
    UG_SLOT(WAVE_Announcer, S_Info),
    UG_SLOT(UI_Fade, B_FadeIn),
    UG_SLOT(UI_Fade, F_Timer),
    UG_SLOT(ITEM_Unlock, B_ItemLocked),
    UG_SLOT(ITEM_Unlock, I_ItemType),
    UG_SLOT(ITEM_Unlock, I_ItemId1),
    UG_SLOT(ITEM_Unlock, I_ItemId2),
    UG_SLOT(ITEM_Unlock, I_ItemId3),
    UG_SLOT(ITEM_Unlock, I_ItemVal1),
    UG_SLOT(ITEM_Unlock, I_ItemVal2),
};
#undef UG_SLOT

}  // namespace

// The list is indexed only after InRange has agreed, so a record with too few entries reads as
// false here, and as 0, 0.0 or an empty string in the getters below.
bool GDLEItem::GetB(int idx) const { return InRange(lBool, idx, "bool", Id) ? lBool[idx] : false; }
int32_t GDLEItem::GetI(int idx) const { return InRange(lInt, idx, "int", Id) ? lInt[idx] : 0; }
float GDLEItem::GetF(int idx) const { return InRange(lFloat, idx, "float", Id) ? lFloat[idx] : 0.0f; }
// The reference points into lString, so growing or replacing that list can invalidate it.
const std::string& GDLEItem::GetS(int idx) const { return InRange(lString, idx, "string", Id) ? lString[idx] : kEmpty; }

void GDLEItem::SetB(int idx, bool value) {
  // SizeArray also ignores a negative index but simply returns, so without this test the write
  // below would land outside the list. The other setters need it for the same reason.
  if (idx < 0) return;
  SizeArray(lBool, idx);
  lBool[idx] = value;
}
void GDLEItem::SetI(int idx, int32_t value) {
  if (idx < 0) return;
  SizeArray(lInt, idx);
  lInt[idx] = value;
}
// Slots skipped over are filled with zero: SetF(4, 30) on an empty list leaves {0, 0, 0, 0, 30},
// and GetFCount then reports 5.
void GDLEItem::SetF(int idx, float value) {
  if (idx < 0) return;
  SizeArray(lFloat, idx);
  lFloat[idx] = value;
}
void GDLEItem::SetS(int idx, const std::string& value) {
  if (idx < 0) return;
  SizeArray(lString, idx);
  lString[idx] = value;
}

// The answer "unknown" does not prove that the type is missing, since rows such as UI_Control
// carry that label too. Use Name to tell the two apart.
const char* GDLETypeInfo::Short(GDLEType type) {
  const TypeRow* row = FindType(type);
  return row ? row->shortLabel : "unknown";
}

const char* GDLETypeInfo::Medium(GDLEType type) {
  const TypeRow* row = FindType(type);
  return row ? row->mediumLabel : "unknown";
}

// Unlike the label functions this can return null, so test the result before making a std::string
// from it.
const char* GDLETypeInfo::Name(GDLEType type) {
  const TypeRow* row = FindType(type);
  return row ? row->name : nullptr;
}

// Matches the full enumerator name, case included; the label "TP" is not accepted. On failure out
// keeps its earlier value. "Undefined" counts as a valid name and returns true.
bool GDLETypeInfo::FromName(const std::string& name, GDLEType& out) {
  for (const auto& row : kTypes)
    if (name == row.name) {
      out = row.type;
      return true;
    }
  return false;
}

// False covers both a value without a row and a known type whose flag is off.
bool GDLETypeInfo::HasBehaviour(GDLEType type) {
  const TypeRow* row = FindType(type);
  return row && row->behaviour;
}

// A view of static storage, valid for the whole run. Undefined comes first, so callers listing
// real events must skip it.
std::span<const GDLEType> GDLETypeInfo::AllTypes() { return kAllTypes; }

// Returns copies, and an empty list for types without named slots, such as AUDIO_Init.
std::vector<GDLESlotInfo> GDLETypeInfo::Slots(GDLEType type) {
  std::vector<GDLESlotInfo> out;
  for (const auto& slot : kSlots)
    if (slot.type == type) out.push_back(slot);
  return out;
}

// The type has to be part of the key because names repeat with different indexes: F_PathId is 4
// for WAVE_Standard but 8 for WAVE_Random1. The name includes its prefix, and the pointer refers
// to the static table.
const GDLESlotInfo* GDLETypeInfo::FindSlot(GDLEType type, const std::string& name) {
  for (const auto& slot : kSlots)
    if (slot.type == type && name == slot.name) return &slot;
  return nullptr;
}

}  // namespace ug
