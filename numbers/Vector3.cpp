/*
 * Does component-wise arithmetic on stored vectors; the scalar arguments arrive by value, so a
 * vector may be combined with its own components.
 */
#include "numbers/Vector3.h"

void SetVector(Real x, Real y, Real z, Vector3& v) {
    v.x = x;
    v.y = y;
    v.z = z;
}

void AddVector(Real x, Real y, Real z, Vector3& v) {
    v.x = v.x + x;
    v.y = v.y + y;
    v.z = v.z + z;
}

void SubVector(Real x, Real y, Real z, Vector3& v) {
    v.x = v.x - x;
    v.y = v.y - y;
    v.z = v.z - z;
}

void ScaleVector(Real s, Vector3& v) {
    v.x = v.x * s;
    v.y = v.y * s;
    v.z = v.z * s;
}

void DivVector(Real s, Vector3& v) {
    if (s == 0) return;
    v.x = v.x / s;
    v.y = v.y / s;
    v.z = v.z / s;
}

void SetLength(Real s, Vector3& v) {
    const Real x = v.x, y = v.y, z = v.z;
    // The length is kept as a stored real, so both builds divide by the same value.
    Real48 stored = Sqrt(Abs(x * x + y * y + z * z));
    Real length = stored;
    if (length == 0) length = 1;
    // Multiplies before dividing: (3, 4, 0) with s = 10 has length 5 and gives 30 / 5 = 6 and 40 /
    // 5 = 8.
    v.x = (x * s) / length;
    v.y = (y * s) / length;
    v.z = (z * s) / length;
}

void TriangleNormal(const Vector3& a, const Vector3& b, const Vector3& c, Vector3& n) {
    Vector3 u, w;
    SetVector(a.x, a.y, a.z, u);
    SubVector(b.x, b.y, b.z, u);
    SetVector(c.x, c.y, c.z, w);
    SubVector(b.x, b.y, b.z, w);
    const Real ux = u.x, uy = u.y, uz = u.z, wx = w.x, wy = w.y, wz = w.z;
    // For a = (1, 0, 0), b = (0, 0, 0), c = (0, 1, 0) the edges give (0, 0, 1). n is first written
    // here, after the corners have been read.
    SetVector(uy * wz - uz * wy, uz * wx - ux * wz, ux * wy - uy * wx, n);
    SetLength(1, n);
}
