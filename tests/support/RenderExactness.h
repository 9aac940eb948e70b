// The perspective frame pinned exactly, for both builds: the stored values of the projection and
// the depth sort against a straightforward evaluation kept here, the raster slots against the
// plain per-pixel scan, and whole frames against framebuffer digests recorded from the plain
// code. The renderer's and drivers' hot loops are tuned for speed; none of that may change a
// stored byte or a pixel.
//
// Included by tests/render (vorlin) and tests/lite (vorlin-lite); the digests differ between the
// builds because their arithmetic does.
//
// Sections: the straightforward evaluation (projection, depth keys, record quicksort); models
// (sphere, scatter, truncation boundaries); the triangle scans as first written; pixels
// (digests, frames, per-pixel references); the cases.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "gfx/ClipLine.h"
#include "gfx/DriverTable.h"
#include "host/BuildConfig.h"
#include "host/Display.h"
#include "host/Headless.h"
#include "model/Model.h"
#include "numbers/Real.h"
#include "numbers/Transform.h"
#include "palette/Palette.h"
#include "records/Rect.h"
#include "records/UiFont.h"
#include "render/PolygonSort.h"
#include "render/Projection.h"
#include "render/Renderers.h"
#include "tests/support/ModuleState.h"

namespace exactness {

// ---- the straightforward evaluation -----------------------------------------------------------

inline int16_t ReferenceClamp(int64_t value) {
    if (value > kScreenPointLimit) return kScreenPointLimit;
    if (value < -kScreenPointLimit) return -kScreenPointLimit;
    return static_cast<int16_t>(value);
}

// The projection as first written: the depth stored and read back, two divisions per vertex.
inline void ReferenceProject(int16_t cx, int16_t cy, const Model& model, std::vector<ScreenPoint>& points,
                             std::vector<Real48>& depths) {
    const Transform& view = model.ViewMatrix;
    const Real tx = Real(Real48(Real(view.t.x) - Real(PerspectivePan.x)));
    const Real ty = Real(Real48(Real(view.t.y) - Real(PerspectivePan.y)));
    const Real tz = Real(Real48(Real(view.t.z) - Real(PerspectivePan.z)));
    const Real m0 = Real(view.m[0]), m1 = Real(view.m[1]), m2 = Real(view.m[2]);
    const Real m3 = Real(view.m[3]), m4 = Real(view.m[4]), m5 = Real(view.m[5]);
    const Real m6 = Real(view.m[6]), m7 = Real(view.m[7]), m8 = Real(view.m[8]);
    points.assign(model.ScreenPoints.get(), model.ScreenPoints.get() + model.VertexCount);
    depths.assign(model.VertexDepth.get(), model.VertexDepth.get() + model.VertexCount);
    for (int i = model.FirstNewVertex; i < model.VertexCount; ++i) {
        const Vector3& p = model.Vertices[i].Position;
        const Real x = Real(p.x), y = Real(p.y), z = Real(p.z);
        depths[size_t(i)] = m2 * x + m5 * y + m8 * z + tz;
        Real depth = Real(depths[size_t(i)]);
        if (depth <= Real(0)) {
            depths[size_t(i)] = kReal48One;
            depth = Real(kReal48One);
        }
        const Real viewX = m0 * x + m3 * y + m6 * z + tx;
        const Real viewY = m1 * x + m4 * y + m7 * z + ty;
        points[size_t(i)].x = ReferenceClamp(int64_t{cx} + TruncReal(viewX / depth * Real(kFocalFactor)));
        points[size_t(i)].y = ReferenceClamp(int64_t{cy} + TruncReal(viewY / depth * Real(kFocalFactor)));
    }
}

inline Real48 ReferenceKey(const Model& model, const ModelPolygon& polygon) {
    if (polygon.VertexCount == 0) return kReal48Zero;
    Real sum = Real(0);
    for (int k = 0; k < polygon.VertexCount && k < 4; ++k)
        sum += Real(model.VertexDepth[polygon.Vertices[k]]);
    return -sum / Real(int32_t{polygon.VertexCount});
}

// The quicksort exchanging whole records, recursing on both sides.
inline void ReferenceSort(std::vector<ModelPolygon>& polygons, std::vector<Real48>& keys, int lo, int hi) {
    const Real pivot = Real(keys[size_t((lo + hi) / 2)]);
    int i = lo, j = hi;
    do {
        while (Real(keys[size_t(i)]) < pivot) ++i;
        while (pivot < Real(keys[size_t(j)])) --j;
        if (j >= i) {
            std::swap(keys[size_t(i)], keys[size_t(j)]);
            std::swap(polygons[size_t(i)], polygons[size_t(j)]);
            ++i;
            --j;
        }
    } while (j >= i);
    if (lo < j) ReferenceSort(polygons, keys, lo, j);
    if (i < hi) ReferenceSort(polygons, keys, i, hi);
}

inline bool SamePolygon(const ModelPolygon& a, const ModelPolygon& b) {
    return a.Attribute == b.Attribute && a.VertexCount == b.VertexCount && a.Flags == b.Flags &&
           std::equal(a.Vertices, a.Vertices + 4, b.Vertices) && a.Normal.x.SameBytes(b.Normal.x);
}

// ---- models -----------------------------------------------------------------------------------

// A sphere of quads with a join along each ring edge, turned and moved away from the eye.
inline std::unique_ptr<Model> Sphere(int around, int rings, long double radius, long double distance) {
    auto model =
        std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    rings = std::min(rings, int(build::kVertexCapacity) / around);  // vorlin-lite holds fewer
    for (int r = 0; r < rings; ++r) {
        const long double latitude = (r / (long double)(rings - 1) - 0.5L) * 3.14159265358979L;
        for (int a = 0; a < around; ++a) {
            const long double longitude = a * 2 * 3.14159265358979L / around;
            Vector3 v;
            SetVector(Real(radius * cosl(latitude) * cosl(longitude)), Real(radius * sinl(latitude)),
                      Real(radius * cosl(latitude) * sinl(longitude)), v);
            model->AddVertex(v);
        }
    }
    for (int r = 0; r + 1 < rings; ++r)
        for (int a = 0; a < around; ++a) {
            const uint16_t p = uint16_t(r * around + a), q = uint16_t(r * around + (a + 1) % around);
            CurrentAttribute = uint8_t(1 + (r + a) % 14);
            model->AddQuad(p, q, uint16_t(q + around), uint16_t(p + around), pfKeepOrder);
            model->AddJoin(p, q);
        }
    BuildTransform(model->ViewMatrix, Real(0.4), Real(0.7), Real(0), Real(0), Real(0), Real(distance));
    return model;
}

// Everything the renderer must get right at the edges: vertices behind the eye and at depth 0,
// points far off screen, lines, triangles and quads with every flag, equal depth keys, colours
// that wrap past 255, and attributes beyond the table. Records are written directly so that
// nothing is reordered or dropped on the way in.
inline std::unique_ptr<Model> Scatter(uint32_t seed) {
    auto model =
        std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    std::mt19937 rng(seed);
    auto uniform = [&](int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo + 1)); };
    const int vertices = 600;
    // A random walk, so that polygons of neighbouring vertices are of every size; every 97th
    // vertex is far away.
    long double at[3] = {0, 0, 0};
    for (int i = 0; i < vertices; ++i) {
        for (long double& c : at) {
            c += (long double)(uniform(-4000, 4000)) / 100.0L;
            if (c > 200 || c < -200) c /= 2;
        }
        Vector3 v;
        if (i % 97 == 50) {
            SetVector(Real(uniform(-40000, 40000)), Real(uniform(-40000, 40000)),
                      Real(uniform(-40000, 40000)), v);
        } else {
            SetVector(Real(at[0]), Real(at[1]), Real(at[2]), v);
        }
        model->Vertices[i].Position = v;
    }
    model->VertexCount = uint16_t(vertices);
    const uint16_t flagsChoice[] = {0,
                                    pfDoubleSided,
                                    pfSmooth,
                                    pfOutline,
                                    pfOutline | pfClosed,
                                    pfAbsColour,
                                    pfAbsColour | pfSmooth,
                                    pfSmooth | pfDoubleSided};
    int count = 0;
    for (; count < 900; ++count) {
        ModelPolygon& polygon = model->Polygons[count];
        polygon.VertexCount = uint8_t(uniform(2, 4));
        polygon.Flags = flagsChoice[uniform(0, 7)];
        polygon.Attribute = uint8_t(uniform(0, 9) == 0 ? uniform(100, 255) : uniform(0, 19));
        // Four neighbours of the walk in a random order, so both windings occur.
        const int base = uniform(0, vertices - 4);
        for (int k = 0; k < 4; ++k) polygon.Vertices[k] = uint16_t(base + k);
        for (int k = 3; k > 0; --k) std::swap(polygon.Vertices[k], polygon.Vertices[uniform(0, k)]);
    }
    // Copies give equal keys.
    for (int k = 0; k < 60; ++k, ++count) model->Polygons[count] = model->Polygons[uniform(0, 899)];
    model->PolygonCount = uint16_t(count);
    for (int j = 0; j < 500; ++j) {
        model->Joins[j].First = uint16_t(uniform(0, vertices - 1));
        model->Joins[j].Second =
            uint16_t(j % 10 == 0 ? uniform(0, vertices - 1) : (model->Joins[j].First + 1) % vertices);
    }
    model->JoinCount = 500;
    BuildTransform(model->ViewMatrix, Real(-0.3), Real(1.1), Real(0.2), Real(3), Real(-4), Real(250));
    return model;
}

