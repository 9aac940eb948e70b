#include "render/Projection.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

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

int32_t ClampFar(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, -kFarScreenPointLimit, kFarScreenPointLimit));
}

void StorePoint(Model& model, int i, int64_t x, int64_t y) {
    model.ScreenPoints[i] = {ClampToScreen(x), ClampToScreen(y)};
    model.FarScreenPoints[i] = {ClampFar(x), ClampFar(y)};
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
        StorePoint(model, i, cx + RoundHalfEven(u * scale), cy + RoundHalfEven(v * scale));
    }
}

namespace {

// TruncReal for the screen coordinates without switching the x87 rounding mode. The double
// nearest x truncates to the same integer unless rounding carried it onto the next integer away
// from zero; comparing that integer with x itself undoes exactly that case.
[[maybe_unused]] int64_t TruncScreen(long double x) {
    if (!(x > -2147483648.0L && x < 2147483647.0L)) return TruncReal(x);  // NaN and the ends
    int64_t whole = static_cast<int64_t>(static_cast<double>(x));
    if (x >= 0) {
        if (static_cast<long double>(whole) > x) --whole;
    } else if (static_cast<long double>(whole) < x) {
        ++whole;
    }
    return whole;
}

// ---- the double-precision shortcut of the main build ----
//
// The projection is defined in extended precision, but almost every result is decided long
// before the last bits: the depth only needs to round to the same 40 bits and a screen
// coordinate to truncate to the same integer. Each vertex is therefore first evaluated in
// double precision with a bound on how far that can lie from the exact value (and so from the
// extended result, which lies far closer); when no rounding point of the stored depth, or no
// integer, lies within the bound, the double result decides exactly as the extended one would.
// Otherwise the vertex is evaluated in extended precision as written. The bounds (sums of four
// products: at most 4 * 2^-53 of the sum of the magnitudes; each further operation 2^-53 of the
// result) are taken several times over.

// The six bytes the extended evaluation would store, when v (a double estimate whose error is
// below sum * 2^-51) decides them; false when it cannot.
[[maybe_unused]] bool DecidedDepth(double v, double sum, uint64_t& word) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    const int32_t field = int32_t(bits >> 52 & 0x7FF);
    if (field < 1023 - 100 || field > 1023 + 100) return false;  // zero, tiny or huge
    // The 13 bits below the 40 stored: a rounding point lies at 1000h; a cell at the foot of a
    // binade may have one 2048 units below its start (the finer cells beneath).
    const int32_t low = int32_t(bits & 0x1FFF);
    const int32_t distance = std::min(low > 0x1000 ? low - 0x1000 : 0x1000 - low, low + 0x800);
    // distance units of 2^(e - 52) with 2^e > |v| / 2 must exceed sum * 2^-49.
    if (!(sum * 32 < double(distance) * std::fabs(v))) return false;
    word = Real48::FromDoubleWord(v);
    return true;
}

// trunc of the extended quotient, when the estimate q (error below bound) decides it.
[[maybe_unused]] bool DecidedTrunc(double q, double bound, int64_t& whole) {
    if (!(std::fabs(q) < 1e9)) return false;
    whole = static_cast<int64_t>(q);
    const double fraction = std::fabs(q - double(whole));  // exact
    return fraction > bound && 1 - fraction > bound;
}

// The plain evaluation, for vorlin-lite's software arithmetic.
[[maybe_unused]] void ProjectPerspectiveSoft(int16_t cx, int16_t cy, Model& model) {
    const Transform& view = model.ViewMatrix;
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
        StorePoint(model, i, int64_t{cx} + TruncReal(viewX / depth * focal),
                   int64_t{cy} + TruncReal(viewY / depth * focal));
    }
}

}  // namespace

