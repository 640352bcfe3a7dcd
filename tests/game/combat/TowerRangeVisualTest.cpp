// The range ring wrapped on the trunk: its rim lies on the bark at the range's straight-
// line distance from the spot (what the tower's range sphere reaches), its middle at the
// spot, and a range wider than the trunk stops at the trunk's back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"
#include "game/combat/TowerRangeVisual.h"

using namespace ug;
using engine::Vector3;

namespace {

constexpr int Segments = 32;
constexpr float Lift = 0.025f;

struct FootprintCase {
  const char* name;
  float trunkRadius, range;
};
void PrintTo(const FootprintCase& c, std::ostream* os) { *os << c.name; }

class Footprint : public ::testing::TestWithParam<FootprintCase> {};

TEST_P(Footprint, RimAtTheRangeOnTheBark) {
  const FootprintCase& c = GetParam();
  const float R = c.trunkRadius;
  const Vector3 spot = Vector3(std::sin(0.7f), 0, std::cos(0.7f)) * R + Vector3(0, 3, 0);
  engine::Mesh m = TowerRangeVisual::Footprint(spot, c.range, R, Segments);
  ASSERT_FALSE(m.indices.empty());
  const size_t cols = Segments + 1;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vector3 p = m.positions[i];
    EXPECT_NEAR(std::hypot(p.x, p.z), R + Lift, 1e-3f) << "vertex " << i << " off the bark";
  }
  int atRange = 0;
  for (size_t k = 0; k < cols; ++k) {
    const Vector3 rim = m.positions[k];  // the first row is the rim
    const Vector3 onBark = rim * (R / (R + Lift)) + Vector3(0, rim.y, 0) * (1 - R / (R + Lift));
    const float d = glm::length(onBark - spot);
    EXPECT_LE(d, c.range + 0.02f) << "rim beyond the range at column " << k;
    atRange += std::abs(d - c.range) < 0.02f;
    // The middle of every column is the spot itself.
    const Vector3 centre = m.positions[m.positions.size() - cols + k];
    EXPECT_NEAR(glm::length(Vector3(centre.x, 0, centre.z) * (R / (R + Lift)) + Vector3(0, centre.y, 0) - spot), 0, 1e-3f);
  }
  // Up and down the trunk the range is always reached; round it, unless it passes the back.
  EXPECT_GE(atRange, c.range < 2 * R ? static_cast<int>(cols) : 2);
}

INSTANTIATE_TEST_SUITE_P(Ranges, Footprint,
                         ::testing::Values(FootprintCase{"Small", 1.0f, 0.5f}, FootprintCase{"TowerOnLevel1", 1.0f, 1.6f},
                                           FootprintCase{"WiderThanTheTrunk", 1.0f, 2.6f},
                                           FootprintCase{"ThickTrunk", 4.0f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A range that reaches round the whole trunk stops at its back instead of folding over.
TEST(FootprintWrap, StopsAtTheBackOfTheTrunk) {
  const Vector3 spot(0, 0, 1);
  engine::Mesh m = TowerRangeVisual::Footprint(spot, 3.0f, 1.0f, Segments);
  for (size_t k = 0; k <= Segments; ++k) {
    const Vector3 rim = m.positions[k];
    EXPECT_LE(std::abs(std::atan2(rim.x, rim.z)), 3.1416f) << k;
    EXPECT_GT(rim.z, -1.0f - Lift - 1e-3f);
  }
  // Straight round (u = 0): the rim is on the far side, right behind the spot.
  EXPECT_NEAR(m.positions[0].z, -(1.0f + Lift), 1e-2f);
}

}  // namespace