// Vertices (X, -X, d) whose X / d * 500 lies just inside an integer in extended precision while
// the nearest double, or a double estimate, is on or across it: under the identity view they test
// the truncation of the screen coordinates at its boundary.
inline std::unique_ptr<Model> TruncationBoundaries() {
    auto model =
        std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    int count = 0;
    for (int x = -300; x <= 300; ++x)
        for (int d = 1; d <= 200 && count < 400; ++d) {
            const long double v = (long double)x / (long double)d * 500.0L;
            // Also where a double estimate through the reciprocal lands across the integer.
            const double estimate = double(x) * (1.0 / double(d)) * 500.0;
            if (int64_t(v) == int64_t(double(v)) && int64_t(v) == int64_t(estimate)) continue;
            SetVector(Real(x), Real(-x), Real(d), model->Vertices[count++].Position);
        }
    model->VertexCount = uint16_t(count);
    SetIdentity(model->ViewMatrix);
    return model;
}

// ---- the triangle scans as first written ------------------------------------------------------
// Both drivers' fills are checked against these, pixel for pixel.

namespace plain {

struct Vertex {
    int x, y, c;
};

inline void SortByY(Vertex& a, Vertex& b, Vertex& c) {
    if (a.y > c.y) std::swap(a, c);
    if (a.y > b.y) std::swap(a, b);
    if (b.y > c.y) std::swap(b, c);
}

// span(y, x1, x2) receives each drawn row already ordered and clipped to clip.x1..clip.x2.
template <class Span>
void FlatTriangle(Vertex a, Vertex b, Vertex c, const Rect& clip, Span&& span) {
    SortByY(a, b, c);
    const int xmin = std::min({a.x, b.x, c.x});
    const int xmax = std::max({a.x, b.x, c.x});
    if (xmax < clip.x1 || xmin > clip.x2 || c.y < clip.y1 || a.y > clip.y2) return;
    const int last = c.y > clip.y2 ? clip.y2 : c.y - 1;
    int shortSlope = a.y == b.y ? 0 : (b.x - a.x) * 64 / (b.y - a.y);
    const int longSlope = a.y == c.y ? 0 : (c.x - a.x) * 64 / (c.y - a.y);
    int shortPos = (a.x - xmin) * 64;
    int longPos = shortPos;
    for (int y = a.y; y <= last; ++y) {
        if (y == b.y) {
            shortPos = (b.x - xmin) * 64;
            shortSlope = (c.x - b.x) * 64 / (c.y == b.y ? 1 : c.y - b.y);
        }
        shortPos += shortSlope;
        longPos += longSlope;
        if (y < clip.y1) continue;
        int x1 = xmin + shortPos / 64;
        int x2 = xmin + longPos / 64;
        if (x1 > x2) std::swap(x1, x2);
        x1 = std::max<int>(x1, clip.x1);
        x2 = std::min<int>(x2, clip.x2);
        if (x1 <= x2) span(y, x1, x2);
    }
}

// run(y, x1, x2, colour88, step88) receives each drawn row clipped to clip.x1..clip.x2: pixel x1
// takes colour88 / 256 and each next pixel adds step88 (8.8 fixed point).
template <int Frac, class Run>
void SmoothTriangle(Vertex a, Vertex b, Vertex c, const Rect& clip, Run&& run) {
    SortByY(a, b, c);
    const int xLongAtMiddle =
        a.y == c.y ? c.x : c.x + static_cast<int>(int64_t{b.y - c.y} * (c.x - a.x) / (c.y - a.y));
    const bool longIsLeft = xLongAtMiddle < b.x;
    const int xmin = std::min({a.x, b.x, c.x});
    const int xmax = std::max({a.x, b.x, c.x});
    if (xmax < clip.x1 || xmin > clip.x2 || c.y < clip.y1 || a.y > clip.y2) return;
    const int last = c.y > clip.y2 ? clip.y2 : c.y - 1;
    auto divisor = [](int d) { return d == 0 ? 1 : d; };

    int shortSlope = a.y == b.y ? 0 : (b.x - a.x) * Frac / (b.y - a.y);
    const int longSlope = a.y == c.y ? 0 : (c.x - a.x) * Frac / (c.y - a.y);
    int shortPos = (a.x - xmin) * Frac;
    int longPos = shortPos;
    int shortColour = a.c * 65536;
    int longColour = shortColour;
    int shortColourStep = (b.c - a.c) * 65536 / divisor(b.y - a.y);
    const int longColourStep = (c.c - a.c) * 65536 / divisor(c.y - a.y);
    for (int y = a.y; y <= last; ++y) {
        if (y == b.y) {
            shortPos = (b.x - xmin) * Frac;
            shortSlope = (c.x - b.x) * Frac / divisor(c.y - b.y);
            shortColour = b.c * 65536;
            shortColourStep = (c.c - b.c) * 65536 / divisor(c.y - b.y);
        }
        shortPos += shortSlope;
        longPos += longSlope;
        shortColour += shortColourStep;
        longColour += longColourStep;
        if (y < clip.y1) continue;
        const int leftPos = longIsLeft ? longPos : shortPos;
        const int rightPos = longIsLeft ? shortPos : longPos;
        const int xl = xmin + leftPos / Frac;
        const int xr = xmin + rightPos / Frac;
        if (xr < xl) continue;  // the edges crossed by rounding: nothing between them
        const int left = (longIsLeft ? longColour : shortColour) / 256;
        const int right = (longIsLeft ? shortColour : longColour) / 256;
        const int step = (right - left) / (xr - xl + 1);
        const int x1 = std::max<int>(xl, clip.x1);
        const int x2 = std::min<int>(xr, clip.x2);
        if (x1 <= x2) run(y, x1, x2, left, step);
    }
}

}  // namespace plain