void ProjectPerspective(int16_t cx, int16_t cy, Model& model) {
    if constexpr (build::kSoftwareArithmetic) {
        ProjectPerspectiveSoft(cx, cy, model);
    } else {
        const Transform& view = model.ViewMatrix;
        // The pan offset comes off the translation as a stored value would; the model's own
        // matrix is left untouched, so that repeated redraws cannot make it creep by rounding.
        const long double tx = Real48(view.t.x.ToDouble() - (long double)PerspectivePan.x).ToDouble();
        const long double ty = Real48(view.t.y.ToDouble() - (long double)PerspectivePan.y).ToDouble();
        const long double tz = Real48(view.t.z.ToDouble() - (long double)PerspectivePan.z).ToDouble();
        const long double m0 = view.m[0].ToDouble(), m1 = view.m[1].ToDouble(), m2 = view.m[2].ToDouble();
        const long double m3 = view.m[3].ToDouble(), m4 = view.m[4].ToDouble(), m5 = view.m[5].ToDouble();
        const long double m6 = view.m[6].ToDouble(), m7 = view.m[7].ToDouble(), m8 = view.m[8].ToDouble();
        const long double focal = kFocalFactor;
        const ModelVertex* vertices = model.Vertices.get();
        Real48* depths = model.VertexDepth.get();
        ScreenPoint* points = model.ScreenPoints.get();
        const int64_t left = cx, top = cy;

        const double dm0 = double(m0), dm1 = double(m1), dm2 = double(m2), dm3 = double(m3), dm4 = double(m4);
        const double dm5 = double(m5), dm6 = double(m6), dm7 = double(m7), dm8 = double(m8);
        const double dtx = double(tx), dty = double(ty), dtz = double(tz);

        for (int i = model.FirstNewVertex; i < model.VertexCount; ++i) {
            const Vector3& p = vertices[i].Position;
            const double x = p.x.ToDouble(), y = p.y.ToDouble(), z = p.z.ToDouble();
            const double a = dm2 * x, b = dm5 * y, c = dm8 * z;
            uint64_t word;
            if (!DecidedDepth(a + b + c + dtz, std::fabs(a) + std::fabs(b) + std::fabs(c) + std::fabs(dtz),
                              word))
                word = Real48::FromExtendedWord(m2 * x + m5 * y + m8 * z + tz);
            if ((word & 0xFF) == 0 || (word >> 47 & 1) != 0)
                word = kReal48One.Word();  // at or behind the eye
            // Written once; the division goes on with the value in a register.
            std::memcpy(depths[i].bytes, &word, 6);
            const double depth = Real48::WordToDouble(word);
            const double reciprocal = 1 / depth;
            const double ax = dm0 * x, bx = dm3 * y, cx6 = dm6 * z;
            const double ay = dm1 * x, by = dm4 * y, cy7 = dm7 * z;
            const double qx = (ax + bx + cx6 + dtx) * reciprocal * 500;
            const double qy = (ay + by + cy7 + dty) * reciprocal * 500;
            const double scale = 500 * reciprocal * 0x1p-49;
            const double errorX = (std::fabs(ax) + std::fabs(bx) + std::fabs(cx6) + std::fabs(dtx)) * scale +
                                  std::fabs(qx) * 0x1p-50;
            const double errorY = (std::fabs(ay) + std::fabs(by) + std::fabs(cy7) + std::fabs(dty)) * scale +
                                  std::fabs(qy) * 0x1p-50;
            int64_t sx, sy;
            if (!DecidedTrunc(qx, errorX, sx))
                sx = TruncScreen((m0 * x + m3 * y + m6 * z + tx) / depth * focal);
            if (!DecidedTrunc(qy, errorY, sy))
                sy = TruncScreen((m1 * x + m4 * y + m7 * z + ty) / depth * focal);
            points[i].x = ClampToScreen(left + sx);
            points[i].y = ClampToScreen(top + sy);
            model.FarScreenPoints[i] = {ClampFar(left + sx), ClampFar(top + sy)};
        }
    }
}

void ComputePolygonDepths(Model& model) {
    if constexpr (build::kSoftwareArithmetic) {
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
    } else {
        const ModelPolygon* polygons = model.Polygons.get();
        const Real48* depths = model.VertexDepth.get();
        Real48* keys = model.PolygonDepth.get();
        for (int p = 0; p < model.PolygonCount; ++p) {
            const ModelPolygon& polygon = polygons[p];
            const int n = polygon.VertexCount;
            uint64_t word;
            if (n == 4 || n == 2) {
                // Stored depths are multiples of 2^(e - 39) below 2^(e + 1); when the exponents
                // of four of them differ by at most 11, every partial sum is exact in a double,
                // so the extended sum is that same number. Halving or quartering it is exact.
                const uint64_t w0 = depths[polygon.Vertices[0]].Word(),
                               w1 = depths[polygon.Vertices[1]].Word();
                uint64_t w2 = 0, w3 = 0;
                if (n == 4) {
                    w2 = depths[polygon.Vertices[2]].Word();
                    w3 = depths[polygon.Vertices[3]].Word();
                }
                const int e0 = int(w0 & 0xFF), e1 = int(w1 & 0xFF);
                const int e2 = n == 4 ? int(w2 & 0xFF) : e0, e3 = n == 4 ? int(w3 & 0xFF) : e0;
                const int low = std::min(std::min(e0, e1), std::min(e2, e3));
                const int high = std::max(std::max(e0, e1), std::max(e2, e3));
                if (low != 0 && high - low <= 11) {
                    const double sum = n == 4 ? Real48::WordToDouble(w0) + Real48::WordToDouble(w1) +
                                                    Real48::WordToDouble(w2) + Real48::WordToDouble(w3)
                                              : Real48::WordToDouble(w0) + Real48::WordToDouble(w1);
                    word = Real48::FromDoubleWord(-sum * (n == 4 ? 0.25 : 0.5));
                    std::memcpy(keys[p].bytes, &word, 6);
                    continue;
                }
            }
            if (n == 0) {
                keys[p] = kReal48Zero;
                continue;
            }
            long double sum = 0;
            for (int k = 0; k < n && k < 4; ++k) sum += depths[polygon.Vertices[k]].ToDouble();
            word = Real48::FromExtendedWord(-sum / (long double)n);
            std::memcpy(keys[p].bytes, &word, 6);
        }
    }
}
