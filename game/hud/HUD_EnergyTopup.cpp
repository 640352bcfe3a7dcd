/*
 * Runs the energy refill offer as a small state machine. Init opens it in the growing state,
 * Update steps it through ManualUpdate, and OnTopup or OnCancel starts the shrinking state, at
 * whose end panelActive drops. Gold, energy and the price come from the player data, while the
 * texts, scale and offset are plain fields for others to read. Init must come first, because
 * ManualUpdate and OnCancel do nothing while the panel is inactive.
 */
#include "game/hud/HUD_EnergyTopup.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/hud/HUD_Links.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/localisation/LocalisationManager.h"
#include "game/player/PDManager.h"
#include "game/services/GameEngineAnalytic.h"

namespace ug {

namespace {

using HUD_Links::HostOf;

const GDAnimCurve DefaultShake{{{0.0f, 0.0f, 0, 0},
                                {0.1f, 1.0f, 0, 0},
                                {0.2f, -1.0f, 0, 0},
                                {0.3f, 0.6f, 0, 0},
                                {0.4f, -0.3f, 0, 0},
                                {0.5f, 0.0f, 0, 0}}};
constexpr float DefaultShakeDuration = 0.5f;

}  // namespace

HUD_EnergyTopup::HUD_EnergyTopup() { TakeShake(nullptr); }

// The defaults go in first, so shakePosX is never null, even before Init or without a catalogue.
// Curve and duration are taken separately: a set whose first curve is empty keeps the default
// wobble but still has its float read.
void HUD_EnergyTopup::TakeShake(const GDAssetAnimCurveData* curves) {
  shakePosX = &DefaultShake;
  shakeDuration = DefaultShakeDuration;
  const AssetData_AnimCurveSet* set = curves ? curves->GetAsset("ResourceShake") : nullptr;
  if (!set) {
    return;
  }
  if (const GDAnimCurve* c = set->GetCurve(0); c && !c->keys.empty()) {
    shakePosX = c;
  }
  shakeDuration = set->GetFloat(0, shakeDuration);
}

LEManager* HUD_EnergyTopup::Runner() const {
  return HUD_Links::RunnerOf(*this);
}

LEManagerHUD* HUD_EnergyTopup::HUD() const {
  return HUD_Links::HudOf(*this);
}

void HUD_EnergyTopup::Refresh() {
  PDManager* pd = HostOf(Runner()).GetPDManager();
  if (!pd) {
    return;
  }
  const PDPack& data = pd->GetData();
  GoldText = engine::StringFormat("{0:N0}<sprite=2>", data.Gold.Value());
  EnergyText = engine::StringFormat("{0:N0}<sprite=4>", data.Energy.Energy);
  price = data.Energy.GoldRequiredForTopup();
  EnergyTopupText = engine::StringFormat(LocalisationManager::Text("~ExchangeG2EDetail1"), price);
}

void HUD_EnergyTopup::Init() {
  TakeShake(HostOf(Runner()).GetAnimCurveCatalogue());
  state = TransitionState::InsufficentEnergyIn;
  stateTimer = 0;
  panelScale = 0;
  goldShaking = false;
  goldOffsetX = 0;
  Refresh();
  panelActive = true;
}

void HUD_EnergyTopup::Update() {
  ManualUpdate(engine::Time::unscaledDeltaTime(), engine::Time::fixedUnscaledDeltaTime());
}

void HUD_EnergyTopup::ManualUpdate(float t, float fixedStep) {
  if (!panelActive) {
    return;
  }
  if (state == TransitionState::InsufficentEnergyIn) {
    // Clamped so the scale ends at exactly 1. At the default speed of 10 a frame of 0.016 s adds
    // 0.16, so the seventh frame completes the growth.
    stateTimer = std::min(stateTimer + t * TransitionSpeed, 1.0f);
    panelScale = stateTimer;
    if (stateTimer >= 1.0f) {
      state = TransitionState::InsufficentEnergyStay;
    }
  } else if (state == TransitionState::Out) {
    stateTimer = std::min(stateTimer + t * TransitionSpeed, 1.0f);
    panelScale = 1.0f - stateTimer;
    if (stateTimer >= 1.0f) {
      panelActive = false;
      state = TransitionState::Done;
    }
  }
  if (goldShaking) {
    goldOffsetX = goldShakeTimer < shakeDuration ? shakePosX->Evaluate(goldShakeTimer) : 0.0f;
    // Moves one fixed step per call, whatever t is. The curve is read before the step, so a shake
    // starts from time 0.
    goldShakeTimer += fixedStep;
    if (goldShakeTimer > shakeDuration) {
      goldShaking = false;
      goldOffsetX = 0;
    }
  }
}

bool HUD_EnergyTopup::OnTopup() {
  LEManagerHUD* hud = HUD();
  PDManager* pd = HostOf(Runner()).GetPDManager();
  // Only the fully grown panel sells. A second tap after a purchase finds the state Out and is
  // refused, so the gold is taken once.
  if (!pd || state != TransitionState::InsufficentEnergyStay) {
    return false;
  }
  PDPack& data = pd->GetData();
  // Held in one local so that the amount checked, deducted and reported is the same.
  const int32_t cost = data.Energy.GoldRequiredForTopup();
  price = cost;
  if (data.Gold.Value() < cost) {
    if (hud) {
      hud->PlaySFXDeny();
    }
    goldShaking = true;
    goldShakeTimer = 0;
    return false;
  }
  data.Gold.Add(-cost);
  data.Energy.Energy = data.Energy.MaxEnergy;
  // A failed write is only logged: the purchase stands in memory and the method still returns
  // true.
  if (!pd->Save()) {
    engine::LogError("Energy top-up: the save file could not be written");
  }
  if (hud) {
    hud->PlaySFXConfirm();
  }
  Refresh();
  state = TransitionState::Out;
  stateTimer = 0;
  GameEngineAnalytic::GoldToEnergy(cost, true);
  return true;
}

void HUD_EnergyTopup::OnCancel() {
  if (!panelActive || state == TransitionState::Out) {
    return;
  }
  if (LEManagerHUD* hud = HUD()) {
    hud->PlaySFXConfirm();
  }
  state = TransitionState::Out;
  stateTimer = 0;
}

}  // namespace ug
