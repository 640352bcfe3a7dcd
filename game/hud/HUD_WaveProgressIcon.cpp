/*
 * Steps one icon through its life: it fades in, runs, and plays an ending that leaves it in state
 * None, which tells its row that a progress icon can be recycled. Init prepares a pooled icon for
 * either use, the creature then feeds its position and outcome, and UpdateIcon turns these into
 * colour, scale and the anchor to draw at. The display scale separately decides the size and
 * sprite.
 */
#include "game/hud/HUD_WaveProgressIcon.h"

#include <algorithm>

#include "game/hud/HUD_WaveProgressGroup2.h"

namespace ug {

void HUD_WaveProgressIcon::Init(IconState state, int32_t id, const std::string& sprite,
                                const engine::Color& color, float scale) {
  iconState = state;
  creatureId = id;
  creatureSprite = sprite;
  imageColor = color;
  // Starts invisible so that the starting states can fade the path colour in.
  imageColor.a = 0;
  isActive = true;
  deltaScale = 1;
  deltaY = 0;
  timer = 0;
  // Has to come last, as it reads the state and sprite set above.
  SetDisplayScale(scale);
}

void HUD_WaveProgressIcon::InitUnique(int32_t id, const std::string& sprite, const engine::Color& color,
                                      float scale) {
  Init(IconState::Unique_Starting, id, sprite, color, scale);
}

void HUD_WaveProgressIcon::InitProgress(int32_t id, const std::string& sprite, const engine::Color& color,
                                        float scale) {
  Init(IconState::Progress_Starting, id, sprite, color, scale);
  // A recycled icon still has its former position. Announcement icons get theirs from the row's
  // layout instead.
  tfX = 0;
}

// Small displays show creature kinds of an announcement at full size and everything
// else as dots; larger ones scale the creature sprite with the display.
void HUD_WaveProgressIcon::SetDisplayScale(float scale) {
  displayScale = scale;
  const bool unique = iconState == IconState::Unique_Starting || iconState == IconState::Unique_Running ||
                      iconState == IconState::Unique_Finishing;
  // At scale 0.5 an announced kind is 60 wide and a released creature 20. Above that both follow
  // the scale, so 1.5 gives 90.
  if (scale <= HUD_WaveProgressGroup2::DisplayScaleMin) {
    iconSize = unique ? IconSizeL : IconSizeS;
    spriteShown = unique ? creatureSprite : DotSprite;
  } else {
    iconSize = IconSizeL * scale;
    spriteShown = creatureSprite.empty() ? std::string(UnknownSprite) : creatureSprite;
  }
  // Reached at the smallest scale, where an announced kind without a sprite would otherwise show
  // nothing.
  if (unique && spriteShown.empty()) {
    spriteShown = UnknownSprite;
  }
}

void HUD_WaveProgressIcon::SetIsLosing() {
  iconState = IconState::Progress_Losing;
  // Both endings share this timer, so each starts it from zero.
  timer = 0;
}

void HUD_WaveProgressIcon::SetIsWinning() {
  iconState = IconState::Progress_Winning;
  timer = 0;
}

void HUD_WaveProgressIcon::Deactivate() {
  iconState = IconState::None;
  isActive = false;
}

void HUD_WaveProgressIcon::UpdateIcon(float rowY, float scale, float step) {
  if (!isActive) {
    return;
  }
  const bool singleLine = scale < HUD_WaveProgressGroup2::DisplayScaleToSingleLine;
  // Maps scales 0.5 to 0.8 onto about 0 to 1. At 0.65, k is about 0.5 and an announced icon sits
  // halfway between its shared-line slot altTFX and its own row position tfX.
  const float k = (scale - HUD_WaveProgressGroup2::DisplayScaleMin) * 3.333f;
  float x = tfX;
  switch (iconState) {
    case IconState::Unique_Starting:
    case IconState::Unique_Running:
      if (iconState == IconState::Unique_Starting) {
        imageColor.a = std::min(imageColor.a + step, 1.0f);
        if (imageColor.a >= 1) {
          iconState = IconState::Unique_Running;
        }
      }
      x = singleLine ? altTFX + (tfX - altTFX) * k : tfX;
      break;
    case IconState::Unique_Finishing:
      imageColor.a = std::max(imageColor.a - 2 * step, 0.0f);
      if (imageColor.a <= 0) {
        iconState = IconState::None;
      }
      break;
    case IconState::Progress_Starting:
      imageColor.a = std::min(imageColor.a + step, 1.0f);
      if (imageColor.a >= 1) {
        iconState = IconState::Progress_Running;
      }
      break;
    case IconState::Progress_Running:
      break;
    case IconState::Progress_Losing:
      // The drop lasts two seconds of step time. Each call adds an offset that slides from +0.02
      // to -0.3, turning downward once the timer passes 0.0625.
      timer = std::min(timer + 0.5f * step, 1.0f);
      deltaY += 0.02f + (-0.3f - 0.02f) * timer;
      if (timer >= 1) {
        iconState = IconState::None;
      }
      break;
    case IconState::Progress_Winning:
      // Over a quarter second of step time the icon doubles in size while its alpha falls from 1
      // to 0.
      timer = std::min(timer + 4 * step, 1.0f);
      deltaScale = 1 + timer;
      imageColor.a = 1 - timer;
      if (timer >= 1) {
        iconState = IconState::None;
      }
      break;
    case IconState::None:
      break;
  }
  anchor = engine::Vector2(x, deltaY + rowY);
}

}  // namespace ug
