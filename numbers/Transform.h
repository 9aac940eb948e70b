// Transform: an affine map of twelve stored reals, a 3x3 matrix m0..m8 row by row (row r, column
// c is m[3r + c]) and a translation t. A point p maps to M*p + t, each component evaluated left to
// right: x' = ((m0*x + m1*y) + m2*z) + tx.
//
// The construction operations set the translation to zero unless they say otherwise. Angles are
// in radians; c = cos, s = sin of the angle.
#pragma once

#include "numbers/Real.h"
#include "numbers/Real48.h"
#include "numbers/Vector3.h"

struct Transform {
    Real48 m[9];
    Vector3 t;
};

static_assert(sizeof(Transform) == 72, "Transform is twelve 6-byte reals");

// The shared identity. It is constant from the start of the program, so views and operations
// that need no transformation can point at it (CurrentTransform does most of the time).
extern const Transform IdentityTransform;

// Modes of ComposeTransform.
inline constexpr int kComposePThenQ = 1;  // Q := Q o P: P is applied first, then the old Q
inline constexpr int kComposeQThenP = 2;  // Q := P o Q: the old Q first, then P
inline constexpr int kComposeCopy = 3;    // Q := P

void SetIdentity(Transform& t);
void SetTranslation(Transform& t, Real x, Real y, Real z);
void SetScale(Transform& t, Real sx, Real sy, Real sz);
void RotationX(Transform& t, Real angle);  // rows (1,0,0) (0,c,s) (0,-s,c)
void RotationY(Transform& t, Real angle);  // rows (c,0,-s) (0,1,0) (s,0,c)
void RotationZ(Transform& t, Real angle);  // rows (c,s,0) (-s,c,0) (0,0,1)
// Rotation about the axis (a, b, k), used as given (callers pass a unit vector).
void RotationAxis(Transform& t, Real a, Real b, Real k, Real angle);
// Rz(az) * Ry(ay) * Rx(ax): the x rotation acts first, then y, then z; translation (tx, ty, tz).
void BuildTransform(Transform& t, Real ax, Real ay, Real az, Real tx, Real ty, Real tz);
void BuildRotation(Transform& t, Real ax, Real ay, Real az);
// p' = R * (p - centre) + centre with R = BuildRotation(ax, ay, az).
void RotateAbout(Transform& t, Real ax, Real ay, Real az, const Vector3& centre);
// Scale-and-shift mapping the box a1..b1 onto the box a2..b2; a flat source axis counts as 1 long.
void BoxMap(Transform& t, const Vector3& a1, const Vector3& b1, const Vector3& a2, const Vector3& b2);

// v := M*v + t, every output component from the old x, y, z.
void TransformPoint(const Transform& t, Vector3& v);
// The twelve elements of a transform loaded into working numbers once, for mapping many points
// with one transform. Map gives exactly what TransformPoint gives (loading a Real48 is exact).
struct LoadedTransform {
    explicit LoadedTransform(const Transform& t) {
        for (int i = 0; i < 9; ++i) m[i] = t.m[i];
        tx = t.t.x;
        ty = t.t.y;
        tz = t.t.z;
    }
    [[gnu::always_inline]] void Map(Vector3& v) const {
        const Real x = v.x, y = v.y, z = v.z;
        v.x = ((m[0] * x + m[1] * y) + m[2] * z) + tx;
        v.y = ((m[3] * x + m[4] * y) + m[5] * z) + ty;
        v.z = ((m[6] * x + m[7] * y) + m[8] * z) + tz;
    }

    Real m[9];
    Real tx, ty, tz;
};

// See the modes above; any other mode leaves q unchanged. p and q must be different records.
void ComposeTransform(const Transform& p, int mode, Transform& q);
// dst := dst + src, and dst := dst - src, over all twelve elements.
void AddTransform(const Transform& src, Transform& dst);
void SubTransform(const Transform& src, Transform& dst);
// Divides the matrix and (with DivVector) the translation by s; a zero s leaves t unchanged.
void DivTransform(Real s, Transform& t);
// Transposes the 3x3 part in place; the translation is untouched.
void TransposeMatrix(Transform& t);
// Inverse of a rotation with translation: M := M^T, t := -(M^T * t).
void InvertRigid(Transform& t);
