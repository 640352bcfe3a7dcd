#pragma once
// The scrolling ring that shows a tower's range: its texture scrolls with time.
#include "engine/scene/Component.h"

namespace ug {

class TowerRangeVisual : public engine::Component {
 public:
  float ScrollSpeed = 0.2f;
  void Update() override;
};

}  // namespace ug
