#pragma once
// Level event records: the event type, the record with its four typed slot
// lists, the per-type slot constants and the event file's root.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace ug {

enum class GDLEType : int32_t {
  Undefined = 0,
  LEVEL_Start = 100,
  LEVEL_CylinderCamera = 101,
  LEVEL_TowerUnlock = 102,
  LEVEL_LanternUnlock = 103,
  LEVEL_TowerPlacement = 104,
  LEVEL_TowerBuild = 105,
  LEVEL_CreaturePath = 106,
  LEVEL_TowerPlacementMoveHere = 107,
  LEVEL_TowerPlacementControl = 108,
  LEVEL_HoldBack = 109,
  AUDIO_Init = 200,
  AUDIO_Track = 201,
  CUTSCENE = 301,
  DIALOG_TalkingHead = 400,
  DIALOG_Info = 401,
  WAVE_Standard = 500,
  WAVE_Random1 = 501,
  WAVE_Random2 = 502,
  WAVE_Announcer = 510,
  UI_Fade = 600,
  UI_Control = 601,
  ITEM_Unlock = 700,
};
inline const char* NrbfEnumName(GDLEType) { return "GDLEType"; }

// Slot constants, one class per event type. The prefix names the list:
// B_ lBool, I_ lInt, F_ lFloat, S_ lString.
struct LEVEL_Start {
  static constexpr int B_HasAvatar = 0;
  static constexpr int I_LevelType = 0;
  static constexpr int F_HP = 0, F_MaxHP = 1, F_Mana = 2, F_ManaRegen = 3, F_LevelTimer = 4;
  static constexpr int S_RandomSeed = 0;
};
struct LEVEL_CylinderCamera {
  static constexpr int B_Is360 = 0, B_IsDistanceOffset = 1, B_LimitVertical = 2;
  static constexpr int F_Duration = 0, F_StartAngle = 1, F_EndAngle = 2, F_Distance = 3, F_VerticalMin = 4,
                       F_VerticalMax = 5;
};
struct LEVEL_TowerPlacement {
  static constexpr int B_Enable = 0;
  static constexpr int I_TPGId = 0;
  static constexpr int F_Duration = 0, F_Delay = 1;
};
struct LEVEL_CreaturePath {
  static constexpr int B_Enable = 0, B_CamFollow = 1;
  static constexpr int I_PathId = 0;
  static constexpr int F_RevealSpeed = 0;
};
struct LEVEL_TowerPlacementMoveHere {
  static constexpr int B_Random = 0;
  static constexpr int I_TPGId = 0, I_TPIdx = 1, I_PaperReward = 2;
  static constexpr int F_TimeOut = 0;
};
struct LEVEL_TowerPlacementControl {
  static constexpr int I_IncludeMask = 0, I_ExcludeMask = 1;
};
struct LEVEL_HoldBack {
  static constexpr int I_HoldType = 0;
  static constexpr int F_TypeValue = 0;
};
struct AUDIO_Track {
  static constexpr int B_Play = 0;
  static constexpr int I_TrackId = 0, I_ClipIdx = 1;
};
struct CUTSCENE {
  static constexpr int B_ExternalScene = 0;
  static constexpr int I_CutsceneAnimId = 0;
  static constexpr int F_CutsceneAnimSpeed = 0;
  static constexpr int S_SceneName = 0;
};
struct DIALOG_TalkingHead {
  static constexpr int B_PauseGame = 0;
  static constexpr int I_Type = 0, I_Count = 1, I_THIdx1 = 2, I_THIdx2 = 3, I_THIdx3 = 4, I_THIdx4 = 5;
  static constexpr int S_TextKey1 = 0, S_VOKey1 = 1, S_TextKey2 = 2, S_VOKey2 = 3, S_TextKey3 = 4, S_VOKey3 = 5,
                       S_TextKey4 = 6, S_VOKey4 = 7;
};
struct DIALOG_Info {
  static constexpr int I_Type = 0, I_TypeId = 1;
  static constexpr int S_TextKey1 = 0, S_TextKey2 = 1, S_SpriteKey = 2;
};
// lInt holds the creature ids, one per creature, in release order.
struct WAVE_Standard {
  static constexpr int F_StartTime = 0, F_UnitInterval = 1, F_TimeToNextWave = 2, F_BonusPoints = 3, F_PathId = 4,
                       F_UnitIntervalVar = 5;
};
// lInt slots 0 and 1 hold the two creature ids the wave alternates between.
struct WAVE_Random1 {
  static constexpr int F_StartTime = 0, F_UnitInterval = 1, F_UnitIntervalVar = 2, F_SpeedVar = 3, F_OffsetVar = 4,
                       F_CreatureCount = 5, F_TimeToNextWave = 6, F_BonusPoints = 7, F_PathId = 8;
};
struct WAVE_Random2 {
  static constexpr int F_StartTime = 0, F_UnitInterval = 1, F_UnitIntervalVar = 2, F_SpeedVar = 3, F_OffsetVar = 4,
                       F_TimeToNextWave = 5, F_CreatureCount = 6, F_BonusPoints = 7, F_PathId = 8;
};
struct WAVE_Announcer {
  static constexpr int B_Pause = 0;
  static constexpr int S_Info = 0;
};
struct UI_Fade {
  static constexpr int B_FadeIn = 0;
  static constexpr int F_Timer = 0;
};
struct ITEM_Unlock {
  static constexpr int B_ItemLocked = 0;
  static constexpr int I_ItemType = 0, I_ItemId1 = 1, I_ItemId2 = 2, I_ItemId3 = 3, I_ItemVal1 = 4, I_ItemVal2 = 5;
};
// AUDIO_Init: the whole lString is the list of the level's music clips, in track order.

