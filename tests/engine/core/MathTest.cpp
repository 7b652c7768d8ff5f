/*
 * Pins down the conventions of the vector and quaternion code: the order of Euler turns, the
 * forward axis, clamped interpolation and what happens with zero or opposite directions. Rotations
 * are largely compared by turning a known vector, since a quaternion and its negative are the same
 * rotation and comparing components could fail on a correct result.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerAnglesTurnAboutZThenXThenY) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), {1, 0, 0});
  ExpectNear(Quaternion::Euler(-90, 0, 0) * Vector3::forward(), {0, 1, 0});
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), {0, 1, 0});
  // Yaw after pitch: pitched up 30 then turned right 90.
  ExpectNear(Quaternion::Euler(-30, 90, 0) * Vector3::forward(), {0.8660254f, 0.5f, 0});
}

TEST(Math, EulerAnglesRoundTrip) {
  for (Vector3 e : {Vector3{10, 20, 30}, Vector3{350, 0, 0}, Vector3{0, 270, 45}, Vector3{80, 10, 5}}) {
    Vector3 back = Quaternion::Euler(e).eulerAngles();
    ExpectNear(Quaternion::Euler(back) * Vector3{0.3f, 0.5f, 0.7f}, Quaternion::Euler(e) * Vector3{0.3f, 0.5f, 0.7f});
    // The angles themselves must come back too, in the range from 0 to 360: 350 stays 350 and does
    // not turn into -10.
    ExpectNear(back, e, 1e-2f);
  }
}

TEST(Math, LookRotationPointsForwardAlongTheDirection) {
  // The last two directions run along or almost along the vertical, where an up vector gives
  // little or no help in fixing the sideways axis.
  for (Vector3 d : {Vector3{1, 0, 0}, Vector3{0, 0, -1}, Vector3{1, 2, 3}, Vector3{0, 1, 0}, Vector3{0, -1, 0.001f}}) {
    Quaternion q = Quaternion::LookRotation(d);
    ExpectNear(q * Vector3::forward(), d.normalized());
  }
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

// A forearm folded back onto its upper arm asks for a turn between two nearly opposite directions:
// the turn must still take the one onto the other.
TEST(Math, FromToRotationTurnsOneDirectionOntoTheOtherUpToOpposite) {
  struct Case {
    Vector3 from, to;
  };
  // Exactly opposite directions have a zero cross product and so no axis of their own. Any
  // perpendicular one will do, so the check looks only at where from ends up. The pair of lengths
  // 2 and 5 shows that only direction counts.
  for (Case c : {Case{{1, 0, 0}, {0, 1, 0}}, Case{{0, 0, 2}, {0, 0, 5}}, Case{{1, 2, 3}, {-3, 1, 0.5f}},
                 Case{{0, 1, 0}, {0, -1, 0}}, Case{{1, 0, 0}, {-1, 0, 0}}, Case{{0, 1, 0}, {2e-6f, -1, 0}},
                 Case{{0.3f, 0.4f, 0.5f}, {-0.3f, -0.4f, -0.49999f}}, Case{{0, 0, 1}, {1e-5f, 0, -1}}}) {
    SCOPED_TRACE(::testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z << " to " << c.to.x << ","
                                      << c.to.y << "," << c.to.z);
    ExpectNear(Quaternion::FromToRotation(c.from, c.to) * c.from.normalized(), c.to.normalized(), 1e-4f);
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(Math, InterpolationsAreClamped) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  // A factor of 5 is treated as 1 and ends on b, not beyond it.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Lerp(a, b, 5), b), 0, 1e-3);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), a), 45, 1e-2);
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 1, 0}), 90, 1e-4);
}

}  // namespace
}  // namespace engine
