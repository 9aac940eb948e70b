// Rings and the solids built from them: circle, square, cube, cone, cylinder and sphere.
#include "model/EditingSupport.h"
#include "model/Primitives.h"

using editing::AddPoint;
using editing::NumberWatch;

void MakeRing(Model& model, Real cx, Real cy, Real rx, Real ry, Real z, uint16_t n, Real startAngle,
              uint8_t mode, uint16_t flags) {
    if (n < 2) return;  // a ring of one point would join it to itself
    NumberWatch watch;
    model.AddStrip(model.VertexCount, n, flags, mode);
    const Real48 step = Real(FullTurn) / Real(n);
    Real48 angle = startAngle;
    for (uint16_t k = 0; k < n; ++k) {
        const Real theta = angle;
        AddPoint(model, cx + rx * Sin(theta), cy + ry * Cos(theta), z);
        angle = theta + Real(step);  // the running angle is a stored real, rounded every step
    }
}

void MakeRectangle(Model& model, Real x1, Real y1, Real x2, Real y2, Real z, uint16_t flags) {
    NumberWatch watch;
    model.AddStrip(model.VertexCount, 4, flags, smJoins | smPolygons);
    AddPoint(model, x1, y2, z);
    AddPoint(model, x2, y2, z);
    AddPoint(model, x2, y1, z);
    AddPoint(model, x1, y1, z);
}

void MakeBox(Model& model, Real x1, Real y1, Real z1, Real x2, Real y2, Real z2, uint16_t flags) {
    if (z2 <= z1) flags ^= pfKeepOrder;  // seen from the other side: every face turns round
    const uint16_t first = model.VertexCount;
    MakeRectangle(model, x1, y1, x2, y2, z1, flags);
    MakeRectangle(model, x1, y1, x2, y2, z2, flags ^ pfKeepOrder);
    model.BridgeRings(first, static_cast<uint16_t>(first + 4), 4, flags ^ pfKeepOrder, true);
}

void MakeCone(Model& model, Real cx, Real cy, Real rx, Real ry, Real baseZ, Real apexZ, uint16_t n,
              Real startAngle, uint16_t flags) {
    if (n < 2) return;
    NumberWatch watch;
    const uint16_t first = model.VertexCount;
    MakeRing(model, cx, cy, rx, ry, baseZ, n, startAngle, smJoins | smPolygons, flags);
    const uint16_t apex = static_cast<uint16_t>(first + n);
    model.FanToApex(first, apex, n, flags);
    AddPoint(model, cx, cy, apexZ);
}

void MakeCylinder(Model& model, Real cx, Real cy, Real rx1, Real ry1, Real rx2, Real ry2, Real z1, Real z2,
                  uint16_t n, Real startAngle, uint16_t flags) {
    if (n < 2) return;
    const uint16_t f = z2 <= z1 ? (flags | pfKeepOrder) : (flags & ~pfKeepOrder);
    const uint16_t first = model.VertexCount;
    MakeRing(model, cx, cy, rx1, ry1, z1, n, startAngle, smJoins | smPolygons, f);
    MakeRing(model, cx, cy, rx2, ry2, z2, n, startAngle, smJoins | smPolygons, f ^ pfKeepOrder);
    model.BridgeRings(first, static_cast<uint16_t>(first + n), n, f ^ pfKeepOrder, true);
}

void MakeSphere(Model& model, const Vector3& centre, const Vector3& radii, uint16_t n, uint16_t m,
                Real startAngle, uint16_t flags) {
    if (n < 2 || m < 3) return;
    // 2 + (m - 2) * n vertices; refusing an impossible sphere up front keeps the loops bounded.
    if (!editing::RoomForVertices(model, 2 + uint64_t(m - 2) * n)) return;
    NumberWatch watch;
    const Real cx = centre.x, cy = centre.y, cz = centre.z;
    const Real rx = radii.x, ry = radii.y, rz = radii.z;
    const uint16_t levels = static_cast<uint16_t>(m - 1);  // L: the index of the far pole
    const Real48 step = Real(FullTurn) / Real(levels);
    Real48 phi = Real(0);
    for (uint16_t k = 0; k <= levels; ++k) {
        // The first index of this level: the pole for k = 0, else the ring (or the far pole).
        const uint16_t v = model.VertexCount;
        if (k < levels) {
            if (k == 0) {
                model.FanToApex(static_cast<uint16_t>(v + 1), v, n, flags);
            } else if (k == levels - 1) {
                model.FanToApex(v, static_cast<uint16_t>(v + n), n, flags ^ pfKeepOrder);
            } else {
                model.BridgeRings(v, static_cast<uint16_t>(v + n), n, flags, true);
            }
        }
        const Real zk = cz + rz * Cos(Real(k) * Pi() / Real(levels));
        if (k > 0 && k < levels) {
            const Real f = Sin(Real(phi) / Real(2));
            MakeRing(model, cx, cy, f * rx, f * ry, zk, n, startAngle, smJoins, flags);
        } else {
            AddPoint(model, cx, cy, zk);
        }
        phi = Real(phi) + Real(step);
    }
}
