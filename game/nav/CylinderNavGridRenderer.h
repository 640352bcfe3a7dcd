#pragma once
// Debug overlay of the navigation grid: thin black lines (alpha 0.4) joining
// neighbouring nodes along every row (column 0 to the last, the seam left open)
// and every column (bottom row to top), lifted off the bark by SurfaceOffset.
// The lines are line renderers under this object, drawn by every camera while
// debugDisplayGrid is set; all overlays share one material.
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "game/nav/CylinderNavGrid.h"

namespace ug {

class CylinderNavGridRenderer : public engine::Component {
 public:
  static constexpr const char* ClassName = "CylinderNavGridRenderer";

  bool debugDisplayGrid = false;
  std::optional<engine::ShaderKind> debugDisplayShader;  // the grid-line shader; none: nothing is built
  float SurfaceOffset = 0.01f;
  const CylinderNavGrid* theGrid = nullptr;

  void Start() override;
  void LateUpdate() override;

  // The material every overlay shares (null until one has started with a shader).
  static const std::shared_ptr<engine::Material>& SharedMaterial() { return sharedMaterial; }
  const std::vector<engine::LineRenderer*>& Lines() const { return lines; }

 private:
  void BuildLines();

  static inline std::shared_ptr<engine::Material> sharedMaterial;
  std::vector<engine::LineRenderer*> lines;
};

}  // namespace ug