// ---- pixels -----------------------------------------------------------------------------------

inline uint64_t FramebufferDigest() {
    const host::Framebuffer fb = host::CurrentFramebuffer();
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < fb.heightPx; ++y)
        for (int x = 0; x < fb.widthPx; ++x) {
            h ^= fb.pixels[size_t(y) * size_t(fb.pitchBytes) + size_t(x)];
            h *= 1099511628211ull;
        }
    return h;
}

inline std::vector<uint8_t> FramebufferCopy() {
    const host::Framebuffer fb = host::CurrentFramebuffer();
    std::vector<uint8_t> out;
    for (int y = 0; y < fb.heightPx; ++y)
        out.insert(out.end(), fb.pixels + size_t(y) * size_t(fb.pitchBytes),
                   fb.pixels + size_t(y) * size_t(fb.pitchBytes) + size_t(fb.widthPx));
    return out;
}

inline void ResetAll() {
    ResetAllModuleState();
}

inline bool Select(int mode) {
    ResetAll();
    return SelectDriver(*ModeDescriptor(mode));
}

// The perspective view's frame: clear, project, draw in the display mode, selected markers.
inline void PerspectiveFrame(Model& model, uint16_t displayMode, int16_t cx, int16_t cy) {
    FillColour = 0;
    Driver.ClearScreen();
    ProjectPerspective(cx, cy, model);
    DrawInDisplayMode(displayMode, 10, model);
}

