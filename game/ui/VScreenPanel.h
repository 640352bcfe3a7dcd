#pragma once
// A screen panel: a VRectTransform that takes no input while it moves.
#include "game/ui/VRectTransform.h"

namespace engine {
class Canvas;
class CanvasGroup;
class GraphicRaycaster;
}  // namespace engine

namespace ug::VUI {

class VScreenPanel : public VRectTransform {
 public:
  VScreenPanel() = default;
  VScreenPanel(const VScreenPanel& o) : VRectTransform(o) {}

  engine::Canvas* canvas = nullptr;
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::GraphicRaycaster* gfxRaycaster = nullptr;

  // Also finds the canvas, group and input receiver, and switches input back on
  // when an in transition ends.
  void Awake() override;
  // Activates the object, enables its canvas, switches input off, then shows.
  void Show() override;
  // Switches input off and starts the out transition.
  void Hide() override;
};

}  // namespace ug::VUI
