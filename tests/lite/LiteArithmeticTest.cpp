// The reduced build's geometry runs on the software 6-byte arithmetic: the same sources must give
// the documented values and stay close to an extended-precision reference.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <type_traits>

#include "model/Model.h"
#include "numbers/NumberText.h"
#include "numbers/Real.h"
#include "numbers/Transform.h"
#include "numbers/Vector3.h"
#include "tests/support/RealTesting.h"

namespace {

// Checked at compile time: with another arithmetic behind Real the tests below could still pass
// and would say nothing about the software one.
static_assert(std::is_same_v<Real, SoftReal>, "vorlin-lite computes with the software arithmetic");

// The widening is exact: a 6-byte real has fewer significant bits than the 53 of a double, so the
// reference values carry no rounding of their own.
long double Ext(const Real48& r) {
    return static_cast<long double>(r.ToDouble());
}

Vector3 V(double x, double y, double z) {
    Vector3 v;
    SetVector(x, y, z, v);
    return v;
}

// (3, 0, 4) has length 5 and shrinks to 0.6 and 0.8. Neither is finite in binary, so comparing
// bytes pins the rounding of the last bit too. A zero vector has no direction and must stay zero.
// The normal of the x and y edges is -z, opposite to the right-handed cross product.
TEST(LiteArithmetic, DocumentedVectorValues) {
    Vector3 v = V(3, 0, 4);
    SetLength(1, v);
    EXPECT_SAME_REAL48(v.x, Real48::FromBytes(0x80, 0x9A, 0x99, 0x99, 0x99, 0x19));  // 0.6
    EXPECT_SAME_REAL48(v.z, Real48::FromBytes(0x80, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C));  // 0.8
    Vector3 zero = V(0, 0, 0);
    SetLength(5, zero);
    EXPECT_TRUE(zero.x.IsZero() && zero.y.IsZero() && zero.z.IsZero());
    Vector3 n;
    TriangleNormal(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), n);
    EXPECT_SAME_REAL48(n.z, Real48(-1.0L));
    EXPECT_TRUE(n.x.IsZero() && n.y.IsZero());
}

// The general rotation about (0, 0, 1) and the special one about z must agree to the byte in all
// nine elements, not just closely.
TEST(LiteArithmetic, RotationAxisEqualsRotationZ) {
    for (double angle : {0.0, 0.25, 1.0, -2.0, 6.0}) {
        Transform axis, z;
        RotationAxis(axis, 0, 0, 1, angle);
        RotationZ(z, angle);
        for (int i = 0; i < 9; ++i) EXPECT_SAME_REAL48(axis.m[i], z.m[i]) << angle << " element " << i;
    }
}

// The seed is fixed, so each run tries the same 300 transforms.
TEST(LiteArithmetic, TransformsStayCloseToTheExtendedReference) {
    std::mt19937 random(77);
    std::uniform_real_distribution<double> angle(-3.2, 3.2), coordinate(-500, 500);
    for (int trial = 0; trial < 300; ++trial) {
        const double ax = angle(random), ay = angle(random), az = angle(random);
        Transform t;
        BuildTransform(t, ax, ay, az, 12.5, -3, 1000);
        // The same matrix built from the stored elements in long double.
        Vector3 p = V(coordinate(random), coordinate(random), coordinate(random));
        // The coordinates are read back from p after it was rounded to 6 bytes and before
        // TransformPoint overwrites it. With the stored matrix elements as the other factor, the
        // comparison measures the rounding of TransformPoint alone, not that of the sines and
        // cosines.
        const long double x = Ext(p.x), y = Ext(p.y), z = Ext(p.z);
        long double expected[3];
        for (int r = 0; r < 3; ++r)
            expected[r] = Ext(t.m[3 * r]) * x + Ext(t.m[3 * r + 1]) * y + Ext(t.m[3 * r + 2]) * z;
        expected[0] += Ext(t.t.x);
        expected[1] += Ext(t.t.y);
        expected[2] += Ext(t.t.z);
        TransformPoint(t, p);
        EXPECT_NEAR(Ext(p.x), expected[0], 1e-8);
        EXPECT_NEAR(Ext(p.y), expected[1], 1e-8);
        EXPECT_NEAR(Ext(p.z), expected[2], 1e-8);

        // The matrix itself is a rotation to the precision of the stored reals.
        Transform inverse = t;
        // Going there and back must return to the start. The tolerance is ten times wider than
        // above, since the rounding of two transforms and of the inverse adds up.
        InvertRigid(inverse);
        Vector3 back = p;
        TransformPoint(inverse, back);
        Vector3 original = V(x, y, z);
        EXPECT_NEAR(Ext(back.x), Ext(original.x), 1e-7);
        EXPECT_NEAR(Ext(back.y), Ext(original.y), 1e-7);
        EXPECT_NEAR(Ext(back.z), Ext(original.z), 1e-7);
    }
}

TEST(LiteArithmetic, TextToRealAndRealToText) {
    EXPECT_SAME_REAL48(TextToReal("12.5"), Real48(12.5L));
    EXPECT_SAME_REAL48(TextToReal("-0.25"), Real48(-0.25L));
    EXPECT_SAME_REAL48(TextToReal("0.1"), Real48(0.1L));
    // Width 6 and two decimals: the four characters of 2.50 are filled up with blanks on the left.
    EXPECT_EQ(RealToText(2.5, 6, 2), "  2.50");
}

TEST(LiteArithmetic, ModelTransformsTheSelectionAndRefusesAnOverflow) {
    ResetModelState();
    Model model{uint16_t(build::kVertexCapacity), uint16_t(build::kJoinCapacity),
                uint16_t(build::kPolygonCapacity)};
    EXPECT_EQ(model.VertexCapacity, 2900);
    for (int i = 0; i < 10; ++i) model.AddVertex(V(i, -i, 2 * i));
    model.SelectAll();
    Transform turn;
    RotationZ(turn, Pi() / 2);
    model.TransformSelection(turn);
    // Vertex 3 is (3, -3, 6), and this quarter turn takes (x, y) to (y, -x), which gives (-3, -3).
    EXPECT_NEAR(Ext(model.Vertices[3].Position.x), -3, 1e-10);
    EXPECT_NEAR(Ext(model.Vertices[3].Position.y), -3, 1e-10);
    EXPECT_EQ(ModelError, 0);
    const Real48 before = model.Vertices[9].Position.z;
    Transform huge;
    // The largest 6-byte real is about 1.7e38. Vertex 8 would reach 1.6e38 and fit; only vertex 9,
    // the last, overflows with 18 * 1e37 = 1.8e38. Its z must still be the old one afterwards: the
    // selection is refused, not cut off at the limit.
    SetScale(huge, 1, 1, 1e37);
    model.TransformSelection(huge);
    EXPECT_EQ(ModelError, meNumberOverflow);
    EXPECT_SAME_REAL48(model.Vertices[9].Position.z, before);
    EXPECT_SAME_REAL48(model.Vertices[0].Position.z, Real48());
    // There is no fixture here to do this, and the overflow error would otherwise stay set for the
    // next test.
    ResetModelState();
}

}  // namespace
