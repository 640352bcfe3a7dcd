#pragma once
// The energy top-up panel of a level: opened when a retry, a restart or the next
// level wants more energy than the player has. It offers a full refill for gold at
// the refill price; too little gold shakes the gold figure and changes nothing. The
// panel grows in and out over 0.1 s of real time. It keeps what it shows for tests,
// scripted players and the view.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "game/data/GDAnimCurve.h"

namespace ug {

struct GDAssetAnimCurveData;
class LEManager;
class LEManagerHUD;

class HUD_EnergyTopup : public engine::Component {
 public:
  static constexpr const char* ClassName = "HUD_EnergyTopup";

  enum class TransitionState : int32_t {
    None = 0,
    InsufficentEnergyIn = 1,
    InsufficentEnergyStay = 2,
    InsufficentEnergyOptionIn = 3,
    InsufficentEnergyOptionStay = 4,
    Out = 5,
    Done = 6,
  };

  HUD_EnergyTopup();

  void Init();
  void Update() override;
  void ManualUpdate(float unscaledDeltaTime, float fixedUnscaledStep);
  // True when the refill was bought.
  bool OnTopup();
  void OnCancel();
  bool IsOpen() const { return panelActive; }

  // ---- scene-set ----
  float TransitionSpeed = 10;

  // ---- shown state ----
  bool panelActive = false;
  float panelScale = 0;
  std::string EnergyTopupText, GoldText, EnergyText;
  float goldOffsetX = 0;
  int32_t price = 0;

  // ---- state ----
  bool goldShaking = false;
  float goldShakeTimer = 0;
  TransitionState state = TransitionState::None;
  float stateTimer = 0;

 private:
  LEManager* Runner() const;
  LEManagerHUD* HUD() const;
  void Refresh();
  void TakeShake(const GDAssetAnimCurveData* curves);

  // The gold figure's shake, from the curve set "ResourceShake" of the host's catalogue
  // when the panel opens (a short wobble where it has none); the curve points into the
  // catalogue, which outlives the panel.
  const GDAnimCurve* shakePosX;
  float shakeDuration;
};

}  // namespace ug
