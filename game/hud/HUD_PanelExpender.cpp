/*
 * Steps a panel through three heights in a ring and eases from the old height to the new one,
 * telling WaveGroup the height on each step.
 */
#include "game/hud/HUD_PanelExpender.h"

#include <algorithm>

#include "engine/time/FrameClock.h"
#include "game/hud/HUD_WaveProgressGroup2.h"

namespace ug {

void HUD_PanelExpender::ToggleState() {
  const State next = TheState == State::Small    ? State::Medium
                     : TheState == State::Medium ? State::Large
                                                 : State::Small;
  // Read before TheState changes, since the old state gives the starting height.
  sourceHeight = Sizes[static_cast<size_t>(TheState)];
  targetHeight = Sizes[static_cast<size_t>(next)];
  TheState = next;
  transitionTimer = 0;
}

void HUD_PanelExpender::Update() {
  Step(engine::Time::fixedDeltaTime());
}

void HUD_PanelExpender::Step(float fixedStep) {
  if (transitionTimer >= 1) {
    return;
  }
  // With a Duration of 0.5 a step of 0.02 adds 0.04; a Duration of zero or less finishes at once.
  transitionTimer = Duration > 0 ? std::min(transitionTimer + fixedStep / Duration, 1.0f) : 1.0f;
  height = engine::Ease(TheEase, sourceHeight, targetHeight, transitionTimer);
  if (WaveGroup) {
    WaveGroup->SizeChanged(height);
  }
}

}  // namespace ug
