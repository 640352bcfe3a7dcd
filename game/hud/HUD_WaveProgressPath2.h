#pragma once
// One row of the wave progress display: the icons of one creature path, in its
// path colour, either the kinds an announcement brings or the released creatures.
#include <cstdint>
#include <vector>

#include "engine/core/Maths.h"
#include "game/hud/HUD_WaveProgressIcon.h"

namespace ug {

class HUD_WaveProgressGroup2;

enum class WaveProgressDisplayType : int32_t { None = 0, Unique = 1, Progress = 2 };

class HUD_WaveProgressPath2 {
 public:
  static constexpr size_t UniqueCapacity = 12;
  static constexpr size_t ActiveCapacity = 36;

  void Init(HUD_WaveProgressGroup2* group, int rowId);
  // Room for `icons` progress icons (the group's whole pool), so listing them in play
  // allocates nothing.
  void ReserveIcons(size_t icons) { activeWCIList.reserve(icons); }
  // Shows path `pathId` (colour index `pathIndex`) in announcement mode; returns its
  // announcement icons first.
  void SetPath(int32_t pathId, int pathIndex, const engine::Color& color);
  // Adds an announcement icon for a creature kind unless the row already shows it.
  bool AddUniqueCreature(int32_t creatureId);
  // Spreads the announcement icons along the row (the first on the right).
  void LayoutUnique();
  // Icons returned, bar hidden, no mode.
  void Clear();
  // Announcement icons returned; the row shows progress from now on.
  void SwitchToProgress();
  // A released creature's icon joins the row.
  void AddProgressIcon(HUD_WaveProgressIcon* icon);
  void SetDisplayScale(float scale);
  // One frame (`step`: the fixed time step).
  void UpdatePath(float step);

  int32_t GetPathId() const { return thePathId; }
  int GetPathIndex() const { return thePathIndex; }
  WaveProgressDisplayType GetDisplayState() const { return displayState; }
  const engine::Color& GetPathColor() const { return pathColor; }
  float GetTFYPos() const { return tfYPos; }
  // The row's height position after the single-line collapse of small displays.
  float GetRowY() const;
  const std::vector<HUD_WaveProgressIcon*>& GetUniqueIcons() const { return uniqueWCIList; }
  const std::vector<HUD_WaveProgressIcon*>& GetActiveIcons() const { return activeWCIList; }
  const std::vector<int32_t>& GetUniqueCreatureIds() const { return uniqueCreatureIdList; }
  bool IsBrushShown() const { return brushShown; }
  const engine::Color& GetBrushColor() const { return brushColor; }

 private:
  void ReturnUnique();

  HUD_WaveProgressGroup2* wpGroup = nullptr;
  int rowId = 0;
  std::vector<HUD_WaveProgressIcon*> uniqueWCIList;
  std::vector<HUD_WaveProgressIcon*> activeWCIList;
  std::vector<int32_t> uniqueCreatureIdList;
  int32_t thePathId = -1;
  int thePathIndex = 0;
  engine::Color pathColor{1, 1, 1, 1};
  float tfYPos = 1;
  float displayScale = 1;
  WaveProgressDisplayType displayState = WaveProgressDisplayType::None;
  bool brushShown = false;
  engine::Color brushColor{1, 1, 1, 1};
};

}  // namespace ug
