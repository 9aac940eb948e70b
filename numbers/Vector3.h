// Vector3: a point or direction as three stored reals, and the vector operations of the program.
// Every operation evaluates in the working number (numbers/Real.h) and rounds once per component
// when it stores.
#pragma once

#include "numbers/Real.h"
#include "numbers/Real48.h"

struct Vector3 {
    Real48 x, y, z;
};

static_assert(sizeof(Vector3) == 18, "Vector3 is three 6-byte reals");

// v := (x, y, z)
void SetVector(Real x, Real y, Real z, Vector3& v);
// v := v + (x, y, z), component by component
void AddVector(Real x, Real y, Real z, Vector3& v);
// v := v - (x, y, z)
void SubVector(Real x, Real y, Real z, Vector3& v);
// v := v * s
void ScaleVector(Real s, Vector3& v);
// v := v / s; a zero s leaves v unchanged.
void DivVector(Real s, Vector3& v);
// Scales v to length s. The length is stored as a Real48 first; a zero length counts as 1, so a
// zero vector stays zero.
void SetLength(Real s, Vector3& v);
// n := unit normal of the triangle a, b, c by the right-hand rule about b ((a - b) x (c - b));
// a degenerate triangle gives the zero vector. n may be one of a, b, c.
void TriangleNormal(const Vector3& a, const Vector3& b, const Vector3& c, Vector3& n);
