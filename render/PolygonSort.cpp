#include "render/PolygonSort.h"

#include <algorithm>
#include <utility>
#include <vector>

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

// A Real48 as an integer of the same order: exponent and fraction side by side, negated for a
// negative value; every zero is 0.
int64_t OrderKey(const Real48& r) {
    if (r.IsZero()) return 0;
    const uint64_t fraction = uint64_t(r.bytes[1]) | uint64_t(r.bytes[2]) << 8 | uint64_t(r.bytes[3]) << 16 |
                              uint64_t(r.bytes[4]) << 24 | uint64_t(r.bytes[5] & 0x7F) << 32;
    const int64_t magnitude = int64_t(uint64_t(r.bytes[0]) << 39 | fraction);
    return r.IsNegative() ? -magnitude : magnitude;
}

}  // namespace

namespace {

struct Entry {
    int64_t key;
    uint16_t place;
};

// Ascending by key, least significant 11 bits first, each pass stable; passes in which every
// key has the same digit are skipped. The keys are offset so that they compare as unsigned.
void RadixSort(Entry* e, int count) {
    static std::vector<Entry> spare;
    spare.resize(size_t(count));
    Entry* from = e;
    Entry* to = spare.data();
    constexpr uint64_t kFlip = uint64_t{1} << 63;
    for (int shift = 0; shift < 64; shift += 11) {
        int counts[2048] = {};
        for (int k = 0; k < count; ++k) ++counts[(uint64_t(from[k].key) ^ kFlip) >> shift & 2047];
        if (counts[(uint64_t(from[0].key) ^ kFlip) >> shift & 2047] == count) continue;
        int at = 0;
        for (int& c : counts) {
            const int n = c;
            c = at;
            at += n;
        }
        for (int k = 0; k < count; ++k)
            to[counts[(uint64_t(from[k].key) ^ kFlip) >> shift & 2047]++] = from[k];
        std::swap(from, to);
    }
    if (from != e) std::copy(from, from + count, e);
}

// Sorts by key when no two keys are equal, answering false (and leaving the order unspecified)
// when two are. Distinct keys have one ascending order, so any sort gives the order the
// quicksort gives. Insertion suits a view turned only a little since the last redraw; when that
// takes too many moves the rest goes to a radix sort.
bool SortDistinct(Entry* e, int count) {
    int64_t moves = 0;
    const int64_t budget = int64_t{count} * 2;
    int k = 1;
    for (; k < count && moves <= budget; ++k) {
        const Entry entry = e[k];
        int at = k;
        while (at > 0 && e[at - 1].key > entry.key) {
            e[at] = e[at - 1];
            --at;
        }
        moves += k - at;
        e[at] = entry;
    }
    if (k < count) RadixSort(e, count);
    for (int i = 1; i < count; ++i)
        if (e[i - 1].key == e[i].key) return false;
    return true;
}

}  // namespace

void SortPolygonsByDepth(Model& model) {
    // The sort runs on small (key, place) pairs and moves the records once at the end: the
    // exchanges depend only on the comparisons, so the order is the one that exchanging the
    // records themselves gives. The buffers grow to the largest model once and are reused.
    static std::vector<Entry> entries;
    static std::vector<Entry> original;
    static std::vector<ModelPolygon> polygons;
    static std::vector<Real48> depths;
    const int count = model.PolygonCount;
    if (count < 2) return;
    entries.resize(size_t(count));
    bool ascending = true;
    for (int k = 0; k < count; ++k) {
        entries[size_t(k)] = {OrderKey(model.PolygonDepth[k]), uint16_t(k)};
        if (k > 0 && entries[size_t(k - 1)].key >= entries[size_t(k)].key) ascending = false;
    }
    // Keys already strictly ascending: the quicksort exchanges nothing but each middle element
    // with itself.
    if (ascending) return;
    original = entries;
    Entry* e = entries.data();
    if (!SortDistinct(e, count)) {
        // Equal keys: their order is the one the quicksort's exchanges leave.
        entries = original;
        e = entries.data();
        auto keyAt = [e](int k) { return e[k].key; };
        auto less = [](int64_t a, int64_t b) { return a < b; };
        auto exchange = [e](int a, int b) { std::swap(e[a], e[b]); };
        QuickSort(0, count - 1, less, exchange, keyAt);
    }

    polygons.assign(model.Polygons.get(), model.Polygons.get() + count);
    depths.assign(model.PolygonDepth.get(), model.PolygonDepth.get() + count);
    for (int k = 0; k < count; ++k) {
        model.Polygons[k] = polygons[e[k].place];
        model.PolygonDepth[k] = depths[e[k].place];
    }
}

void SortPolygonsByAttribute(Model& model) {
    ModelPolygon* polygons = model.Polygons.get();
    auto keyAt = [polygons](int k) { return polygons[k].Attribute; };
    auto less = [](uint8_t a, uint8_t b) { return a < b; };
    auto exchange = [polygons](int a, int b) { std::swap(polygons[a], polygons[b]); };
    QuickSort(0, int{model.PolygonCount} - 1, less, exchange, keyAt);
}
