// The flat, sine-wave and heightmap grids.
#include "model/EditingSupport.h"
#include "model/Primitives.h"

using editing::AddPoint;
using editing::NumberWatch;

namespace {

// The sine wave: height 8 cos(10 i / (r - 1)) sin(10 j / (c - 1)), constants in single precision.
constexpr float kWaveFrequency = 10.0f;
constexpr float kWaveHeight = 8.0f;

// x1 + j (x2 - x1) / (count - 1), or x1 along an axis with a single point.
Real Spread(Real from, Real to, uint16_t index, uint16_t count) {
    if (count < 2) return from;
    return from + Real(index) * (to - from) / Real(count - 1);
}

}  // namespace

void MakeGridFaces(Model& model, uint16_t columns, uint16_t rows, bool checkered, uint16_t flags) {
    if (columns == 0 || rows == 0) return;
    if (!editing::RoomForVertices(model, uint64_t(columns) * rows)) return;
    const uint16_t first = model.VertexCount;
    const uint8_t flip = CurrentAttribute ^ SecondAttribute;
    uint16_t e = first;
    for (uint16_t i = 0; i + 1 < rows; ++i) {
        for (uint16_t j = 0; j < columns; ++j) {
            if (checkered) CurrentAttribute ^= flip;
            if (j + 1 < columns) {
                model.AddQuad(e, static_cast<uint16_t>(e + 1), static_cast<uint16_t>(e + columns + 1),
                              static_cast<uint16_t>(e + columns), flags);
            }
            ++e;
        }
        // With an even number of columns the row ended on its starting attribute: toggle once
        // more so that every row starts with the other attribute than the row above.
        if (checkered && columns % 2 == 0) CurrentAttribute ^= flip;
    }
    for (uint16_t i = 0; i < rows; ++i) {
        for (uint16_t j = 0; j < columns; ++j) {
            const uint16_t v = static_cast<uint16_t>(first + i * columns + j);
            if (j + 1 < columns) model.AddJoin(v, static_cast<uint16_t>(v + 1));
            if (i + 1 < rows) model.AddJoin(v, static_cast<uint16_t>(v + columns));
        }
    }
}

void MakeGrid(Model& model, Real x1, Real y1, Real x2, Real y2, Real z, uint16_t columns, uint16_t rows,
              bool wave, bool checkered, uint16_t flags) {
    if (columns < 2 || rows < 2) return;
    if (!editing::RoomForVertices(model, uint64_t(columns) * rows)) return;
    NumberWatch watch;
    MakeGridFaces(model, columns, rows, checkered, flags);
    for (uint16_t i = 0; i < rows; ++i) {
        const Real y = Spread(y1, y2, i, rows);
        for (uint16_t j = 0; j < columns; ++j) {
            const Real x = Spread(x1, x2, j, columns);
            Real height = z;
            if (wave) {
                height = z + Real(double(kWaveHeight)) *
                                 Cos(Real(double(kWaveFrequency)) * Real(i) / Real(rows - 1)) *
                                 Sin(Real(double(kWaveFrequency)) * Real(j) / Real(columns - 1));
            }
            AddPoint(model, x, y, height);
        }
    }
}

void MakeHeightmapGrid(Model& model, Real x1, Real y1, Real x2, Real y2, Real z, const ImageBuffer* picture,
                       bool checkered, uint16_t flags) {
    if (picture == nullptr || picture->kind != ikBytePerPixel) return;
    const uint16_t w = picture->width;
    const uint16_t h = picture->height;
    const std::vector<uint8_t>& pixels = picture->plane[0];
    if (w == 0 || h == 0 || pixels.size() < size_t{w} * h) return;
    if (!editing::RoomForVertices(model, uint64_t(w) * h)) return;
    NumberWatch watch;
    // A picture one pixel wide or high has no extent to spread over on that axis: its points
    // stay on x1 (or y1), a single column or row of joins without polygons.
    MakeGridFaces(model, w, h, checkered, flags);
    for (uint16_t i = 0; i < h; ++i) {
        const Real y = Spread(y1, y2, i, h);
        for (uint16_t j = 0; j < w; ++j) {
            const Real x = Spread(x1, x2, j, w);
            AddPoint(model, x, y, z + Real(pixels[size_t{i} * w + j]) / Real(2));
        }
    }
}
