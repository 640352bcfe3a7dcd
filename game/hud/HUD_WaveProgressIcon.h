#pragma once
// One icon of the wave progress display: a creature kind in an announcement, or a
// released creature moving along its path's row. Plain state, stepped by its row.
#include <cstdint>
#include <string>

#include "engine/core/Maths.h"
#include "game/level/LEHUDHooks.h"

namespace ug {

class HUD_WaveProgressIcon : public LEWaveIconHooks {
 public:
  static constexpr float IconSizeS = 20;
  static constexpr float IconSizeL = 60;

  enum class IconState : int32_t {
    None = 0,
    Unique_Starting = 1,
    Unique_Running = 2,
    Unique_Finishing = 3,
    Progress_Starting = 4,
    Progress_Running = 5,
    Progress_Losing = 6,
    Progress_Winning = 7,
  };

  // An announcement icon for a creature kind.
  void InitUnique(int32_t creatureId, const std::string& sprite, const engine::Color& color,
                  float displayScale);
  // A progress icon for a released creature (starts at the row's left end).
  void InitProgress(int32_t creatureId, const std::string& sprite, const engine::Color& color,
                    float displayScale);

  // Called by the creature: its progress along the path (0 to 1).
  void SetTFX(float x) override { tfX = x; }
  // The creature was defeated: the icon rises briefly and drops away.
  void SetIsLosing() override;
  // The creature reached its goal: the icon flashes larger and vanishes.
  void SetIsWinning() override;

  // One frame of the icon on a row at `rowY`; `step` is the fixed time step.
  void UpdateIcon(float rowY, float displayScale, float step);
  // Size and sprite for a display scale.
  void SetDisplayScale(float scale);
  void Deactivate();

  IconState GetState() const { return iconState; }
  bool IsActive() const { return isActive; }
  int32_t GetCreatureId() const { return creatureId; }
  float GetTFX() const { return tfX; }
  float GetAltTFX() const { return altTFX; }
  void SetAltTFX(float x) { altTFX = x; }
  float GetDeltaY() const { return deltaY; }
  float GetScale() const { return deltaScale; }
  float GetIconSize() const { return iconSize; }
  float GetAlpha() const { return imageColor.a; }
  const engine::Color& GetColor() const { return imageColor; }
  const std::string& GetSpriteShown() const { return spriteShown; }
  // Where the icon is drawn: x along the row (0 to 1) and y (row position + offset).
  const engine::Vector2& GetAnchor() const { return anchor; }

  // Sprite keys of the sprite catalogue.
  static constexpr const char* UnknownSprite = "WPIUnknown";
  static constexpr const char* DotSprite = "WPIDot";

 private:
  void Init(IconState state, int32_t id, const std::string& sprite, const engine::Color& color, float scale);

  IconState iconState = IconState::None;
  bool isActive = false;
  std::string creatureSprite;
  std::string spriteShown;
  int32_t creatureId = 0;
  float tfX = 0;
  float altTFX = 0;
  float timer = 0;
  float deltaScale = 1;
  float deltaY = 0;
  float displayScale = 1;
  float iconSize = IconSizeL;
  engine::Color imageColor{1, 1, 1, 0};
  engine::Vector2 anchor{0, 0};
};

}  // namespace ug