// The flat view's frame: clear, project onto the front plane, joins and every marker.
inline void FlatFrame(Model& model) {
    FillColour = 0;
    Driver.ClearScreen();
    ProjectFlat(kPlaneXY, int16_t(ScreenWidth / 2), int16_t(ScreenHeight / 2), Real(Real48(1.7L)), model);
    DrawColour = 10;
    DrawJoins(model);
    DrawMarkers(true, model);
}

// The pixel operation of the installed driver for colour c: the 16-colour driver keeps four bits
// and honours every function select; the 256-colour driver replaces (fills) or XORs (glyphs).
inline void ReferencePlot(uint8_t& p, uint8_t c, bool glyph) {
    if (DriverKind == dkPlanar16) {
        c &= 0x0F;
        switch ((WriteMode >> 3) & 3) {
            case 0:
                p = c;
                break;
            case 1:
                p &= c;
                break;
            case 2:
                p |= c;
                break;
            default:
                p ^= c;
                break;
        }
        return;
    }
    p = glyph && WriteMode == wmXor ? uint8_t(p ^ c) : c;
}

inline uint8_t& ScreenByte(int x, int y) {
    return VideoMemory[ptrdiff_t(y) * VideoPitch + x];
}

inline void ReferenceFillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) {
    Rect clip;
    if (!DrawableClip(clip)) return;
    plain::FlatTriangle({x1, y1, 0}, {x2, y2, 0}, {x3, y3, 0}, clip, [](int y, int a, int b) {
        for (int x = a; x <= b; ++x) ReferencePlot(ScreenByte(x, y), FillColour, false);
    });
}

