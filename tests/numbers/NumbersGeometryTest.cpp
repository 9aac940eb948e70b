// Vectors and transforms: the documented values, the orders of evaluation and composition, and
// the zero-length and flat-box guards.
#include <gtest/gtest.h>

#include <cmath>

#include "numbers/Real.h"
#include "numbers/Transform.h"
#include "numbers/Vector3.h"
#include "tests/support/RealTesting.h"

namespace {

Vector3 V(long double x, long double y, long double z) {
    Vector3 v;
    SetVector(x, y, z, v);
    return v;
}

// A tolerance of 0 demands equal values; the tests use it where rounding leaves no trace in the
// result.
void ExpectNear(const Vector3& actual, long double x, long double y, long double z, long double tolerance) {
    EXPECT_NEAR(static_cast<long double>(actual.x), x, tolerance);
    EXPECT_NEAR(static_cast<long double>(actual.y), y, tolerance);
    EXPECT_NEAR(static_cast<long double>(actual.z), z, tolerance);
}

void ExpectSameTransform(const Transform& a, const Transform& b) {
    for (int i = 0; i < 9; ++i) EXPECT_SAME_REAL48(a.m[i], b.m[i]) << "element " << i;
    EXPECT_SAME_REAL48(a.t.x, b.t.x);
    EXPECT_SAME_REAL48(a.t.y, b.t.y);
    EXPECT_SAME_REAL48(a.t.z, b.t.z);
}

// The vector is taken by value because TransformPoint works in place. Calls can therefore be
// nested, with the innermost transform applied first, and the caller's point stays as it was.
Vector3 Mapped(const Transform& t, Vector3 v) {
    TransformPoint(t, v);
    return v;
}

TEST(Vectors, SetLengthNormalisesAndKeepsZero) {
    // A zero vector has no direction to stretch, so it stays zero instead of being divided by its
    // length.
    Vector3 zero = V(0, 0, 0);
    SetLength(5, zero);
    EXPECT_SAME_REAL48(zero.x, Real48());
    EXPECT_SAME_REAL48(zero.y, Real48());
    EXPECT_SAME_REAL48(zero.z, Real48());

    // The length is 5, so the components become 3/5 and 4/5. Neither is exact in binary, and
    // comparing the stored form pins the rounding as well.
    Vector3 v = V(3, 0, 4);
    SetLength(1, v);
    EXPECT_SAME_REAL48(v.x, Real48::FromBytes(0x80, 0x9A, 0x99, 0x99, 0x99, 0x19));  // 0.6
    EXPECT_SAME_REAL48(v.y, Real48());
    EXPECT_SAME_REAL48(v.z, Real48::FromBytes(0x80, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C));  // 0.8

    Vector3 w = V(0, -2, 0);
    SetLength(10, w);
    EXPECT_EQ(static_cast<long double>(w.y), -10.0L);
}

TEST(Vectors, ComponentOperations) {
    // Each operation changes v in place and the next one starts from that result. Sums, products
    // and quotients here are all exact in binary, hence the zero tolerances.
    Vector3 v = V(1, 2, 3);
    AddVector(0.5L, -2, 10, v);
    ExpectNear(v, 1.5L, 0, 13, 0);
    SubVector(1.5L, 1, 1, v);
    ExpectNear(v, 0, -1, 12, 0);
    ScaleVector(-2, v);
    ExpectNear(v, 0, 2, -24, 0);
    DivVector(4, v);
    ExpectNear(v, 0, 0.5L, -6, 0);
    DivVector(0, v);  // a zero divisor leaves the vector alone
    ExpectNear(v, 0, 0.5L, -6, 0);
}

TEST(Vectors, TriangleNormalFollowsTheRightHandRuleAboutB) {
    Vector3 n;
    // The edges are taken from B, as (A - B) x (C - B). Here that is (-1, 0, 0) x (-1, 1, 0) = (0,
    // 0, -1), so a triangle running counter-clockwise seen from +z has its normal towards -z.
    TriangleNormal(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), n);
    ExpectNear(n, 0, 0, -1, 0);
    TriangleNormal(V(0, 1, 0), V(1, 0, 0), V(0, 0, 0), n);
    ExpectNear(n, 0, 0, 1, 0);
    // The three points lie on one line, so the cross product is zero and there is nothing to
    // normalise.
    TriangleNormal(V(1, 1, 1), V(2, 2, 2), V(3, 3, 3), n);  // degenerate
    ExpectNear(n, 0, 0, 0, 0);
    // The result may overwrite an input.
    Vector3 a = V(0, 0, 5);
    // The cross product is (0, 0, 5) x (0, 3, 0) = (-15, 0, 0), scaled to unit length. Writing x
    // into `a` before its z had been used would spoil the rest.
    TriangleNormal(a, V(0, 0, 0), V(0, 3, 0), a);
    ExpectNear(a, -1, 0, 0, 0);
}

