#pragma once
// The wave progress display: one row per creature path colour. While an announcer
// runs, each row lists the creature kinds its waves will send on that path; after
// it, every creature released by a standard wave moves as an icon along its path's
// row. The panel can be dragged to three heights; at the smallest the rows share
// one line and creature icons become dots.
//
// Each level's HUD has its own (the pool's companion adds it and hands it to the HUD);
// the runner reaches it as its HUD's WaveProgress().
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Easing.h"
#include "engine/scene/Component.h"
#include "game/hud/HUD_WaveProgressIcon.h"
#include "game/hud/HUD_WaveProgressPath2.h"

namespace ug {

struct GDCreatureItem;
class LE_WaveBase;
class LE_WaveAnnouncer;
class LEEngineHost;
class LEManager;

class HUD_WaveProgressGroup2 : public engine::Component, public LEWaveProgressHooks {
 public:
  static constexpr int PathCount = 5;
  static constexpr float DisplayScaleMin = 0.5f;
  static constexpr float DisplayScaleToSingleLine = 0.8f;
  static constexpr float MinDisplayHeight = 70;
  static constexpr float MidDisplayHeight = 140;
  static constexpr float MaxDisplayHeight = 210;
  static constexpr float OneOverMinDisplayH = 1.0f / 70.0f;

  HUD_WaveProgressGroup2() = default;
  // One per level: it is not copied with its object.
  HUD_WaveProgressGroup2(const HUD_WaveProgressGroup2&) = delete;

  void Update() override;

  // Level set-up: five rows and an icon pool sized for the level's creatures.
  void Init(int preloadCount) override;
  bool IsInitialised() const { return initialised; }

  // ---- from the waves (through the runner's HUD) ----
  void RegisterWaveAnnouncer(LE_WaveAnnouncer* lewa) override;
  void ClearWaveAnnouncer(LE_WaveAnnouncer* lewa) override;
  // The released creature's icon on its path's row, or null.
  // The icon shows the record's sprite (none for a null record).
  HUD_WaveProgressIcon* RegisterCreatureSpawned(int32_t pathId, const GDCreatureItem* creature) override;

  // ---- panel ----
  void SizeChanged(float height);
  void OnBeginDrag(float pointerY);
  void OnDrag(float pointerY);
  void OnEndDrag(float pointerY);
  void OnCancelDrag();
  // One frame; Update calls it with the engine's times.
  void Step(float unscaledDt, float fixedStep);

  // ---- icon pool ----
  // The last free icon, but never the very last one; null when one or none is free.
  HUD_WaveProgressIcon* RequestIcon();
  void ReturnIcon(HUD_WaveProgressIcon* icon);

  // ---- state ----
  WaveProgressDisplayType GetDisplayState() const { return displayState; }
  float GetDisplayScale() const { return displayScale; }
  float GetHeight() const { return height; }
  float GetTargetHeight() const { return targetY; }
  bool IsPanelShown() const { return panelShown; }
  float GetPanelScale() const { return panelScale; }
  int GetPreloadCount() const { return PreloadCount; }
  const HUD_WaveProgressPath2& GetPath(int row) const { return PathList[static_cast<size_t>(row)]; }
  size_t GetFreeIconCount() const { return freeWPI.size(); }
  size_t GetIconCount() const { return allWPI.size(); }
  const std::vector<std::unique_ptr<HUD_WaveProgressIcon>>& GetIcons() const { return allWPI; }
  const std::vector<LE_WaveAnnouncer*>& GetRegisteredAnnouncers() const { return registeredAnnouncers; }
  // The row of a path: its colour index, or row 0 for a path the level never revealed.
  int RowOfPath(int32_t pathId) const;

  // The runner used for path colours and the next-wave panel (the level above it when null).
  LEManager* runner = nullptr;
  // The engine core of that runner (creature records for the icons).
  LEEngineHost& Host() const;
  int PreloadCount = 40;
  engine::EaseType parentEaseType = engine::EaseType::EaseOutBack;

 private:
  LEManager* Runner() const;
  void SetTarget(float target);

  bool initialised = false;
  std::array<HUD_WaveProgressPath2, PathCount> PathList;
  std::vector<std::unique_ptr<HUD_WaveProgressIcon>> allWPI;
  std::vector<HUD_WaveProgressIcon*> freeWPI;
  // Room for the announcers up at once.
  static constexpr size_t AnnouncerRoom = 8;
  std::vector<LE_WaveAnnouncer*> registeredAnnouncers;
  WaveProgressDisplayType displayState = WaveProgressDisplayType::None;
  float displayScale = 1;
  float parentAnimTimer = 2;  // > 1: the pop-in has ended
  float panelScale = 1;
  bool panelShown = false;
  float startDragY = 0, currDragY = 0, deltaDragY = 0;
  float height = MidDisplayHeight;  // the panel height (display scale 1)
  float startHeight = MidDisplayHeight;
  float targetY = MidDisplayHeight;
  float timer = 1;  // size animation, finished at 1
};

}  // namespace ug
