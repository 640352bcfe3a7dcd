/*
 * Keeps the figures of the in-level bar and moves them gradually towards the runner's values. The
 * level's calls mostly just set a flag, a target or a countdown; ManualUpdate then does the
 * counting and pulsing frame by frame and rewrites a label when its whole number changes. Init has
 * to run before the bar counts as visible.
 */
#include "game/hud/HUD_Game.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/time/FrameClock.h"
#include "game/level/LEManager.h"

namespace ug {

void HUD_Game::Init(float trunk, float score, float mana, int waveTotalCount) {
  (void)mana;
  (void)waveTotalCount;
  currentScore = score;
  currentMana = 0;
  currentTrunkHP = trunk;
  manaFontSize = waveFontSize = 1;
  manaFontSizeCDT = waveFontSizeCDT = 0;
  // NaN compares unequal to everything, itself included, so the two Show calls below write their
  // labels even if the numbers match those of an earlier level.
  shownMana_ = shownTrunkHP_ = std::nanf("");
  ShowMana();
  ShowTrunkHP();
  isVisible = true;
}

namespace {

// `shown` (a whole number) as "{0:F0}" writes it, into the label's own storage: the
// trunk counts down a unit a frame, and a new string each frame would allocate.
void WriteWhole(std::string& label, float shown) {
  // Below 1e15 the cast to long long is exact and the digits fit the buffer; larger or non-finite
  // values take the slower formatter.
  if (!std::isfinite(shown) || std::fabs(shown) >= 1e15f) {
    label = engine::StringFormat("{0:F0}", shown);
    return;
  }
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(shown)).ptr;
  label.assign(buf, end);
}

}  // namespace

// The labels are formatted only when the whole number they show changes.
void HUD_Game::ShowMana() {
  const float shown = std::floor(currentMana);
  if (shown == shownMana_) return;
  shownMana_ = shown;
  WriteWhole(ManaDisplay, shown);
}

void HUD_Game::ShowTrunkHP() {
  // Rounded up, so a trunk with 0.2 left still reads 1 and not 0; mana is rounded down, so 12.9
  // reads 12.
  const float shown = std::ceil(currentTrunkHP);
  if (shown == shownTrunkHP_) return;
  shownTrunkHP_ = shown;
  WriteWhole(TrunkHPDisplay, shown);
}

void HUD_Game::UpdateMana() {
  updateManaNow = true;
}

void HUD_Game::SetManaFontSize(float v) {
  manaFontSizeCDT = 1;
  manaFontSize = v;
}

void HUD_Game::UpdateScore() {
  updateScoreTimer = 0;
}

void HUD_Game::UpdateTrunkHP() {
  const LEManager* runner = level_.Runner(*this);
  trunkTarget_ = runner ? runner->TrunkHP() : 0;
  // Target and direction are fixed here, so a later change of the trunk's health shows only after
  // another call. Without a runner the bar counts to 0.
  trunkStep_ = currentTrunkHP < trunkTarget_ ? 1.0f : -1.0f;
  trunkCounting_ = true;
}

void HUD_Game::SetWaveStats(int waveStarted, int waveTotal) {
  startedWave = waveStarted;
  if (waveStarted == -1) {
    WaveDisplay = engine::StringFormat("{0:D}", waveTotal);
  } else {
    WaveDisplay = engine::StringFormat("{0:D}/{1:D}", waveStarted, waveTotal);
  }
  waveFontSizeCDT = 1;
  waveFontSize = 1.5f;
}

void HUD_Game::SetNextButtonPanel(bool gameIsPaused, bool dialogIsUp, bool waveAnnounceIsOn,
                                  bool gameIsSpedUp) {
  // The button flags below are set even while the panel is inactive, so a reader must combine them
  // with this one.
  nextButtonPanelActive = !gameIsPaused && !dialogIsUp;
  if (waveAnnounceIsOn) {
    nextWaveButtonShown = true;
    speedUpButtonShown = speedNormButtonShown = false;
  } else {
    nextWaveButtonShown = false;
    speedNormButtonShown = gameIsSpedUp;
    speedUpButtonShown = !gameIsSpedUp;
  }
}

namespace {

// A pulse: the countdown runs down in unscaled time and the size eases back to 1.
float StepPulse(float& countdown, float& size, float dt) {
  if (countdown <= 0) return 1;
  countdown = std::clamp(countdown - dt, 0.0f, 1.0f);
  // The shrunken size is fed back in, so the easing compounds. From 1.5 with dt 0.1 it gives 1 +
  // 0.5 * 0.81 = 1.405, then 1 + 0.405 * 0.64 = 1.259. At countdown 0 the size is exactly 1.
  size = 1 + (size - 1) * countdown * countdown;
  return size;
}

}  // namespace

void HUD_Game::ManualUpdate(const LEManager& runner, float unscaledDeltaTime) {
  if (updateManaNow) {
    const float diff = runner.SpiritMana() - currentMana;
    if (std::floor(currentMana) == std::floor(runner.SpiritMana())) {
      updateManaNow = false;
    } else {
      // A tenth of the gap, but at least 1, so the count starts fast and still finishes: from 0
      // towards 50 it goes to 5, then 9.5. The min and max below stop it at the target.
      const float step = std::max(1.0f, 0.1f * std::fabs(diff));
      currentMana = diff > 0 ? std::min(currentMana + step, runner.SpiritMana())
                             : std::max(currentMana - step, runner.SpiritMana());
    }
    ShowMana();
  }
  if (manaFontSizeCDT > 0) manaLabelScale = StepPulse(manaFontSizeCDT, manaFontSize, unscaledDeltaTime);
  if (waveFontSizeCDT > 0) waveLabelScale = StepPulse(waveFontSizeCDT, waveFontSize, unscaledDeltaTime);
  if (trunkCounting_) {
    if (currentTrunkHP == trunkTarget_) {
      trunkCounting_ = false;
    } else {
      // One unit per frame towards the target, never past it.
      currentTrunkHP = trunkStep_ > 0 ? std::min(currentTrunkHP + trunkStep_, trunkTarget_)
                                      : std::max(currentTrunkHP + trunkStep_, trunkTarget_);
      ShowTrunkHP();
    }
  }
  updateScoreTimer += unscaledDeltaTime;
  pauseSignShown = runner.IsPaused();
}

void HUD_Game::Update() {
  if (const LEManager* runner = level_.Runner(*this))
    ManualUpdate(*runner, engine::Time::unscaledDeltaTime());
}

}  // namespace ug
