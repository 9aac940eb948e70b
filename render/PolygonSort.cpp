#include "render/PolygonSort.h"

#include <utility>

namespace {

// One partition step: pivot := key of the middle element (a copy), i and j move towards each
// other exchanging out-of-place pairs until they cross. Afterwards lo..j and i..hi are disjoint
// and hold what is not above and not below the pivot.
//
// The caller recurses into the smaller range and loops on the larger one. The ranges never
// overlap, so the order they are sorted in does not change the result, and the recursion depth
// stays below log2 of the polygon count whatever the keys.
template <typename Less, typename Exchange, typename KeyAt>
void QuickSort(int lo, int hi, const Less& less, const Exchange& exchange, const KeyAt& keyAt) {
    while (lo < hi) {
        const auto pivot = keyAt((lo + hi) / 2);
        int i = lo, j = hi;
        do {
            while (less(keyAt(i), pivot)) ++i;
            while (less(pivot, keyAt(j))) --j;
            if (j >= i) {
                exchange(i, j);
                ++i;
                --j;
            }
        } while (j >= i);
        if (j - lo < hi - i) {
            if (lo < j) QuickSort(lo, j, less, exchange, keyAt);
            lo = i;
        } else {
            if (i < hi) QuickSort(i, hi, less, exchange, keyAt);
            hi = j;
        }
    }
}

}  // namespace

void SortPolygonsByDepth(Model& model) {
    ModelPolygon* polygons = model.Polygons.get();
    Real48* depths = model.PolygonDepth.get();
    // Keys compare as the working numbers they stand for.
    auto keyAt = [depths](int k) { return Real(depths[k]); };
    auto less = [](const Real& a, const Real& b) { return a < b; };
    auto exchange = [polygons, depths](int a, int b) {
        std::swap(polygons[a], polygons[b]);
        std::swap(depths[a], depths[b]);
    };
    QuickSort(0, int{model.PolygonCount} - 1, less, exchange, keyAt);
}

void SortPolygonsByAttribute(Model& model) {
    ModelPolygon* polygons = model.Polygons.get();
    auto keyAt = [polygons](int k) { return polygons[k].Attribute; };
    auto less = [](uint8_t a, uint8_t b) { return a < b; };
    auto exchange = [polygons](int a, int b) { std::swap(polygons[a], polygons[b]); };
    QuickSort(0, int{model.PolygonCount} - 1, less, exchange, keyAt);
}