inline void ReferenceFillTriangleSmooth(int x1, int y1, int x2, int y2, int x3, int y3, uint8_t c1,
                                        uint8_t c2, uint8_t c3) {
    Rect clip;
    if (!DrawableClip(clip)) return;
    auto run = [](int y, int a, int b, int colour, int step) {
        for (int x = a; x <= b; ++x, colour += step)
            ReferencePlot(ScreenByte(x, y), uint8_t(colour / 256), false);
    };
    if (DriverKind == dkPlanar16) {
        plain::SmoothTriangle<128>({x1, y1, c1}, {x2, y2, c2}, {x3, y3, c3}, clip, run);
    } else {
        plain::SmoothTriangle<64>({x1, y1, c1}, {x2, y2, c2}, {x3, y3, c3}, clip, run);
    }
}

inline void ReferenceGlyph(int x, int y, const uint8_t* bitmap, int rows) {
    Rect clip;
    if (!DrawableClip(clip)) return;
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < 8; ++col) {
            const int px = x + col, py = y + r;
            if (((bitmap[r] << col) & 0x80) && Contains(clip, int16_t(px), int16_t(py)))
                ReferencePlot(ScreenByte(px, py), DrawColour, true);
        }
}

}  // namespace exactness

// ---- the cases ----------------------------------------------------------------------------------
// Defined here so that tests/render and tests/lite run the same cases on their own builds.

