#include <gtest/gtest.h>

#include "game/splines/VNTDevSpline.h"
#include "game/splines/VNTSplineGenerator.h"
#include "game/splines/VNTSplineUtil.h"

using engine::Vector3;
using namespace ug::Vantor;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(VNTSplineUtil, CatmullRomRunsFromSecondToThirdPoint) {
  const Vector3 a(0, 0, 0), b(1, 0, 0), c(2, 1, 0), d(3, 3, 0);
  ExpectNear(VNTSplineUtil::CatmullRom(a, b, c, d, 0), b);
  ExpectNear(VNTSplineUtil::CatmullRom(a, b, c, d, 1), c);
  // Evenly spaced collinear points: the curve is the straight line, so lengths and tangents are exact.
  const Vector3 p0(0, 0, 0), p1(0, 0, 1), p2(0, 0, 2), p3(0, 0, 3);
  EXPECT_NEAR(VNTSplineUtil::CalculateLengthSlow(p0, p1, p2, p3, 20), 1.0f, 1e-5f);
  EXPECT_EQ(VNTSplineUtil::CalculateLengthSlow(p0, p1, p2, p3, 0), 0.0f);
  ExpectNear(VNTSplineUtil::CalculateTangentSlow(p0, p1, p2, p3, 0, 1), Vector3(0, 0, 1));
  Vector3 onCurve;
  const float dist = VNTSplineUtil::NearestPointSlow(p0, p1, p2, p3, Vector3(2, 0, 1.5f), onCurve, 20);
  EXPECT_NEAR(dist, 2.0f, 1e-4f);
  ExpectNear(onCurve, Vector3(0, 0, 1.5f));
}

TEST(VNTSplineUtil, LookRotationFacesForwardWithUp) {
  const auto q = VNTSplineUtil::LookRotation(Vector3(1, 0, 0), Vector3(0, 1, 0));
  ExpectNear(q * Vector3(0, 0, 1), Vector3(1, 0, 0));
  ExpectNear(q * Vector3(0, 1, 0), Vector3(0, 1, 0));
  // Degenerate inputs still give a unit rotation.
  for (const auto& r : {VNTSplineUtil::LookRotation(Vector3(0), Vector3(0, 1, 0)),
                        VNTSplineUtil::LookRotation(Vector3(0, 2, 0), Vector3(0, 1, 0))})
    EXPECT_NEAR(glm::length(r), 1.0f, 1e-5f);
}

TEST(VNTDevSpline, NewSplineHasFourPointsAndKeepsThemOnDelete) {
  VNTDevSpline s;
  s.InitNew();
  ASSERT_EQ(s.Count(), 4);
  ExpectNear(s.GetCP(0).Position, Vector3(0, 1, 0));
  ExpectNear(s.GetCP(3).Position, Vector3(0, 2.5f, 0));
  EXPECT_FALSE(s.Delete(1));
  EXPECT_EQ(s.Count(), 4);

  s.Insert(1);  // midpoint of segment 1 on the straight line
  ASSERT_EQ(s.Count(), 5);
  ExpectNear(s.GetCP(2).Position, Vector3(0, 1.75f, 0));
  EXPECT_TRUE(s.Delete(2));
  EXPECT_EQ(s.Count(), 4);
}

TEST(VNTDevSpline, LengthsTangentsAndSamplingAlongTheCurve) {
  VNTDevSpline s;
  s.InitNew();
  s.CalculateLength();
  s.CalculateTangent();
  s.UpdateRotationFromTangentAndNormal();
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(s.GetCP(k).Length, 0.5f, 1e-4f) << k;
  EXPECT_NEAR(s.StartLengthAt(2), 1.0f, 1e-4f);
  EXPECT_NEAR(s.EndLengthAt(2), 1.5f, 1e-4f);
  // The last point's segment loops past the end and back; its length still counts.
  EXPECT_GT(s.TotalLength(), 1.5f);
  ExpectNear(s.GetCP(0).Tangent, Vector3(0, 1, 0));
  ExpectNear(s.GetCP(3).Tangent, s.GetCP(2).Tangent);
  ExpectNear(s.GetCP(1).Rotation * Vector3(0, 0, 1), Vector3(0, 1, 0));

  struct Case {
    float distance;
    Vector3 pos;
  };
  // Segment 1 has four distinct evenly spaced neighbours, so it is the straight line;
  // the end segments repeat their end points and bulge.
  const Case cases[] = {{-1, {0, 1, 0}},      {0, {0, 1, 0}},         {0.25f, {0, 1.21875f, 0}},
                        {0.5f, {0, 1.5f, 0}}, {0.75f, {0, 1.75f, 0}}, {1.5f, {0, 2.5f, 0}},
                        {100, {0, 2.5f, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    Vector3 pos, norm, tan;
    float width = -1;
    s.InterpolateSlow(c.distance, false, pos, norm, tan, width);
    ExpectNear(pos, c.pos);
    EXPECT_EQ(width, 0.0f);
  }
  Vector3 pos, norm, tan;
  s.InterpolateSlow(0.5f, 0.9f, false, pos, norm, tan);
  ExpectNear(tan, Vector3(0, 1, 0));
  ExpectNear(s.NearestPoint(Vector3(1, 1.6f, 0)), Vector3(0, 1.6f, 0), 0.02f);
}
