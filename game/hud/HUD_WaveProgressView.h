#pragma once
// Draws the wave progress display with the UI toolkit: a panel in the top-left
// corner, one bar per row in its path colour and one image per icon, placed, sized
// and tinted as the display's state says. The view only mirrors HUD_WaveProgressGroup2.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace ug {

class HUD_WaveProgressGroup2;
class HUD_WaveProgressIcon;

class HUD_WaveProgressView : public engine::Component {
 public:
  static constexpr float PanelWidth = 420;

  HUD_WaveProgressView() = default;
  HUD_WaveProgressView(const HUD_WaveProgressView&) = delete;

  void Bind(HUD_WaveProgressGroup2* group);
  void LateUpdate() override;
  // Brings the drawn tree in line with the display.
  void Sync();

  engine::GameObject* canvas = nullptr;
  engine::RectTransform* panel = nullptr;
  std::vector<engine::Image*> bars;
  std::vector<engine::Image*> icons;  // one per icon of the display's pool, in pool order

 private:
  void Build();
  HUD_WaveProgressGroup2* group_ = nullptr;
};

}  // namespace ug