namespace exactness {

class RenderExactness : public ::testing::Test {
  protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
};

struct ProjectionCase {
    const char* name;
    int model;  // 0 the sphere, 1 the scatter, 2 the truncation boundaries
    long double ax, ay, az, tx, ty, tz;
    int32_t panX, panY;
    int16_t cx, cy;
    uint16_t firstNew;
};

// Colours spread over the palette (the 16-colour driver keeps their low four bits; 253 and above
// wrap in the smooth gradient).
inline std::unique_ptr<Model> MakeModel(int which) {
    for (int i = 0; i < kAttributeCount; ++i) AttributeTable[size_t(i)].ColourIndex = uint8_t(1 + i * 37);
    AttributeTable[19].ColourIndex = 254;
    if (which == 2) return TruncationBoundaries();
    return which == 0 ? Sphere(70, 61, 100, 150) : Scatter(7);
}

TEST_F(RenderExactness, ProjectionStoresWhatTheStraightforwardEvaluationGives) {
    const ProjectionCase cases[] = {
        {"sphere as benchmarked", 0, 0.4L, 0.7L, 0, 0, 0, 150, 0, 0, 512, 384, 0},
        {"sphere around the eye", 0, 1.3L, -0.2L, 2.9L, 10, -20, 40, 0, 0, 320, 240, 0},
        {"sphere panned", 0, 0.1L, 0.2L, 0.3L, 0, 0, 300, 37, -81, 400, 300, 0},
        {"sphere appended part", 0, 0.4L, 0.7L, 0, 0, 0, 150, 0, 0, 512, 384, 2000},
        {"scatter identity", 1, 0, 0, 0, 0, 0, 0, 0, 0, 320, 240, 0},
        {"scatter turned", 1, -0.3L, 1.1L, 0.2L, 3, -4, 250, 0, 0, 512, 384, 0},
        {"scatter close", 1, 2.0L, 0.5L, -1.0L, 0.5L, 0.25L, 2, -5, 9, 100, 50, 0},
        {"truncation boundaries", 2, 0, 0, 0, 0, 0, 0, 0, 0, 512, 384, 0},
        {"scatter far", 1, 0.7L, 0.7L, 0.7L, 0, 0, 100000, 0, 0, 512, 384, 0},
    };
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAll();
        auto model = MakeModel(c.model);
        BuildTransform(model->ViewMatrix, Real(c.ax), Real(c.ay), Real(c.az), Real(c.tx), Real(c.ty),
                       Real(c.tz));
        // What lies below FirstNewVertex must stay as it was.
        for (int i = 0; i < model->VertexCount; ++i) {
            model->ScreenPoints[i] = {int16_t(i), int16_t(-i)};
            model->VertexDepth[i] = Real(i + 0.5L);
        }
        model->FirstNewVertex = c.firstNew;
        PerspectivePan.x = c.panX;
        PerspectivePan.y = c.panY;
        std::vector<ScreenPoint> points;
        std::vector<Real48> depths;
        ReferenceProject(c.cx, c.cy, *model, points, depths);
        ProjectPerspective(c.cx, c.cy, *model);
        int wrong = 0;
        for (int i = 0; i < model->VertexCount && wrong < 5; ++i) {
            const ScreenPoint& got = model->ScreenPoints[i];
            const bool same = got.x == points[size_t(i)].x && got.y == points[size_t(i)].y &&
                              model->VertexDepth[i].SameBytes(depths[size_t(i)]);
            if (!same) ++wrong;
            EXPECT_TRUE(same) << "vertex " << i << ": (" << got.x << ", " << got.y << ") depth "
                              << double(model->VertexDepth[i].ToDouble()) << ", expected ("
                              << points[size_t(i)].x << ", " << points[size_t(i)].y << ") depth "
                              << depths[size_t(i)].ToDouble();
        }
    }
}

// Random views of the scatter: every rounding and truncation boundary the arithmetic meets.
TEST_F(RenderExactness, ProjectionMatchesOverRandomViews) {
    auto model = Scatter(11);
    std::mt19937 rng(5);
    auto angle = [&] { return Real((long double)(rng() % 62832) / 10000.0L); };
    for (int round = 0; round < 400; ++round) {
        const long double distance = (long double)(rng() % 4000) / 7.0L;
        BuildTransform(model->ViewMatrix, angle(), angle(), angle(), Real(int(rng() % 41) - 20),
                       Real(int(rng() % 41) - 20), Real(distance));
        PerspectivePan.x = int32_t(rng() % 201) - 100;
        PerspectivePan.y = int32_t(rng() % 201) - 100;
        std::vector<ScreenPoint> points;
        std::vector<Real48> depths;
        ReferenceProject(512, 384, *model, points, depths);
        ProjectPerspective(512, 384, *model);
        for (int i = 0; i < model->VertexCount; ++i) {
            ASSERT_TRUE(model->ScreenPoints[i].x == points[size_t(i)].x &&
                        model->ScreenPoints[i].y == points[size_t(i)].y &&
                        model->VertexDepth[i].SameBytes(depths[size_t(i)]))
                << "round " << round << " vertex " << i;
        }
    }
}