TEST(Transforms, TransformPointUsesTheOldCoordinatesForEveryComponent) {
    Transform swap = IdentityTransform;  // x' = y, y' = x
    swap.m[0] = Real48();
    swap.m[1] = kReal48One;
    swap.m[3] = kReal48One;
    swap.m[4] = Real48();
    swap.t = V(10, 20, 30);
    // The results are 2 + 10, 1 + 20 and 3 + 30. If the new x were stored before y was computed, y
    // would come out as 12 + 20 = 32.
    ExpectNear(Mapped(swap, V(1, 2, 3)), 12, 21, 33, 0);
}

TEST(Transforms, RotationAxisEqualsTheAxisRotations) {
    // The angles include zero, a negative one, one close to half a turn and one beyond a full
    // turn. The comparison has no tolerance, so both ways of building must also round alike.
    for (long double angle : {0.0L, 0.3L, 1.0L, -2.5L, 3.14159L, 10.0L}) {
        SCOPED_TRACE(double(angle));
        Transform axis, single;
        RotationAxis(axis, 0, 0, 1, angle);
        RotationZ(single, angle);
        ExpectSameTransform(axis, single);
        RotationAxis(axis, 1, 0, 0, angle);
        RotationX(single, angle);
        ExpectSameTransform(axis, single);
        RotationAxis(axis, 0, 1, 0, angle);
        RotationY(single, angle);
        ExpectSameTransform(axis, single);
    }
}

TEST(Transforms, RotationsHaveTheDocumentedRows) {
    Transform z;
    // In right-handed axes a positive angle turns clockwise seen from the positive end of the
    // axis: about z, x' = y and y' = -x. The tolerance is needed because the rounded pi does not
    // give a cosine of exactly zero.
    RotationZ(z, Pi() / 2);
    ExpectNear(Mapped(z, V(1, 2, 3)), 2, -1, 3, 1e-11L);
    Transform x;
    RotationX(x, Pi() / 2);
    ExpectNear(Mapped(x, V(1, 2, 3)), 1, 3, -2, 1e-11L);
    Transform y;
    RotationY(y, Pi() / 2);
    ExpectNear(Mapped(y, V(1, 2, 3)), -3, 2, 1, 1e-11L);
}

TEST(Transforms, ComposeModesGiveTheOrderOfApplication) {
    const long double theta = 0.7L, phi = -1.3L;
    Transform rx, ry;
    RotationX(rx, theta);
    RotationY(ry, phi);
    const Vector3 p = V(1, 2, 3);

    // ComposeTransform writes its result into its last argument, so q is loaded with ry again
    // before each mode.
    Transform q = ry;
    ComposeTransform(rx, kComposeQThenP, q);  // first y, then x
    const Vector3 yThenX = Mapped(rx, Mapped(ry, p));
    ExpectNear(Mapped(q, p), yThenX.x, yThenX.y, yThenX.z, 1e-10L);

    q = ry;
    ComposeTransform(rx, kComposePThenQ, q);  // first x, then y
    const Vector3 xThenY = Mapped(ry, Mapped(rx, p));
    ExpectNear(Mapped(q, p), xThenY.x, xThenY.y, xThenY.z, 1e-10L);
    // The two orders really differ here.
    EXPECT_GT(std::fabs(static_cast<long double>(yThenX.x) - static_cast<long double>(xThenY.x)), 0.1L);

    q = ry;
    ComposeTransform(rx, kComposeCopy, q);
    ExpectSameTransform(q, rx);
    // Modes outside the known ones leave q unchanged.
    for (int mode : {0, 4, -1}) {
        q = ry;
        ComposeTransform(rx, mode, q);
        ExpectSameTransform(q, ry);
    }
}

