#include "render/Projection.h"

PanOffset PerspectivePan;

void ResetProjectionState() {
    PerspectivePan = PanOffset();
}

namespace {

int16_t ClampToScreen(int64_t value) {
    if (value > kScreenPointLimit) return kScreenPointLimit;
    if (value < -kScreenPointLimit) return -kScreenPointLimit;
    return static_cast<int16_t>(value);
}

// Nearest integer, a half going to the even neighbour. TruncReal saturates at the ends of the
// 32-bit range, which the clamp to the screen range absorbs.
int64_t RoundHalfEven(Real x) {
    int64_t whole = TruncReal(x);
    Real rest = x - Real(static_cast<int32_t>(whole));
    const Real half = Real(0.5);
    if (rest > half || (rest == half && (whole & 1))) return whole + 1;
    if (rest < -half || (rest == -half && (whole & 1))) return whole - 1;
    return whole;
}

// The coordinates a flat plane shows, as (u, v).
void PlaneCoordinates(int plane, const Vector3& p, Real& u, Real& v) {
    switch (plane) {
        case kPlaneZY:
            u = Real(p.z);
            v = Real(p.y);
            break;
        case kPlaneXZ:
            u = Real(p.x);
            v = Real(p.z);
            break;
        default:
            u = Real(p.x);
            v = Real(p.y);
            break;
    }
}

}  // namespace

void ProjectFlat(int plane, int16_t cx, int16_t cy, Real scale, Model& model) {
    for (uint16_t i = model.FirstNewVertex; i < model.VertexCount; ++i) {
        Real u, v;
        PlaneCoordinates(plane, model.Vertices[i].Position, u, v);
        ScreenPoint& point = model.ScreenPoints[i];
        point.x = ClampToScreen(cx + RoundHalfEven(u * scale));
        point.y = ClampToScreen(cy + RoundHalfEven(v * scale));
    }
}

void ProjectPerspective(int16_t cx, int16_t cy, Model& model) {
    const Transform& view = model.ViewMatrix;
    // The pan offset comes off the translation as a stored value would; the model's own matrix
    // is left untouched, so that repeated redraws cannot make it creep by rounding.
    const Real tx = Real(Real48(Real(view.t.x) - Real(PerspectivePan.x)));
    const Real ty = Real(Real48(Real(view.t.y) - Real(PerspectivePan.y)));
    const Real tz = Real(Real48(Real(view.t.z) - Real(PerspectivePan.z)));
    const Real m0 = Real(view.m[0]), m1 = Real(view.m[1]), m2 = Real(view.m[2]);
    const Real m3 = Real(view.m[3]), m4 = Real(view.m[4]), m5 = Real(view.m[5]);
    const Real m6 = Real(view.m[6]), m7 = Real(view.m[7]), m8 = Real(view.m[8]);
    const Real focal = Real(kFocalFactor);
    const Real zero = Real(0);

    for (uint16_t i = model.FirstNewVertex; i < model.VertexCount; ++i) {
        const Vector3& p = model.Vertices[i].Position;
        const Real x = Real(p.x), y = Real(p.y), z = Real(p.z);
        Real48& storedDepth = model.VertexDepth[i];
        storedDepth = m2 * x + m5 * y + m8 * z + tz;
        Real depth = Real(storedDepth);
        if (depth <= zero) {
            storedDepth = kReal48One;
            depth = Real(kReal48One);
        }
        const Real viewX = m0 * x + m3 * y + m6 * z + tx;
        const Real viewY = m1 * x + m4 * y + m7 * z + ty;
        ScreenPoint& point = model.ScreenPoints[i];
        point.x = ClampToScreen(int64_t{cx} + TruncReal(viewX / depth * focal));
        point.y = ClampToScreen(int64_t{cy} + TruncReal(viewY / depth * focal));
    }
}

void ComputePolygonDepths(Model& model) {
    for (uint16_t p = 0; p < model.PolygonCount; ++p) {
        const ModelPolygon& polygon = model.Polygons[p];
        if (polygon.VertexCount == 0) {
            model.PolygonDepth[p] = kReal48Zero;
            continue;
        }
        Real sum = Real(0);
        for (int k = 0; k < polygon.VertexCount && k < 4; ++k)
            sum += Real(model.VertexDepth[polygon.Vertices[k]]);
        model.PolygonDepth[p] = -sum / Real(int32_t{polygon.VertexCount});
    }
}