// The depth keys and the painter's order after DrawPolygons, redrawn as the perspective view
// does (each redraw sorts the order the last one left).
TEST_F(RenderExactness, DepthKeysAndOrderMatchTheRecordQuicksort) {
    ASSERT_TRUE(Select(1));
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "sphere" : "scatter");
        auto model = MakeModel(which);
        std::mt19937 rng{3};
        // Redraws from the order the last one left, turned (1) and shuffled (2), so that every
        // way the sort can take is taken.
        for (int redraw = 0; redraw < 3; ++redraw) {
            if (redraw == 2)
                std::shuffle(model->Polygons.get(), model->Polygons.get() + model->PolygonCount, rng);
            ProjectPerspective(320, 240, *model);
            std::vector<ModelPolygon> polygons(model->Polygons.get(),
                                               model->Polygons.get() + model->PolygonCount);
            std::vector<Real48> keys;
            for (const ModelPolygon& polygon : polygons) keys.push_back(ReferenceKey(*model, polygon));
            ReferenceSort(polygons, keys, 0, int(polygons.size()) - 1);
            DrawPolygons(dmFlatShaded, *model);
            for (size_t k = 0; k < polygons.size(); ++k) {
                ASSERT_TRUE(model->PolygonDepth[k].SameBytes(keys[k])) << "redraw " << redraw << " key " << k;
                ASSERT_TRUE(SamePolygon(model->Polygons[k], polygons[k]))
                    << "redraw " << redraw << " place " << k;
            }
            // Turn a little for the next redraw.
            BuildTransform(model->ViewMatrix, Real(0.5L), Real(0.75L), Real(0.1L), Real(0), Real(0),
                           Real(180));
        }
    }
}

// The fill and glyph slots against the plain per-pixel scan: random triangles across and beyond
// the screen, random clip rectangles, every function select, on both drivers.
TEST_F(RenderExactness, RasterSlotsMatchThePerPixelScan) {
    std::vector<int> modes = {1, 2};
    if (build::kHas256ColourDriver) modes.insert(modes.end(), {3, 5});
    const uint8_t writeModes[] = {wmReplace, 8, 16, wmXor};
    const uint8_t glyph[8] = {0x7C, 0x44, 0x44, 0x44, 0x7C, 0xA5, 0xFF, 0x81};
    for (int mode : modes) {
        ASSERT_TRUE(Select(mode));
        SCOPED_TRACE("mode " + std::to_string(mode));
        std::mt19937 rng{uint32_t(mode)};
        auto uniform = [&](int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo + 1)); };
        // A background with every colour, so that the function selects show.
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) ScreenByte(x, y) = uint8_t((x * 7 + y * 13) % ColourCount);
        for (int round = 0; round < 300; ++round) {
            const int w = ScreenWidth, h = ScreenHeight;
            if (round % 3 == 0) {
                ClipRect = ScreenRect;
            } else {
                const int left = uniform(-10, w / 2), top = uniform(-10, h / 2);
                ClipRect = {int16_t(left), int16_t(top), int16_t(uniform(left, w + 10)),
                            int16_t(uniform(top, h + 10))};
            }
            WriteMode = writeModes[uniform(0, 3)];
            FillColour = uint8_t(uniform(0, 255));
            DrawColour = uint8_t(uniform(0, 255));
            const int spread = round % 2 ? 40 : w + 200;
            const int ox = uniform(-100, w), oy = uniform(-100, h);
            int v[6];
            for (int k = 0; k < 6; k += 2) {
                v[k] = ox + uniform(-spread, spread);
                v[k + 1] = oy + uniform(-spread, spread);
            }
            const uint8_t c1 = uint8_t(uniform(0, 255)), c2 = uint8_t(uniform(0, 255)),
                          c3 = uint8_t(uniform(0, 255));
            const int slot = round % 3;
            const int gx = uniform(-10, w + 2), gy = uniform(-10, h + 2), rows = uniform(1, 8);
            const std::vector<uint8_t> before = FramebufferCopy();
            if (slot == 0) ReferenceFillTriangle(v[0], v[1], v[2], v[3], v[4], v[5]);
            if (slot == 1) ReferenceFillTriangleSmooth(v[0], v[1], v[2], v[3], v[4], v[5], c1, c2, c3);
            if (slot == 2) ReferenceGlyph(gx, gy, glyph, rows);
            const std::vector<uint8_t> expected = FramebufferCopy();
            for (int y = 0; y < h; ++y)
                std::copy(before.begin() + ptrdiff_t(y) * w, before.begin() + ptrdiff_t(y + 1) * w,
                          &ScreenByte(0, y));
            auto p = [&](int k) { return int16_t(v[k]); };
            if (slot == 0) Driver.FillTriangle(p(0), p(1), p(2), p(3), p(4), p(5));
            if (slot == 1) Driver.FillTriangleSmooth(p(0), p(1), p(2), p(3), p(4), p(5), c1, c2, c3);
            if (slot == 2) Driver.DrawGlyph(int16_t(gx), int16_t(gy), glyph, rows);
            ASSERT_TRUE(FramebufferCopy() == expected)
                << "round " << round << " slot " << slot << " write mode " << int(WriteMode) << " triangle ("
                << v[0] << ", " << v[1] << ") (" << v[2] << ", " << v[3] << ") (" << v[4] << ", " << v[5]
                << ") glyph at (" << gx << ", " << gy << ") rows " << rows << " clip " << ClipRect.x1 << " "
                << ClipRect.y1 << " " << ClipRect.x2 << " " << ClipRect.y2;
        }
    }
}