TEST(Transforms, ComposeCarriesTheTranslations) {
    Transform p, q;
    SetScale(p, 2, 2, 2);
    p.t = V(1, 0, 0);
    SetTranslation(q, 0, 5, 0);
    Transform pFirst = q;
    ComposeTransform(p, kComposePThenQ, pFirst);  // 2v + (1, 0, 0), then + (0, 5, 0)
    // (1, 1, 1) becomes (3, 2, 2) and then (3, 7, 2).
    ExpectNear(Mapped(pFirst, V(1, 1, 1)), 3, 7, 2, 0);
    Transform qFirst = q;
    ComposeTransform(p, kComposeQThenP, qFirst);  // + (0, 5, 0), then 2v + (1, 0, 0)
    // (1, 1, 1) becomes (1, 6, 1) and then (3, 12, 2); the shift of 5 is doubled here because the
    // scale comes after it.
    ExpectNear(Mapped(qFirst, V(1, 1, 1)), 3, 12, 2, 0);
}

TEST(Transforms, BuildTransformRotatesXThenYThenZAndTranslatesLast) {
    const long double ax = 0.4L, ay = -0.9L, az = 2.1L;
    Transform t, rx, ry, rz;
    BuildTransform(t, ax, ay, az, 5, -6, 7);
    RotationX(rx, ax);
    RotationY(ry, ay);
    RotationZ(rz, az);
    const Vector3 expected = Mapped(rz, Mapped(ry, Mapped(rx, V(1, 2, 3))));
    // The offsets are added to the rotated point as they stand, which shows that the translation
    // itself is not rotated.
    ExpectNear(Mapped(t, V(1, 2, 3)), expected.x + 5, expected.y - 6, expected.z + 7, 1e-10L);

    Transform r;
    BuildRotation(r, ax, ay, az);
    // The matrix must match exactly, so the translation has no influence on the rotation part.
    for (int i = 0; i < 9; ++i) EXPECT_SAME_REAL48(r.m[i], t.m[i]);
    ExpectNear(r.t, 0, 0, 0, 0);
}

TEST(Transforms, RotateAboutKeepsTheCentreInPlace) {
    const Vector3 centre = V(10, -4, 2.5L);
    Transform t;
    RotateAbout(t, 0.3L, 1.1L, -0.6L, centre);
    ExpectNear(Mapped(t, centre), 10, -4, 2.5L, 1e-10L);
    Transform r;
    BuildRotation(r, 0.3L, 1.1L, -0.6L);
    const Vector3 offset = Mapped(r, V(1, 1, 1));  // R * (p - centre) for p = centre + (1, 1, 1)
    // The fixed centre alone would also pass for a transform that does nothing; a point beside it
    // shows that the rotation really takes place.
    ExpectNear(Mapped(t, V(11, -3, 3.5L)), static_cast<long double>(offset.x) + 10,
               static_cast<long double>(offset.y) - 4, static_cast<long double>(offset.z) + 2.5L, 1e-10L);
}

