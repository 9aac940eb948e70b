/*
 * Builds, combines and applies affine maps held as a 3x3 matrix and a translation. The builders
 * overwrite their target completely, and the compound ones chain simple maps through
 * ComposeTransform, which hands both factors to Product. Product in turn sends the first map's
 * translation through TransformPoint. Results are rounded to Real48 when stored, so the order of
 * steps can affect the last bits.
 */
#include "numbers/Transform.h"

#include <utility>

namespace {

constexpr Transform MakeIdentity() {
    Transform t;
    t.m[0] = kReal48One;
    t.m[4] = kReal48One;
    t.m[8] = kReal48One;
    return t;
}

// result := B o A (A applied first): C.m[r][c] = sum over k of B.m[r][k] * A.m[k][c], each sum
// left to right, and C.t = B.M * A.t + B.t. result may be the record A or B refers to only if
// the caller copied it first.
void Product(const Transform& a, const Transform& b, Transform& result) {
    Transform c;
    for (int r = 0; r < 3; ++r) {
        const Real b0 = b.m[3 * r], b1 = b.m[3 * r + 1], b2 = b.m[3 * r + 2];
        for (int col = 0; col < 3; ++col) {
            c.m[3 * r + col] = (b0 * a.m[col] + b1 * a.m[3 + col]) + b2 * a.m[6 + col];
        }
    }
    Vector3 t = a.t;
    // The first map's shift is itself a point that the second map moves: with A shifting by (1, 0,
    // 0) and B scaling by 2, the composite shifts by (2, 0, 0).
    TransformPoint(b, t);
    c.t = t;
    result = c;
}

}  // namespace

constinit const Transform IdentityTransform = MakeIdentity();

void SetIdentity(Transform& t) {
    t = IdentityTransform;
}

void SetTranslation(Transform& t, Real x, Real y, Real z) {
    t = IdentityTransform;
    SetVector(x, y, z, t.t);
}

void SetScale(Transform& t, Real sx, Real sy, Real sz) {
    t = Transform();
    t.m[0] = sx;
    t.m[4] = sy;
    t.m[8] = sz;
}

void RotationX(Transform& t, Real angle) {
    const Real48 c = Cos(angle), s = Sin(angle);
    t = Transform();
    t.m[0] = kReal48One;
    t.m[4] = c;
    t.m[5] = s;
    t.m[7] = s.Negated();
    t.m[8] = c;
}

void RotationY(Transform& t, Real angle) {
    const Real48 c = Cos(angle), s = Sin(angle);
    t = Transform();
    t.m[0] = c;
    t.m[2] = s.Negated();
    t.m[4] = kReal48One;
    t.m[6] = s;
    t.m[8] = c;
}

void RotationZ(Transform& t, Real angle) {
    const Real48 c = Cos(angle), s = Sin(angle);
    t = Transform();
    t.m[0] = c;
    t.m[1] = s;
    t.m[3] = s.Negated();
    t.m[4] = c;
    t.m[8] = kReal48One;
}

void RotationAxis(Transform& t, Real a, Real b, Real k, Real angle) {
    // Sine and cosine are rounded to Real48 before use, as in the single-axis rotations. For the
    // axis (0, 0, 1) the formulas reduce to RotationZ: m[0] = c, m[1] = s, m[8] = d + c = 1.
    const Real c = Real(Real48(Cos(angle)));
    const Real s = Real(Real48(Sin(angle)));
    const Real d = 1 - c;
    t = Transform();
    t.m[0] = d * a * a + c;
    t.m[1] = d * a * b + s * k;
    t.m[2] = d * a * k - s * b;
    t.m[3] = d * a * b - s * k;
    t.m[4] = d * b * b + c;
    t.m[5] = d * b * k + s * a;
    t.m[6] = d * a * k + s * b;
    t.m[7] = d * b * k - s * a;
    t.m[8] = d * k * k + c;
}

void BuildTransform(Transform& t, Real ax, Real ay, Real az, Real tx, Real ty, Real tz) {
    Transform step;
    RotationX(t, ax);
    RotationY(step, ay);
    ComposeTransform(step, kComposeQThenP, t);
    RotationZ(step, az);
    ComposeTransform(step, kComposeQThenP, t);
    // The shift goes in last; set any earlier, it would be turned by the rotations composed after
    // it.
    SetVector(tx, ty, tz, t.t);
}