struct GDLEItem {
  static constexpr const char* ClassName = "GDLEItem";

  int32_t Id = 0;
  int32_t NextId = 0;
  float DurationToNextId = -1;  // -1: start NextId only when this event finishes
  GDLEType GType = GDLEType::Undefined;
  std::vector<bool> lBool;
  std::vector<int32_t> lInt;
  std::vector<float> lFloat;
  std::vector<engine::NullableString> lString;

  // Reading past the end of a list logs an error and answers the neutral value.
  bool GetB(int idx) const;
  int32_t GetI(int idx) const;
  float GetF(int idx) const;
  const std::string& GetS(int idx) const;
  // Grow the list so the slot exists, then store the value.
  void SetB(int idx, bool value);
  void SetI(int idx, int32_t value);
  void SetF(int idx, float value);
  void SetS(int idx, const std::string& value);
  int GetBCount() const { return static_cast<int>(lBool.size()); }
  int GetICount() const { return static_cast<int>(lInt.size()); }
  int GetFCount() const { return static_cast<int>(lFloat.size()); }
  int GetSCount() const { return static_cast<int>(lString.size()); }
  const std::vector<int32_t>& GetIArray() const { return lInt; }
  void SetIArray(std::vector<int32_t> values) { lInt = std::move(values); }
  const std::vector<engine::NullableString>& GetSArray() const { return lString; }
  void SetSArray(std::vector<engine::NullableString> values) { lString = std::move(values); }

  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("NextId", NextId);
    v("DurationToNextId", DurationToNextId);
    v("GType", GType);
    v("lBool", lBool);
    v("lInt", lInt);
    v("lFloat", lFloat);
    v("lString", lString);
  }
  bool operator==(const GDLEItem&) const = default;
};

// Grow a slot list with default values until slot idx exists.
template <class T>
void SizeArray(std::vector<T>& list, int idx) {
  if (idx < 0) return;
  if (list.size() > static_cast<size_t>(idx)) return;
  list.resize(static_cast<size_t>(idx) + 1, T{});
}

struct GDLEPack {
  static constexpr const char* ClassName = "GDLEPack";

  std::vector<GDLEItem> eventList;

  void PreSave() {}
  void PostLoad() {}

  template <class V>
  void Fields(V& v) {
    v("eventList", eventList);
  }
  bool operator==(const GDLEPack&) const = default;
};

// One named slot of an event type.
struct GDLESlotInfo {
  GDLEType type;
  char list;  // 'B', 'I', 'F' or 'S'
  const char* name;  // "F_StartTime"
  int index;
};

// Labels and facts about event types for tools and the runner.
struct GDLETypeInfo {
  static const char* Short(GDLEType type);
  static const char* Medium(GDLEType type);
  // The enumerator's name ("WAVE_Standard"), or null for a value that is not a type.
  static const char* Name(GDLEType type);
  static bool FromName(const std::string& name, GDLEType& out);
  // True when the game has an event behaviour for the type.
  static bool HasBehaviour(GDLEType type);
  static std::span<const GDLEType> AllTypes();
  // The named slots of a type, in list then index order.
  static std::vector<GDLESlotInfo> Slots(GDLEType type);
  static const GDLESlotInfo* FindSlot(GDLEType type, const std::string& name);
};

}  // namespace ug