TEST(Transforms, InvertRigidUndoesARotationWithTranslation) {
    Transform t, inverse;
    BuildTransform(t, 0.5L, -1.2L, 2.8L, 100, -250, 3.5L);
    // InvertRigid overwrites its argument, so it works on a copy and t stays available for the
    // product.
    inverse = t;
    InvertRigid(inverse);
    Transform product = t;
    ComposeTransform(inverse, kComposeQThenP, product);  // t first, then its inverse
    // Elements 0, 4 and 8 form the diagonal, which is where i % 4 is 0.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(static_cast<long double>(product.m[i]), (i % 4 == 0) ? 1.0L : 0.0L, 1e-11L) << i;
    // The tolerance is wider than for the matrix because offsets in the hundreds carry larger
    // rounding errors: near 250, Real48 values are about 2.3e-10 apart.
    ExpectNear(product.t, 0, 0, 0, 1e-8L);
    ExpectNear(Mapped(inverse, Mapped(t, V(7, 8, 9))), 7, 8, 9, 1e-8L);
}

TEST(Transforms, BoxMapMapsCornersAndTreatsAFlatAxisAsOneLong) {
    Transform t;
    // The scales are 2 / 10 = 0.2 in x and 2 / 4 = 0.5 in y. The source has no depth, so its size
    // in z counts as 1 and the scale is 3 / 1 = 3 rather than a division by zero.
    BoxMap(t, V(0, 0, 2), V(10, 4, 2), V(-1, -1, 5), V(1, 1, 8));
    ExpectNear(Mapped(t, V(0, 0, 2)), -1, -1, 5, 0);  // z: scale 3, t.z = -2 * 3 + 5
    // Both source corners have z = 2, so both land on the target's lower z, 5; the upper one, 8,
    // is not reached.
    ExpectNear(Mapped(t, V(10, 4, 2)), 1, 1, 5, 0);
    EXPECT_EQ(static_cast<long double>(t.m[8]), 3.0L);
    EXPECT_EQ(static_cast<long double>(t.t.z), -1.0L);
    EXPECT_SAME_REAL48(t.m[0], Real48(0.2L));
    EXPECT_EQ(static_cast<long double>(t.m[4]), 0.5L);
    EXPECT_EQ(static_cast<long double>(t.m[1]), 0.0L);
}

TEST(Transforms, ElementwiseArithmetic) {
    Transform a, b;
    SetScale(a, 2, 3, 4);
    a.t = V(1, 2, 3);
    b = a;
    AddTransform(a, b);
    EXPECT_EQ(static_cast<long double>(b.m[4]), 6.0L);
    ExpectNear(b.t, 2, 4, 6, 0);
    // The first operand is taken away from the second, which holds the result: 2a - a gives a
    // back.
    SubTransform(a, b);
    ExpectSameTransform(b, a);
    // A zero divisor leaves the transform unchanged, as it does for DivVector.
    DivTransform(0, b);
    ExpectSameTransform(b, a);
    DivTransform(2, b);
    EXPECT_EQ(static_cast<long double>(b.m[8]), 2.0L);
    ExpectNear(b.t, 0.5L, 1, 1.5L, 0);

    Transform m = IdentityTransform;
    for (int i = 0; i < 9; ++i) m.m[i] = i + 1;
    m.t = V(7, 8, 9);
    TransposeMatrix(m);
    const long double transposed[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(static_cast<long double>(m.m[i]), transposed[i]) << i;
    // Only the 3 x 3 part is transposed; the translation stays as it was.
    ExpectNear(m.t, 7, 8, 9, 0);
}

TEST(Transforms, IdentityIsTheIdentity) {
    Transform t;
    // Starting from a translation shows that SetIdentity clears t as well as the matrix.
    SetTranslation(t, 1, 2, 3);
    SetIdentity(t);
    ExpectSameTransform(t, IdentityTransform);
    // 1e20 needs more than 40 significant bits, so the expected value is rounded through Real48
    // too.
    ExpectNear(Mapped(IdentityTransform, V(-4, 5.5L, 1e20L)), -4, 5.5L,
               static_cast<long double>(Real48(1e20L)), 0);
    EXPECT_SAME_REAL48(IdentityTransform.m[0], kReal48One);
    EXPECT_SAME_REAL48(IdentityTransform.m[1], Real48());
}

}  // namespace
