// SortPolygonsByAttribute: the renderer's quicksort on the attribute byte.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "model/Model.h"
#include "render/PolygonSort.h"

namespace {

// The quicksort as the renderer describes it, recursing on both parts in turn; each polygon is
// tagged by its first vertex index.
void ReferenceSort(std::vector<std::pair<uint8_t, uint16_t>>& p, int lo, int hi) {
    const uint8_t pivot = p[(lo + hi) / 2].first;
    int i = lo, j = hi;
    do {
        while (p[i].first < pivot) ++i;
        while (pivot < p[j].first) --j;
        if (j >= i) {
            std::swap(p[i], p[j]);
            ++i;
            --j;
        }
    } while (j >= i);
    if (lo < j) ReferenceSort(p, lo, j);
    if (i < hi) ReferenceSort(p, i, hi);
}

TEST(PolygonSort, OrdersByAttributeExactlyAsTheRenderersQuicksort) {
    std::mt19937 random(7);
    for (int count : {0, 1, 2, 3, 17, 1000, 4200}) {
        Model model(10, 10, 4200);
        std::vector<std::pair<uint8_t, uint16_t>> reference;
        for (int i = 0; i < count; ++i) {
            ModelPolygon& polygon = model.Polygons[i];
            polygon.Attribute = static_cast<uint8_t>(random() % (count < 100 ? 4 : 256));
            polygon.VertexCount = 3;
            polygon.Vertices[0] = static_cast<uint16_t>(i);
            reference.emplace_back(polygon.Attribute, static_cast<uint16_t>(i));
        }
        model.PolygonCount = static_cast<uint16_t>(count);
        SortPolygonsByAttribute(model);
        if (count > 1) ReferenceSort(reference, 0, count - 1);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(model.Polygons[i].Attribute, reference[i].first) << count << ":" << i;
            EXPECT_EQ(model.Polygons[i].Vertices[0], reference[i].second) << count << ":" << i;
            if (i > 0) {
                EXPECT_LE(model.Polygons[i - 1].Attribute, model.Polygons[i].Attribute);
            }
        }
    }
}

TEST(PolygonSort, InputsThatDefeatTheMiddlePivotStillSort) {
    // An organ pipe of attributes makes every middle pivot a poor one; a recursion on the larger
    // part would go thousands of levels deep.
    Model model(10, 10, 4200);
    for (int i = 0; i < 4200; ++i) {
        model.Polygons[i].Attribute = static_cast<uint8_t>(i < 2100 ? i % 256 : (4199 - i) % 256);
    }
    model.PolygonCount = 4200;
    SortPolygonsByAttribute(model);
    for (int i = 1; i < 4200; ++i)
        ASSERT_LE(model.Polygons[i - 1].Attribute, model.Polygons[i].Attribute) << i;
}

}  // namespace
