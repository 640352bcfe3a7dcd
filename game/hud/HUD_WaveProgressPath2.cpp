/*
 * Manages one path's row of icons borrowed from the group's pool, in two lists: announced kinds
 * and released creatures. The display mode decides which list UpdatePath moves; progress icons
 * wait in theirs while an announcement is shown. An announcement is built by SetPath, then
 * AddUniqueCreature for each kind, then LayoutUnique, and SwitchToProgress ends it. Finished
 * progress icons go back to the pool from UpdatePath.
 */
#include "game/hud/HUD_WaveProgressPath2.h"

#include <algorithm>

#include "game/data/GDManager.h"
#include "game/hud/HUD_WaveProgressGroup2.h"
#include "game/level/LEEngineHost.h"

namespace ug {

namespace {

// A missing manager or record gives an empty key, which the icon replaces with its unknown sprite.
std::string CreatureSprite(LEEngineHost& host, int32_t creatureId) {
  GDManager* gd = host.GetGDManager();
  const GDCreatureItem* item = gd ? gd->GetCreatureById(creatureId) : nullptr;
  return item ? std::string(item->SpriteKey) : std::string();
}

}  // namespace

void HUD_WaveProgressPath2::Init(HUD_WaveProgressGroup2* group, int id) {
  wpGroup = group;
  rowId = id;
  uniqueWCIList.reserve(UniqueCapacity);
  activeWCIList.reserve(ActiveCapacity);
  uniqueCreatureIdList.reserve(UniqueCapacity);
  brushShown = false;
}

void HUD_WaveProgressPath2::ReturnUnique() {
  for (HUD_WaveProgressIcon* icon : uniqueWCIList) {
    // The view draws from the whole pool by each icon's active flag, so an icon must be switched
    // off before it is returned or it would stay on screen.
    icon->Deactivate();
    if (wpGroup) {
      wpGroup->ReturnIcon(icon);
    }
  }
  uniqueWCIList.clear();
  uniqueCreatureIdList.clear();
}

void HUD_WaveProgressPath2::SetPath(int32_t pathId, int pathIndex, const engine::Color& color) {
  thePathId = pathId;
  thePathIndex = pathIndex;
  displayState = WaveProgressDisplayType::Unique;
  pathColor = color;
  ReturnUnique();
  // Index 0 is at the top with 1, and index 4 at 0.2.
  tfYPos = 1 - 0.2f * static_cast<float>(pathIndex);
}

bool HUD_WaveProgressPath2::AddUniqueCreature(int32_t creatureId) {
  if (std::find(uniqueCreatureIdList.begin(), uniqueCreatureIdList.end(), creatureId) !=
      uniqueCreatureIdList.end()) {
    return false;
  }
  HUD_WaveProgressIcon* icon = wpGroup ? wpGroup->RequestIcon() : nullptr;
  if (!icon) {
    return false;
  }
  // The id is recorded once an icon has been granted, so both lists keep the same length and
  // order, and a kind refused by an empty pool can be tried again.
  uniqueCreatureIdList.push_back(creatureId);
  icon->InitUnique(creatureId, CreatureSprite(wpGroup->Host(), creatureId), pathColor, displayScale);
  uniqueWCIList.push_back(icon);
  return true;
}

void HUD_WaveProgressPath2::LayoutUnique() {
  const float n = static_cast<float>(uniqueWCIList.size());
  for (size_t i = 0; i < uniqueWCIList.size(); ++i) {
    const float k = static_cast<float>(i + 1);
    // Keeps the icons evenly spaced between 0.3 and 0.7: three of them sit at 0.6, 0.5 and 0.4.
    uniqueWCIList[i]->SetTFX((1 - k / (n + 1)) * 0.4f + 0.3f);
  }
  brushShown = true;
  // A zero step places the icons and sets the bar colour without advancing any fade.
  UpdatePath(0);
}

// Progress icons stay: creatures of earlier waves may still be walking with them, and
// they go back to the pool as usual once the row shows progress again.
void HUD_WaveProgressPath2::Clear() {
  ReturnUnique();
  thePathId = -1;
  brushShown = false;
  displayState = WaveProgressDisplayType::None;
}

void HUD_WaveProgressPath2::SwitchToProgress() {
  ReturnUnique();
  displayState = WaveProgressDisplayType::Progress;
}

void HUD_WaveProgressPath2::AddProgressIcon(HUD_WaveProgressIcon* icon) {
  if (icon) {
    activeWCIList.push_back(icon);
  }
}

void HUD_WaveProgressPath2::SetDisplayScale(float scale) {
  // The group passes the scale on each frame of its size animation; an unchanged value needs no
  // work on the icons.
  if (scale == displayScale) {
    return;
  }
  displayScale = scale;
  for (HUD_WaveProgressIcon* icon :
       displayState == WaveProgressDisplayType::Unique ? uniqueWCIList : activeWCIList) {
    icon->SetDisplayScale(scale);
  }
}

float HUD_WaveProgressPath2::GetRowY() const {
  if (displayScale >= HUD_WaveProgressGroup2::DisplayScaleToSingleLine) {
    return tfYPos;
  }
  // Between scales 0.8 and 0.5 the rows slide together towards the top. A row at 0.6 is at about
  // 0.8 when the scale is 0.65, and at 1 when it is 0.5.
  const float k = (displayScale - HUD_WaveProgressGroup2::DisplayScaleMin) * 3.333f;
  return 1 + (tfYPos - 1) * k;
}

void HUD_WaveProgressPath2::UpdatePath(float step) {
  const float y = GetRowY();
  if (displayState == WaveProgressDisplayType::Unique) {
    for (HUD_WaveProgressIcon* icon : uniqueWCIList) {
      icon->UpdateIcon(y, displayScale, step);
    }
  } else if (displayState == WaveProgressDisplayType::Progress) {
    for (HUD_WaveProgressIcon* icon : activeWCIList) {
      icon->UpdateIcon(y, displayScale, step);
    }
    // Icons whose creature has left play go back to the pool.
    for (size_t i = activeWCIList.size(); i-- > 0;) {
      HUD_WaveProgressIcon* icon = activeWCIList[i];
      if (icon->GetState() != HUD_WaveProgressIcon::IconState::None) {
        continue;
      }
      // Erasing shifts the later entries, which this backward loop has already visited, so none is
      // skipped.
      activeWCIList.erase(activeWCIList.begin() + static_cast<std::ptrdiff_t>(i));
      icon->Deactivate();
      if (wpGroup) {
        wpGroup->ReturnIcon(icon);
      }
    }
  }
  if (displayScale > HUD_WaveProgressGroup2::DisplayScaleMin) {
    brushColor = pathColor * 0.9f;
  } else {
    // At the smallest scale all rows lie on one line, so row 0 draws a single dark bar and the
    // others are transparent.
    brushColor = rowId == 0 ? engine::Color(0.1f, 0.1f, 0.1f, 0.9f) : engine::Color(0, 0, 0, 0);
  }
}

}  // namespace ug
