#pragma once
// Draws the boost counters floating over the pool's towers with the UI toolkit: a gold
// number on a dark rounded tab, placed where the tower's camera sees the counter, shown
// while the counter is (the tower is boosted) and scaled by its bounce. The view only
// mirrors BoostTextSS.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace ug {

class BoostTextSS;
class LEManagerPool;

class BoostTextView : public engine::Component {
 public:
  static constexpr float FontSize = 26;

  BoostTextView() = default;
  BoostTextView(const BoostTextView&) = delete;

  void Bind(LEManagerPool* pool);
  // Gives a counter its tab (the pool's towers get theirs on their own); once only.
  void Track(BoostTextSS* counter);
  void LateUpdate() override;
  // Brings the tabs in line with the counters.
  void Sync();

  engine::GameObject* canvas = nullptr;
  // One tab (its label) per pooled tower's counter, made once the pool has its towers.
  std::vector<std::pair<BoostTextSS*, engine::Label*>> tabs;

 private:
  // Gives the pool's towers not seen yet their tabs.
  void Build();
  LEManagerPool* pool_ = nullptr;
  size_t builtFor_ = 0;  // towers in the pool when the tabs were last made
};

}  // namespace ug
