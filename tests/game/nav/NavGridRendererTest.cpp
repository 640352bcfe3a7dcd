/*
 * Checks that the grid overlay draws one lifted line per row and per column and reports missing
 * settings. Each overlay is configured first and then taken through a whole frame by Frame, since
 * its lines are built while the frame runs.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/World.h"
#include "game/nav/CylinderGridLayout.h"
#include "game/nav/CylinderNavGridRenderer.h"

using engine::Vector3;
using namespace ug;

namespace {

CylinderNavGrid MakeGrid() {
  CylinderNavGrid g;
  CylinderGridLayout::Lay(g, 1.0f, 0.0f, 10.0f, 10, 20);
  return g;
}

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

}  // namespace

namespace {
// Runs the phases of one frame by hand. Starts come before updates, so a component created just
// before the call is started and updated within the same frame.
void Frame(engine::World& world) {
  world.clock().BeginFrame(1.0 / 60.0);
  world.RunStarts();
  world.RunUpdate();
  world.routines().ResumeAfterUpdate();
  world.RunLateUpdate();
  world.routines().ResumeEndOfFrame();
  world.EndFrame();
}
}  // namespace

TEST(CylinderNavGridRenderer, DrawsRowsAndColumnsOffTheBarkWhileSwitchedOn) {
  engine::World world;
  world.MakeCurrent();
  const CylinderNavGrid g = MakeGrid();
  {
    engine::LogCapture log;
    auto* noShader = engine::GameObject::Create("NoShader")->AddComponent<CylinderNavGridRenderer>();
    noShader->theGrid = &g;
    auto* noGrid = engine::GameObject::Create("NoGrid")->AddComponent<CylinderNavGridRenderer>();
    noGrid->debugDisplayShader = engine::ShaderKind::Unlit;
    // Each object lacks exactly one of the two inputs, so each triggers its own message and builds
    // no lines.
    Frame(world);
    EXPECT_TRUE(log.Has(" Need to have NavGridShader assigned to render the grid lines"));
    EXPECT_TRUE(log.Has(" Need to have CylinderNavGrid to render the lines."));
    EXPECT_TRUE(noShader->Lines().empty());
    EXPECT_TRUE(noGrid->Lines().empty());
  }
  auto* overlay = engine::GameObject::Create("Grid")->AddComponent<CylinderNavGridRenderer>();
  overlay->theGrid = &g;
  overlay->debugDisplayShader = engine::ShaderKind::Unlit;
  Frame(world);
  ASSERT_EQ(overlay->Lines().size(), 30u);  // 20 rows + 10 columns
  const engine::LineRenderer& row3 = *overlay->Lines()[3];
  ASSERT_EQ(row3.positionCount(), 10);  // the seam is not closed
  ExpectNear(row3.GetPosition(9), g.navNodes[39].position + g.navNodes[39].normal * 0.01f);
  // Rows come first, so index 20 + 2 is column 2, whose last node is 19 * 10 + 2 = 192.
  const engine::LineRenderer& col2 = *overlay->Lines()[22];
  ASSERT_EQ(col2.positionCount(), 20);
  ExpectNear(col2.GetPosition(19), g.navNodes[192].position + g.navNodes[192].normal * 0.01f);
  EXPECT_EQ(row3.sharedMaterial(), CylinderNavGridRenderer::SharedMaterial().get());
  EXPECT_EQ(CylinderNavGridRenderer::SharedMaterial()->color(), engine::Color(0, 0, 0, 0.4f));
  // Lines exist while the switch is off; turning it on takes effect with the next frame.
  EXPECT_FALSE(row3.enabled());
  overlay->debugDisplayGrid = true;
  Frame(world);
  EXPECT_TRUE(row3.enabled());
}
