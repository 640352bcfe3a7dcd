#include <gtest/gtest.h>

#include "game/splines/VNTLinearSpline.h"
#include "game/splines/VNTLinearSplineW.h"

using engine::Vector2;
using engine::Vector3;
using namespace ug::Vantor;

namespace {

// A straight creature path of length 10 along +z, 2 wide: left edge at x = -1, right at x = +1.
VNTLinearSplineW StraightPath() {
  VNTLinearSplineW s;
  for (float z : {0.0f, 4.0f, 10.0f}) {
    VNTLinearSplineWCP cp;
    cp.Position = Vector3(0, 0, z);
    cp.Normal = Vector3(0, 1, 0);
    cp.Tangent = Vector3(0, 0, 1);
    cp.Width = 2;
    cp.PositionL = Vector3(-1, 0, z);
    cp.PositionR = Vector3(1, 0, z);
    cp.StartLength = z;
    s.CPList.push_back(cp);
  }
  s.CPList[0].LocalLength = 4;
  s.CPList[1].LocalLength = 6;
  s.SetInternalData(10, 5);
  return s;
}

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

}  // namespace

TEST(VNTLinearSplineW, InterpolateAlongAndAcrossThePath) {
  const VNTLinearSplineW path = StraightPath();
  struct Case {
    Vector2 tf;
    Vector3 pos;
    float result;
  };
  const Case cases[] = {
      {{0, 10}, {0, 0, 10}, 1},         // the end itself
      {{0.7f, 12}, {0, 0, 10}, 1},      // beyond the end: end point, no sideways blend
      {{0, -2}, {0, 0, 0}, 0},          // before the start: point 0's blend
      {{0, 2}, {0, 0, 2}, 0.2f},        // inside segment 0
      {{0.5f, 7}, {0.5f, 0, 7}, 0.7f},  // halfway to the right edge
      {{-1.5f, 7}, {-1, 0, 7}, 0.7f},   // clamped onto the left edge
      {{1, 4}, {1, 0, 4}, 0.4f},        // exactly on a point's StartLength
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tf=(" << c.tf.x << ", " << c.tf.y << ")");
    Vector3 pos, up, fwd;
    const float r = path.Interpolate(c.tf, pos, up, fwd);
    ExpectNear(pos, c.pos);
    EXPECT_NEAR(r, c.result, 1e-6f);
    ExpectNear(up, Vector3(0, 1, 0));
  }
}

TEST(VNTLinearSpline, FindCPIndexScansFromItsGuessBothWays) {
  // Uneven spacing so the guess floor(tfy / step) lands on the wrong segment.
  VNTLinearSpline s;
  const float starts[] = {0, 1, 2, 9, 10};
  for (int i = 0; i < 5; ++i) {
    VNTLinearSplineCP cp;
    cp.Position = Vector3(0, starts[i], 0);
    cp.StartLength = starts[i];
    cp.LocalLength = i < 4 ? starts[i + 1] - starts[i] : 0;
    s.CPList.push_back(cp);
  }
  s.SetInternalData(10, 2.5f);
  struct Case {
    float tfy;
    int idx;
  };
  const Case cases[] = {{-1, 0}, {0, 0},     {0.5f, 0}, {1, 1},    {1.5f, 1}, {2, 2},
                        {5, 2},  {8.99f, 2}, {9, 3},    {9.5f, 3}, {10, 4},   {11, 4}};
  for (const Case& c : cases) EXPECT_EQ(s.FindCPIndex(c.tfy), c.idx) << "tfy=" << c.tfy;
  EXPECT_EQ(s.EndCPIndex(), 4);
  EXPECT_EQ(s.LastCPIndex(), 3);
  EXPECT_EQ(s.CPCount(), 4);
  EXPECT_EQ(s.CPCountIncludeLast(), 5);
  EXPECT_EQ(s.GetCPClamp(-3).StartLength, 0);
  EXPECT_EQ(s.GetCPClamp(9).StartLength, 10);

  Vector3 pos, up, fwd;
  s.Interpolate(5.5f, pos, up, fwd);
  ExpectNear(pos, Vector3(0, 5.5f, 0));
  s.InterpolateY01(1.0f, pos, up, fwd);
  ExpectNear(pos, Vector3(0, 10, 0));
}

TEST(VNTLinearSpline, NearestParametersProjectOntoTheChord) {
  VNTLinearSpline s;
  for (float y : {0.0f, 2.0f, 4.0f, 6.0f}) {
    VNTLinearSplineCP cp;
    cp.Position = Vector3(0, y, 0);
    cp.StartLength = y;
    cp.LocalLength = y < 6 ? 2 : 0;
    s.CPList.push_back(cp);
  }
  s.SetInternalData(6, 2);
  // The chord runs from point 0 to point LastCPIndex (y = 4), so y = 2 is halfway, unclamped above.
  EXPECT_NEAR(s.FindNearestTF01(Vector3(3, 2, 1)), 0.5f, 1e-6f);
  EXPECT_NEAR(s.FindNearestTF01(Vector3(0, 6, 0)), 1.5f, 1e-6f);
  EXPECT_NEAR(s.InternalFindNearestTF(Vector3(5, 3, 0), 1, 3), 3.0f, 1e-6f);
  EXPECT_NEAR(s.TotalDistanceBetweenCP(1, 3), 4.0f, 1e-6f);
}

TEST(VNTLinearSpline, ZeroLengthSegmentGivesFinitePosition) {
  VNTLinearSpline s;
  VNTLinearSplineCP a, b;
  a.Position = b.Position = Vector3(1, 2, 3);
  s.CPList = {a, b};
  s.SetInternalData(0, 0);
  const Vector3 p = s.Interpolate(0.0f);
  ExpectNear(p, Vector3(1, 2, 3));
}
