#pragma once
// Draws the wave progress display with the UI toolkit: a panel in the top-left
// corner, one bar per row in its path colour and one image per icon, placed, sized
// and tinted as the display's state says. The view only mirrors HUD_WaveProgressGroup2,
// except that a drag on the panel (up or down) resizes the display through it.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace ug {

class HUD_WaveProgressGroup2;
class HUD_WaveProgressIcon;

// The panel's drag handle: pointer heights in canvas units go to the display's drag
// operations (dragging down enlarges it; the display snaps to its three heights).
class HUD_WaveProgressDrag : public engine::UIBehaviour,
                             public engine::BeginDragHandler,
                             public engine::DragHandler,
                             public engine::EndDragHandler {
 public:
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  // A drag that was under way when the handle went away is called off.
  void OnDisable() override;

  HUD_WaveProgressGroup2* group = nullptr;
  engine::GameObject* canvas = nullptr;  // whose scale turns window pixels into canvas units

 private:
  float CanvasY(float windowY) const;
  bool dragging_ = false;
};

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
  HUD_WaveProgressDrag* drag = nullptr;
  std::vector<engine::Image*> bars;
  std::vector<engine::Image*> icons;  // one per icon of the display's pool, in pool order

 private:
  void Build();
  HUD_WaveProgressGroup2* group_ = nullptr;
};

}  // namespace ug
