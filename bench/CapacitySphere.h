// The capacity model of the perspective-frame benchmarks (bench/RenderBench.cpp and the page's
// web/bench/PerspectiveFrame.cpp), so the native and the browser figures time the same picture.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "host/BuildConfig.h"
#include "model/Model.h"
#include "numbers/Transform.h"
#include "palette/Palette.h"

namespace bench_models {

constexpr int kAround = 70;  // 70 x 60 quads = 4200 polygons over 70 x 61 vertices
constexpr int kRings = 61;

// A sphere of radius 100 made of quads, with joins along its rings, seen turned from a distance
// that makes it fill most of the screen.
inline std::unique_ptr<Model> CapacitySphere() {
    auto model =
        std::make_unique<Model>(build::kVertexCapacity, build::kJoinCapacity, build::kPolygonCapacity);
    ResetModelState();
    const int rings = std::min(kRings, int(build::kVertexCapacity) / kAround);
    for (int r = 0; r < rings; ++r) {
        const long double latitude = (r / (long double)(rings - 1) - 0.5L) * 3.14159265358979L;
        for (int a = 0; a < kAround; ++a) {
            const long double longitude = a * 2 * 3.14159265358979L / kAround;
            Vector3 v;
            SetVector(Real(100 * cosl(latitude) * cosl(longitude)), Real(100 * sinl(latitude)),
                      Real(100 * cosl(latitude) * sinl(longitude)), v);
            model->AddVertex(v);
        }
    }
    for (int r = 0; r + 1 < rings; ++r)
        for (int a = 0; a < kAround; ++a) {
            const uint16_t p = uint16_t(r * kAround + a), q = uint16_t(r * kAround + (a + 1) % kAround);
            CurrentAttribute = uint8_t(1 + (r + a) % 14);
            model->AddQuad(p, q, uint16_t(q + kAround), uint16_t(p + kAround), pfKeepOrder);
            model->AddJoin(p, q);
        }
    ModelError = 0;
    for (int i = 0; i < 16; ++i) AttributeTable[i].ColourIndex = uint8_t(i);
    BuildTransform(model->ViewMatrix, Real(0.4), Real(0.7), Real(0), Real(0), Real(0), Real(150));
    model->SelectAll();
    return model;
}

}  // namespace bench_models