void BuildRotation(Transform& t, Real ax, Real ay, Real az) {
    BuildTransform(t, ax, ay, az, 0, 0, 0);
}

void RotateAbout(Transform& t, Real ax, Real ay, Real az, const Vector3& centre) {
    Transform step;
    // Moves the centre to the origin, rotates, and moves back. With centre (10, 0, 0) and a
    // quarter turn about z, (11, 0, 0) goes to (1, 0, 0), then (0, -1, 0), then (10, -1, 0).
    SetTranslation(t, centre.x.Negated(), centre.y.Negated(), centre.z.Negated());
    BuildRotation(step, ax, ay, az);
    ComposeTransform(step, kComposeQThenP, t);
    SetTranslation(step, centre.x, centre.y, centre.z);
    ComposeTransform(step, kComposeQThenP, t);
}

void BoxMap(Transform& t, const Vector3& a1, const Vector3& b1, const Vector3& a2, const Vector3& b2) {
    const Real48* from[2][3] = {{&a1.x, &a1.y, &a1.z}, {&b1.x, &b1.y, &b1.z}};
    const Real48* to[2][3] = {{&a2.x, &a2.y, &a2.z}, {&b2.x, &b2.y, &b2.z}};
    Real48* translation[3] = {&t.t.x, &t.t.y, &t.t.z};
    t = Transform();
    for (int i = 0; i < 3; ++i) {
        Real48 d = Real(*from[1][i]) - Real(*from[0][i]);
        if (d.IsZero()) d = kReal48One;
        // An axis running 2..6 mapped to 10..18 gets scale 8 / 4 = 2 and shift -2 * 2 + 10 = 6, so
        // 2 lands on 10 and 6 on 18. The shift uses the rounded scale, the one TransformPoint will
        // apply.
        const Real48 scale = (Real(*to[1][i]) - Real(*to[0][i])) / Real(d);
        t.m[4 * i] = scale;
        *translation[i] = -Real(*from[0][i]) * Real(scale) + Real(*to[0][i]);
    }
}

void TransformPoint(const Transform& t, Vector3& v) {
    const Real x = v.x, y = v.y, z = v.z;
    v.x = ((t.m[0] * x + t.m[1] * y) + t.m[2] * z) + t.t.x;
    v.y = ((t.m[3] * x + t.m[4] * y) + t.m[5] * z) + t.t.y;
    v.z = ((t.m[6] * x + t.m[7] * y) + t.m[8] * z) + t.t.z;
}

void ComposeTransform(const Transform& p, int mode, Transform& q) {
    if (mode == kComposePThenQ) {
        const Transform oldQ = q;
        Product(p, oldQ, q);
    } else if (mode == kComposeQThenP) {
        const Transform oldQ = q;
        Product(oldQ, p, q);
    } else if (mode == kComposeCopy) {
        q = p;
    }
}

void AddTransform(const Transform& src, Transform& dst) {
    for (int i = 0; i < 9; ++i) dst.m[i] = dst.m[i] + src.m[i];
    AddVector(src.t.x, src.t.y, src.t.z, dst.t);
}

void SubTransform(const Transform& src, Transform& dst) {
    for (int i = 0; i < 9; ++i) dst.m[i] = dst.m[i] - src.m[i];
    SubVector(src.t.x, src.t.y, src.t.z, dst.t);
}

void DivTransform(Real s, Transform& t) {
    if (s == 0) return;
    for (int i = 0; i < 9; ++i) t.m[i] = t.m[i] / s;
    DivVector(s, t.t);
}

void TransposeMatrix(Transform& t) {
    std::swap(t.m[1], t.m[3]);
    std::swap(t.m[2], t.m[6]);
    std::swap(t.m[5], t.m[7]);
}

void InvertRigid(Transform& t) {
    TransposeMatrix(t);
    const Real x = t.t.x, y = t.t.y, z = t.t.z;
    // The matrix is already transposed here, which the formula relies on: p' = R * p + t solves to
    // p = R^T * p' - R^T * t. This holds only for a pure rotation; with a scale in R the transpose
    // is not the inverse.
    t.t.x = -(((t.m[0] * x + t.m[1] * y) + t.m[2] * z));
    t.t.y = -(((t.m[3] * x + t.m[4] * y) + t.m[5] * z));
    t.t.z = -(((t.m[6] * x + t.m[7] * y) + t.m[8] * z));
}
