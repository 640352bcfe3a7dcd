/*
 * Runs the wave progress panel: it owns a fixed pool of icons, lends them to five rows and
 * animates the panel's height and pop-in. Registering an announcer fills the rows with the
 * creature kinds of its waves; clearing one switches the rows to progress, where each spawned
 * creature that gets an icon joins its path's row. Drag calls choose a target height, and Step
 * eases towards it and passes the resulting display scale down to the rows and their icons. Init
 * has to come first: registering an announcer runs it when needed, while a spawn before it gets no
 * icon.
 */
#include "game/hud/HUD_WaveProgressGroup2.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/time/FrameClock.h"
#include "game/data/GDCreature.h"
#include "game/data/GDManager.h"
#include "game/hud/HUD_Links.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEHooks.h"
#include "game/level/LEManager.h"
#include "game/level/LE_WaveAnnouncer.h"
#include "game/level/LE_WaveBase.h"

namespace ug {

LEManager* HUD_WaveProgressGroup2::Runner() const {
  return runner ? runner : HUD_Links::RunnerOf(*this);
}

LEEngineHost& HUD_WaveProgressGroup2::Host() const { return HUD_Links::HostOf(Runner()); }

void HUD_WaveProgressGroup2::Init(int preloadCount) {
  for (int i = 0; i < PathCount; ++i) {
    PathList[static_cast<size_t>(i)].Init(this, i);
  }
  // The pool holds six icons for every ten creatures: a preloadCount of 100 asks for 60. A smaller
  // result leaves PreloadCount as it is, so 50 asks for 30 and the default 40 stays.
  const int wanted = static_cast<int>(std::floor(0.6f * static_cast<float>(preloadCount)));
  if (wanted > PreloadCount) {
    PreloadCount = wanted;
  }
  allWPI.clear();
  freeWPI.clear();
  allWPI.reserve(static_cast<size_t>(PreloadCount));
  freeWPI.reserve(static_cast<size_t>(PreloadCount));
  for (int i = 0; i < PreloadCount; ++i) {
    // allWPI owns the icons and freeWPI borrows them. Each icon is a separate allocation, so its
    // address stays valid for rows and creatures that hold it.
    allWPI.push_back(std::make_unique<HUD_WaveProgressIcon>());
    freeWPI.push_back(allWPI.back().get());
  }
  for (HUD_WaveProgressPath2& row : PathList) {
    // One row may end up holding every lent progress icon, so each gets room for the whole pool.
    row.ReserveIcons(static_cast<size_t>(PreloadCount));
  }
  registeredAnnouncers.clear();
  registeredAnnouncers.reserve(AnnouncerRoom);
  displayState = WaveProgressDisplayType::None;
  timer = 1;
  // With start and target equal and the timer at 1, Step sees a finished size animation and leaves
  // the height alone.
  startHeight = targetY = height;
  // Heights 70, 140 and 210 give display scales 0.5, 1 and 1.5.
  displayScale = height * OneOverMinDisplayH * 0.5f;
  for (HUD_WaveProgressPath2& row : PathList) {
    row.SetDisplayScale(displayScale);
  }
  initialised = true;
}

// ---------------------------------------------------------------- icon pool

HUD_WaveProgressIcon* HUD_WaveProgressGroup2::RequestIcon() {
  // A pool of 40 therefore lends out 39 icons at most, and callers must handle null.
  if (freeWPI.size() <= 1) {
    return nullptr;
  }
  HUD_WaveProgressIcon* icon = freeWPI.back();
  freeWPI.pop_back();
  return icon;
}

void HUD_WaveProgressGroup2::ReturnIcon(HUD_WaveProgressIcon* icon) {
  // An icon listed twice as free could be lent to two rows at once, so a second return is ignored.
  if (icon && std::find(freeWPI.begin(), freeWPI.end(), icon) == freeWPI.end()) {
    freeWPI.push_back(icon);
  }
}

int HUD_WaveProgressGroup2::RowOfPath(int32_t pathId) const {
  LEManager* m = Runner();
  const int index = m ? m->PathIdToPathIndex(pathId) : -1;
  return index < 0 ? 0 : index;
}

// ---------------------------------------------------------------- announcements

void HUD_WaveProgressGroup2::RegisterWaveAnnouncer(LE_WaveAnnouncer* lewa) {
  if (!lewa) {
    return;
  }
  if (!initialised) {
    // A count of 0 asks for no icons, which leaves PreloadCount at its present value.
    Init(0);
  }
  registeredAnnouncers.push_back(lewa);
  displayState = WaveProgressDisplayType::Unique;
  LEManager* m = Runner();

  // The colour index of each path the announced waves use, with its path id.
  std::array<int32_t, PathCount> marked;
  // Slots are colour indices and -1 means unused. The first path id to claim an index keeps it,
  // and indices outside the five rows are skipped. Without a runner no slot is filled, so the loop
  // below clears every row.
  marked.fill(-1);
  int pathCount = 0;
  for (const LE_WaveBase* w : lewa->GetWaveList()) {
    const int32_t p = w->GetPathId();
    const int index = m ? m->PathIdToPathIndex(p) : -1;
    if (index < 0 || index >= PathCount || marked[static_cast<size_t>(index)] >= 0) {
      continue;
    }
    marked[static_cast<size_t>(index)] = p;
    ++pathCount;
  }
  (void)pathCount;

  for (int i = 0; i < PathCount; ++i) {
    HUD_WaveProgressPath2& row = PathList[static_cast<size_t>(i)];
    const int32_t p = marked[static_cast<size_t>(i)];
    if (p < 0) {
      row.Clear();
      continue;
    }
    // SetPath goes first because it returns the row's old icons and sets the colour the new ones
    // take. LayoutUnique goes last because the spacing depends on the final icon count.
    row.SetPath(p, i, m ? m->GetPathColorByIndex(i) : engine::Color(1, 1, 1, 1));
    for (const LE_WaveBase* w : lewa->GetWaveList()) {
      if (w->GetPathId() != p) {
        continue;
      }
      for (int k = 0; k < w->GetCreatureCount(); ++k) {
        // A kind that several waves on this path share is added once; the row ignores repeats.
        row.AddUniqueCreature(w->GetCreatureIdAt(k));
      }
    }
    row.LayoutUnique();
  }

  // On the single line the kinds of all rows share the width.
  int total = 0;
  for (const HUD_WaveProgressPath2& row : PathList) {
    total += static_cast<int>(row.GetUniqueIcons().size());
  }
  // s counts the icons of the rows already handled, so no two rows get the same slot. With four
  // icons in total the first sits at (1 - 1/5) * 0.8 + 0.1 = 0.74 and the last at 0.26.
  int s = 0;
  for (HUD_WaveProgressPath2& row : PathList) {
    const auto& icons = row.GetUniqueIcons();
    for (size_t j = 0; j < icons.size(); ++j) {
      const float k = static_cast<float>(s + static_cast<int>(j) + 1) / static_cast<float>(total + 1);
      icons[j]->SetAltTFX((1 - k) * 0.8f + 0.1f);
    }
    s += static_cast<int>(icons.size());
  }

  if (m && m->GetNextButtonPanelVisibility()) {
    panelShown = true;
    // Restarts the pop-in, which Step then plays.
    parentAnimTimer = 0;
  } else {
    panelShown = false;
  }
}

void HUD_WaveProgressGroup2::ClearWaveAnnouncer(LE_WaveAnnouncer* lewa) {
  if (!lewa) {
    return;
  }
  auto it = std::find(registeredAnnouncers.begin(), registeredAnnouncers.end(), lewa);
  if (it != registeredAnnouncers.end()) {
    registeredAnnouncers.erase(it);
  }
  // Every row switches, including those the announcement left without a mode, so a creature can
  // appear on any of them.
  for (HUD_WaveProgressPath2& row : PathList) {
    row.SwitchToProgress();
  }
  displayState = WaveProgressDisplayType::Progress;
}

HUD_WaveProgressIcon* HUD_WaveProgressGroup2::RegisterCreatureSpawned(int32_t pathId,
                                                                      const GDCreatureItem* creature) {
  if (!initialised) {
    return nullptr;
  }
  const int rowIndex = RowOfPath(pathId);
  // RowOfPath turns an unknown path into row 0 but passes a large index through, so the upper
  // bound is checked here.
  if (rowIndex >= PathCount) {
    return nullptr;
  }
  HUD_WaveProgressIcon* icon = RequestIcon();
  if (!icon) {
    return nullptr;  // the pool ran out: this creature goes without an icon
  }
  HUD_WaveProgressPath2& row = PathList[static_cast<size_t>(rowIndex)];
  int32_t creatureId = 0;
  std::string sprite;
  // Without a record the sprite stays empty, and the icon falls back to the unknown sprite above
  // the smallest display scale.
  if (creature) {
    creatureId = creature->Id;
    sprite = creature->SpriteKey;
  }
  icon->InitProgress(creatureId, sprite, row.GetPathColor(), displayScale);
  // The row now tracks the icon and returns it to the pool once its winning or losing animation
  // has ended. The caller just reports to it.
  row.AddProgressIcon(icon);
  return icon;
}

// ---------------------------------------------------------------- panel size

void HUD_WaveProgressGroup2::SizeChanged(float h) {
  engine::LogInfo("Wave progress panel height " + std::to_string(h));
}

void HUD_WaveProgressGroup2::SetTarget(float target) {
  // Rounds to a whole number of 70-unit steps, then limits the result to 70 to 210. A target of
  // 180 is 2.57 steps and becomes 210; 20 rounds to 0 and is raised to 70.
  const float snapped = MinDisplayHeight * std::nearbyint((target) / MinDisplayHeight);
  const float clamped = std::clamp(snapped, MinDisplayHeight, MaxDisplayHeight);
  // Drag events repeat the same target many times. Restarting the timer for each would keep the
  // animation from finishing.
  if (clamped != targetY) {
    startHeight = height;
    targetY = clamped;
    timer = 0;
  }
}

void HUD_WaveProgressGroup2::OnBeginDrag(float pointerY) {
  // Equal start and target hold a running size animation at the height where the finger caught it.
  startHeight = targetY = height;
  startDragY = currDragY = pointerY;
  deltaDragY = 0;
}

void HUD_WaveProgressGroup2::OnDrag(float pointerY) {
  currDragY = pointerY;
  // A falling pointerY enlarges the panel: from 500 to 430 adds 70, which takes a start height of
  // 140 to 210.
  deltaDragY = startDragY - pointerY;
  SetTarget(startHeight + deltaDragY);
}

void HUD_WaveProgressGroup2::OnEndDrag(float pointerY) {
  currDragY = pointerY;
  deltaDragY = startDragY - pointerY;
  SetTarget(startHeight + deltaDragY);
}

void HUD_WaveProgressGroup2::OnCancelDrag() {
  deltaDragY = 0;
  SetTarget(startHeight);
}

// ---------------------------------------------------------------- frame

void HUD_WaveProgressGroup2::Update() {
  Step(engine::Time::unscaledDeltaTime(), engine::Time::fixedDeltaTime());
}

void HUD_WaveProgressGroup2::Step(float unscaledDt, float fixedStep) {
  // The pop-in takes half a second of unscaled time. The timer may pass 1 while the eased value is
  // capped at 1, so the last pass lands on the end of the curve.
  if (parentAnimTimer <= 1) {
    parentAnimTimer += 2 * unscaledDt;
    panelScale = engine::Ease(parentEaseType, 0, 1, std::min(parentAnimTimer, 1.0f));
  }
  // A size change takes a sixth of a second. EaseOutBack overshoots, so the height briefly passes
  // the target before settling. This runs before the rows update, so icons are placed with this
  // frame's scale.
  if (timer < 1) {
    timer = std::min(timer + 6 * unscaledDt, 1.0f);
    height = engine::Ease(engine::EaseType::EaseOutBack, startHeight, targetY, timer);
    displayScale = height * OneOverMinDisplayH * 0.5f;
    for (HUD_WaveProgressPath2& row : PathList) {
      row.SetDisplayScale(displayScale);
    }
    if (timer >= 1) {
      height = targetY;
      startHeight = targetY;
    }
  }
  if (displayState != WaveProgressDisplayType::None) {
    for (HUD_WaveProgressPath2& row : PathList) {
      // Icons advance by the fixed step, unlike the panel animations above, which use unscaled
      // time.
      row.UpdatePath(fixedStep);
    }
  }
}

}  // namespace ug