struct FrameCase {
    int mode;
    int model;             // 0 the sphere, 1 the scatter
    uint16_t displayMode;  // 0 the flat view
    bool clipped;          // the view's interior instead of the whole screen
    uint64_t digest;       // recorded from the plain evaluation and per-pixel loops
};

// Whole frames, in every display mode, on both drivers and both models.
TEST_F(RenderExactness, FramesKeepTheirRecordedPixels) {
    const FrameCase full[] = {
#include "tests/support/RenderExactnessDigestsFull.inc"
    };
    const FrameCase lite[] = {
#include "tests/support/RenderExactnessDigestsLite.inc"
    };
    int checked = 0;
    for (const FrameCase& c :
         build::kLite ? std::span<const FrameCase>(lite) : std::span<const FrameCase>(full)) {
        ASSERT_TRUE(Select(c.mode));
        auto model = MakeModel(c.model);
        // A selection with points near and beyond the edges of the screen.
        for (uint16_t i = 0; i < model->VertexCount; i += 3) model->Selection[model->SelectedCount++] = i;
        if (c.clipped) ClipRect = {5, 21, int16_t(ScreenWidth - 9), int16_t(ScreenHeight - 30)};
        const int16_t cx = int16_t((ClipRect.x1 + ClipRect.x2) / 2),
                      cy = int16_t((ClipRect.y1 + ClipRect.y2) / 2);
        // Two redraws, the second a little turned and from the order the first left; both
        // pictures count.
        uint64_t digest = 0;
        for (int redraw = 0; redraw < 2; ++redraw) {
            if (c.displayMode == 0) {
                FlatFrame(*model);
            } else {
                PerspectiveFrame(*model, c.displayMode, cx, cy);
            }
            digest = digest * 31 + FramebufferDigest();
            BuildTransform(model->ViewMatrix, Real(0.45L), Real(0.65L), Real(0.05L), Real(0), Real(0),
                           Real(c.model == 0 ? 160 : 400));
        }
        EXPECT_EQ(digest, c.digest) << "{" << c.mode << ", " << c.model << ", " << c.displayMode << ", "
                                    << (c.clipped ? "true" : "false") << ", 0x" << std::hex << digest
                                    << "ull},";
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

}  // namespace exactness
