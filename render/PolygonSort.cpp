#include "render/PolygonSort.h"

#include <utility>

namespace {

// Sorts p[lo..hi]. Each pass splits the range in two independent parts; the smaller one is
// sorted by recursion and the larger one by the loop, so the depth stays logarithmic whatever
// the input (the result is the same as recursing on both parts in turn).
void QuickSortByAttribute(ModelPolygon* p, int lo, int hi) {
    while (lo < hi) {
        const uint8_t pivot = p[(lo + hi) / 2].Attribute;
        int i = lo;
        int j = hi;
        do {
            while (p[i].Attribute < pivot) ++i;
            while (pivot < p[j].Attribute) --j;
            if (j >= i) {
                std::swap(p[i], p[j]);
                ++i;
                --j;
            }
        } while (j >= i);
        if (j - lo < hi - i) {
            if (lo < j) QuickSortByAttribute(p, lo, j);
            lo = i;
        } else {
            if (i < hi) QuickSortByAttribute(p, i, hi);
            hi = j;
        }
    }
}

}  // namespace

void SortPolygonsByAttribute(Model& model) {
    if (model.PolygonCount > 1) QuickSortByAttribute(model.Polygons.get(), 0, model.PolygonCount - 1);
}
