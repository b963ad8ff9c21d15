/*
 * Pins down the numeric rules of the math types: scalar helpers, rotations, matrices, random
 * numbers, curves and vector text. Each test stands alone and compares results with values worked
 * out by hand, or with a property such as a round trip. Rotations and matrices are mostly judged
 * by where they send a point, using a small tolerance per component.
 */
#include "engine/math/Curve.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/VectorText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <set>

using namespace Engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST(Mathf, ApproximatelyIsRelativeAndOnlyDenormalsNearZero)
{
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0f + 5e-6f));
    // The tolerance grows with the values: half a unit at a million is the same relative gap as
    // 5e-7 at one.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon * 4));
    // A small but ordinary value is not zero.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 0.01f));
}

TEST(Mathf, RoundHalfToEvenAndSnappedProduct)
{
    struct Case { float in, out; };
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2. The -0.5 case passes with
    // negative zero too, since it compares equal to 0.
    for (Case c : {Case{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}})
        EXPECT_EQ(Mathf::RoundHalfToEven(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::SnappedProduct(2400, 0.1f), 240);
    // 0.7f is slightly below 0.7, so the exact product is just under 700 and plain truncation
    // would give 699. Products not close to a whole number lose their fraction, as 55.5 becomes
    // 55.
    EXPECT_EQ(Mathf::SnappedProduct(1000, 0.7f), 700);
    EXPECT_EQ(Mathf::SnappedProduct(100, 0.555f), 55);
    EXPECT_EQ(Mathf::SnappedProduct(3, 0.5f), 1);
}

TEST(Mathf, AnglesAndInterpolation)
{
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    // A half turn is reported as +180, not -180.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(Mathf::WrapAngle(-90), 270);
    EXPECT_FLOAT_EQ(Mathf::WrapAngle(720), 0);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
    // Equal ends would divide by zero; the result is 0 instead.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0, 4, 1), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::Sign(0), 1);
}

TEST(Quat, EulerRoundTripsAndLookRotation)
{
    for (Vec3 e : {Vec3{0, 90, 0}, Vec3{30, 45, 60}, Vec3{0, 0, 270}, Vec3{10, 200, 5}}) {
        Quat q = Quat::Euler(e);
        // Compares the rotations, not the angles, because different Euler triples can describe the
        // same rotation.
        Quat back = Quat::Euler(q.EulerAngles());
        EXPECT_LT(Quat::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3{0, 0, 1}, {1, 0, 0});
    // Look rotation turns forward onto the direction; the zero vector gives identity.
    ExpectNear(Quat::LookRotation({1, 0, 0}) * Vec3{0, 0, 1}, {1, 0, 0});
    ExpectNear(Quat::LookRotation({0, 0, -1}) * Vec3{0, 0, 1}, {0, 0, -1});
    EXPECT_EQ(Quat::LookRotation({0, 0, 0}), Quat::Identity());
    Quat half = Quat::Slerp(Quat::Identity(), Quat::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.EulerAngles().y, 45, 1e-3);
}

TEST(Mat4, TrsInverseAndProjections)
{
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(0, 0, 90), {2, 2, 2});
    // Scale, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), turns to (0, 2, 0) and
    // moves to (1, 4, 3).
    ExpectNear(m.MultiplyPoint({1, 0, 0}), {1, 4, 3});
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint({0.3f, -4, 7})), {0.3f, -4, 7});
    // Flattening x loses information, so no inverse exists.
    Mat4 singular = Mat4::Scale({0, 1, 1});
    Mat4 out;
    EXPECT_FALSE(singular.TryInverse(out));
    EXPECT_EQ(out, Mat4::Identity());
    // Off-centre frustum: the window corners on the near plane map to the clip-space corners.
    Mat4 f = Mat4::Frustum(-1, 3, -2, 2, 1, 100);
    // The view looks down negative z, so the near plane at distance 1 is z = -1 and maps to depth
    // -1.
    ExpectNear(f.MultiplyPoint({3, 2, -1}), {1, 1, -1});
    ExpectNear(f.MultiplyPoint({-1, -2, -1}), {-1, -1, -1});
    Mat4 o = Mat4::Ortho(0, 200, 0, 100, -1, 1);
    ExpectNear(o.MultiplyPoint({200, 100, 0}), {1, 1, 0});
}

TEST(Random, SeededRepeatsAndRangesHoldTheirBounds)
{
    RandomGenerator a(42), b(42);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.NextUInt(), b.NextUInt());
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper bound, whereas the float checks below accept both
        // ends.
        int v = a.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = a.Range(5.0f, 2.0f); // reversed bounds are swapped
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 5.0f);
        float u = a.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ASSERT_LE(a.InsideUnitCircle().SqrMagnitude(), 1.0f + 1e-5f);
        ASSERT_LE(a.InsideUnitSphere().SqrMagnitude(), 1.0f + 1e-5f);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(a.Range(7, 7), 7);
    EXPECT_EQ(a.Range(4.0f, 4.0f), 4.0f);
    // Reversed integer bounds still give 2, 3 or 4; the larger bound stays excluded.
    int r = a.Range(5, 2);
    EXPECT_TRUE(r >= 2 && r < 5);
}

TEST(Curve, HermiteHeldOutsideAndStepped)
{
    Curve lin = Curve::Linear(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(lin.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(lin.Evaluate(-3), 0);
    EXPECT_FLOAT_EQ(lin.Evaluate(9), 10);
    Curve ease = Curve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // With flat tangents at both ends, the Hermite segment gives 3t² - 2t³, which is 0.028 at 0.1.
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
    // An infinite tangent turns the segment into a step: 1 is held right up to the second key,
    // whose own time already yields 3.
    Curve step({{0, 1, 0, INFINITY}, {1, 3, INFINITY, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 3);
    Curve c;
    EXPECT_FLOAT_EQ(c.Evaluate(1), 0);
    // Keys are added out of order on purpose; first and last time must follow key time, not
    // insertion.
    c.AddKey(2, 4);
    c.AddKey(1, 2);
    EXPECT_FLOAT_EQ(c.FirstTime(), 1);
    EXPECT_FLOAT_EQ(c.LastTime(), 2);
}

TEST(VectorText, OneDecimalWhateverTheLocale)
{
    EXPECT_EQ(ToString(Vec2{1, 5}), "(1.0, 5.0)");
    // -1.25 is exact in binary, so it is a true tie and goes to the even digit, -1.2. -0.02 rounds
    // to zero and must not print as "-0.0".
    EXPECT_EQ(ToString(Vec3{-1.25f, 0.04f, -0.02f}), "(-1.2, 0.0, 0.0)");
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the returned string.
    std::string saved = previous ? previous : "C";
    // German writes a decimal comma, which must not leak into the text. Where that locale is not
    // installed, setlocale returns null and the check is skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_EQ(ToString(Vec2{2.5f, 3}), "(2.5, 3.0)");
    }
    // The locale is process-wide, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
}
