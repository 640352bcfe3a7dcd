#pragma once
// Draws the pool's floating damage and mana numbers with the UI toolkit: one label
// per pooled text, placed where its camera sees the text, raised, sized and faded as
// the text's state says. The view only mirrors DamageTextSS.
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace ug {

class DamageTextSS;
class LEManagerPool;

class DamageTextView : public engine::Component {
 public:
  static constexpr float FontSize = 30;

  DamageTextView() = default;
  DamageTextView(const DamageTextView&) = delete;

  void Bind(LEManagerPool* pool);
  void LateUpdate() override;
  // Brings the labels in line with the texts.
  void Sync();

  engine::GameObject* canvas = nullptr;
  // One label per pooled text, made once the pool has its texts.
  std::vector<std::pair<DamageTextSS*, engine::Label*>> labels;

 private:
  void Build();
  LEManagerPool* pool_ = nullptr;
};

}  // namespace ug
