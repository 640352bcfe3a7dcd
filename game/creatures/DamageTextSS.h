#pragma once
// A floating number over the level: the damage a creature took or the mana it gave.
// Pooled by LEManagerPool: Set shows it at a position, it rises, scales and fades
// along its kind's curves and returns itself to the pool after its duration. It
// always faces the camera it was given.
#include <string>

#include "engine/core/Maths.h"
#include "engine/scene/Component.h"
#include "game/data/GDAnimCurve.h"

namespace engine {
class GameObject;
}

namespace ug {

struct GDAssetAnimCurveData;
class LEManagerPool;

// How the floating texts play: the damage texts' rise on screen (pixels), scale and
// alpha over their life, the mana texts' own three, how long a text shows and its
// random offset (range x scale). Curves 0-2 and floats 0-2 of the set "DamageText",
// curves 0-2 of "ManaText", the built-in looks where a catalogue has none. The curves
// point into the catalogue (or the built-ins), which outlives the texts.
struct FloatingTextTuning {
  const GDAnimCurve* dmgScrPosY;
  const GDAnimCurve* dmgScale;
  const GDAnimCurve* dmgAlpha;
  const GDAnimCurve* manaScrPosY;
  const GDAnimCurve* manaScale;
  const GDAnimCurve* manaAlpha;
  float duration;
  float randomXYRng;
  float randomXYScale;

  static FloatingTextTuning From(const GDAssetAnimCurveData* curves);
};

class DamageTextSS : public engine::Component {
 public:
  static constexpr const char* PrefabKey = "DamageTextSS";

  // The "DamageTextSS" prefab: an object with the text component.
  static engine::GameObject* Build(engine::GameObject* parent);

  // Scale and position zero, the camera stored, the tuning taken from the host's curves.
  void Init(engine::GameObject* cam);
  const FloatingTextTuning& Tuning() const { return tuning_; }
  void SetTuning(const FloatingTextTuning& tuning) { tuning_ = tuning; }
  // Shows floor(dmg) at pos + 0.15 x norm in `color`; damage or mana curves by kind.
  void Set(const engine::Vector3& pos, const engine::Vector3& norm, float dmg, const engine::Color& color,
           bool isDmgTxt);
  // The pool the text returns to when its display ends (the pool that made it).
  void SetPool(LEManagerPool* owner) { pool = owner; }
  void Update() override;
  // One frame of `unscaledDt` seconds (Update calls it with the engine's unscaled time).
  void Step(float unscaledDt);

  int GetDamage() const { return damage; }
  const std::string& GetText() const { return text; }
  bool IsDamageText() const { return isDamageText; }
  float GetTimer() const { return timer; }
  float GetScale() const { return scale; }
  float GetAlpha() const { return color.a; }
  const engine::Color& GetColor() const { return color; }
  const engine::Vector3& GetPosition() const { return position; }
  // The rise above the anchor on screen, in pixels (the curve's value at the timer).
  float GetScreenOffsetY() const { return screenOffsetY; }
  engine::GameObject* GetCamera() const { return theCamera; }

 private:
  void Apply();

  float scale = 0;
  engine::Vector3 position{0, 0, 0};
  float screenOffsetY = 0;
  int damage = 0;
  bool isDamageText = true;
  float timer = 0;
  std::string text;
  engine::Color color{1, 1, 1, 1};
  engine::GameObject* theCamera = nullptr;
  LEManagerPool* pool = nullptr;
  FloatingTextTuning tuning_ = FloatingTextTuning::From(nullptr);
};

}  // namespace ug
