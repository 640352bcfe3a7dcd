/*
 * Draws the grid as one line renderer for each row and each column, built once in Start and then
 * only switched on or off in LateUpdate. Node positions are copied into the lines while building,
 * so nodes that move later would not move the lines. A missing shader or grid is logged and leaves
 * the list of lines empty.
 */
#include "game/nav/CylinderNavGridRenderer.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace ug {

namespace {
const engine::Color kLineColour(0.0f, 0.0f, 0.0f, 0.4f);
constexpr float kLineWidth = 0.01f;
}  // namespace

void CylinderNavGridRenderer::Start() {
  if (!debugDisplayShader) {
    engine::LogError(" Need to have NavGridShader assigned to render the grid lines");
    return;
  }
  // The material is static: the first renderer to start with a shader creates it, and later ones
  // reuse it whatever shader they name.
  if (!sharedMaterial) {
    sharedMaterial = std::make_shared<engine::Material>(*debugDisplayShader);
    sharedMaterial->name = "NavGridLines";
    sharedMaterial->blend = engine::BlendMode::Alpha;
    sharedMaterial->depthWrite = false;
    sharedMaterial->renderQueue = 3000;
    sharedMaterial->setColor(kLineColour);
  }
  if (theGrid == nullptr) {
    engine::LogError(" Need to have CylinderNavGrid to render the lines.");
    return;
  }
  BuildLines();
}

void CylinderNavGridRenderer::BuildLines() {
  const CylinderNavGrid& g = *theGrid;
  // The ids computed below stay inside navNodes only if it holds columns * rows entries.
  if (g.NodeCount() != g.columns * g.rows) return;
  auto lifted = [&](int id) {
    const CylinderNavNode& n = g.navNodes[static_cast<size_t>(id)];
    return n.position + n.normal * SurfaceOffset;
  };
  auto addLine = [&](const char* name, int count, auto idAt) {
    engine::GameObject* go = engine::GameObject::Create(name, &transform());
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->SetSharedMaterial(sharedMaterial);
    line->startWidth = line->endWidth = kLineWidth;
    line->startColor = line->endColor = kLineColour;
    line->SetPositionCount(count);
    for (int i = 0; i < count; ++i) line->SetPosition(i, lifted(idAt(i)));
    line->SetEnabled(debugDisplayGrid);
    lines.push_back(line);
  };
  // With 10 columns, row 2 joins ids 20 to 29 and column 3 joins 3, 13, 23 and so on.
  for (int r = 0; r < g.rows; ++r) addLine("GridRow", g.columns, [&](int c) { return c + r * g.columns; });
  for (int c = 0; c < g.columns; ++c) addLine("GridColumn", g.rows, [&](int r) { return c + r * g.columns; });
}

void CylinderNavGridRenderer::LateUpdate() {
  const bool show = debugDisplayGrid && sharedMaterial != nullptr;
  for (engine::LineRenderer* line : lines)
    if (line->enabled() != show) line->SetEnabled(show);
}

}  // namespace ug
