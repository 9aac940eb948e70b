/*
 * Moves, combines and splits rectangles whose corners both belong to them. Subtract rests on
 * IntersectInto, which in turn rests on Intersects, and it returns the remainder as a chain owned
 * by its head. The overlap tests expect ordered corners, x1 <= x2 and y1 <= y2; nothing here
 * reorders them.
 */
#include "records/Rect.h"

#include <algorithm>

namespace {

// Stores a 32-bit intermediate into a 16-bit coordinate (wrapping, as the 16-bit registers do).
int16_t Coord(int32_t v) {
    return static_cast<int16_t>(v);
}

}  // namespace

void Assign(Rect& r, int x1, int y1, int x2, int y2) {
    r.x1 = Coord(x1);
    r.y1 = Coord(y1);
    r.x2 = Coord(x2);
    r.y2 = Coord(y2);
}

void MoveTo(Rect& r, int x, int y) {
    // The size must be taken before the corner is overwritten: (10, 10, 19, 14) moved to (0, 0)
    // has w = 9 and h = 4 and becomes (0, 0, 9, 4).
    const int32_t w = int32_t{r.x2} - r.x1;
    const int32_t h = int32_t{r.y2} - r.y1;
    r.x1 = Coord(x);
    r.y1 = Coord(y);
    r.x2 = Coord(int32_t{r.x1} + w);
    r.y2 = Coord(int32_t{r.y1} + h);
}

void Offset(Rect& r, int dx, int dy) {
    r.x1 = Coord(int32_t{r.x1} + dx);
    r.x2 = Coord(int32_t{r.x2} + dx);
    r.y1 = Coord(int32_t{r.y1} + dy);
    r.y2 = Coord(int32_t{r.y2} + dy);
}

void Grow(Rect& r, int dx, int dy) {
    r.x1 = Coord(int32_t{r.x1} - dx);
    r.y1 = Coord(int32_t{r.y1} - dy);
    r.x2 = Coord(int32_t{r.x2} + dx);
    r.y2 = Coord(int32_t{r.y2} + dy);
}

bool Intersects(const Rect& a, const Rect& b) {
    return a.x2 >= b.x1 && a.y2 >= b.y1 && b.x2 >= a.x1 && b.y2 >= a.y1;
}

bool IntersectInto(const Rect& a, Rect& b) {
    if (!Intersects(a, b)) {
        // This value is also a valid one-pixel rectangle at the origin, so only the return value
        // tells a miss from a hit there.
        b = kEmptyRect;
        return false;
    }
    b.x1 = std::max(a.x1, b.x1);
    b.y1 = std::max(a.y1, b.y1);
    b.x2 = std::min(a.x2, b.x2);
    b.y2 = std::min(a.y2, b.y2);
    return true;
}

// There is no special case for kEmptyRect: it counts as the pixel (0, 0) and stretches the union
// to the origin.
void UnionInto(const Rect& a, Rect& b) {
    b.x1 = std::min(a.x1, b.x1);
    b.y1 = std::min(a.y1, b.y1);
    b.x2 = std::max(a.x2, b.x2);
    b.y2 = std::max(a.y2, b.y2);
}

bool Contains(const Rect& r, int x, int y) {
    return r.x1 <= x && x <= r.x2 && r.y1 <= y && y <= r.y2;
}

bool Equals(const Rect& a, const Rect& b) {
    return a == b;
}

bool IsPoint(const Rect& r) {
    return r.x1 == r.x2 && r.y1 == r.y2;
}

int Width(const Rect& r) {
    return int{r.x2} - r.x1;
}

int Height(const Rect& r) {
    return int{r.y2} - r.y1;
}

uint16_t HalfWidth(const Rect& r) {
    // The inner cast comes before the division, so a difference of -2 turns into 65534 and gives
    // 32767, not -1.
    return static_cast<uint16_t>(static_cast<uint16_t>(r.x2 - r.x1) / 2);
}

uint16_t HalfHeight(const Rect& r) {
    return static_cast<uint16_t>(static_cast<uint16_t>(r.y2 - r.y1) / 2);
}

RectNode::~RectNode() {
    // Unlink the chain one node at a time instead of letting each node destroy the next.
    std::unique_ptr<RectNode> rest = std::move(next);
    while (rest) rest = std::move(rest->next);
}

void FreeRectList(RectList& list) {
    list.reset();
}

int RectListCount(const RectNode* list) {
    int count = 0;
    for (; list != nullptr; list = list->next.get()) ++count;
    return count;
}

SubtractResult Subtract(const Rect& n, const Rect& s) {
    SubtractResult result;
    Rect i = n;
    const bool overlap = IntersectInto(s, i);
    // Without the overlap test, n = (0, 0, 0, 0) lying apart from s would equal the emptied i and
    // pass for covered.
    if (overlap && i == n) {
        result.outcome = SubtractOutcome::Covered;
        return result;
    }
    if (!overlap) {
        result.outcome = SubtractOutcome::Apart;
        result.list = std::make_unique<RectNode>(n);
        result.last = result.list.get();
        return result;
    }
    result.outcome = SubtractOutcome::Split;
    // link is the null pointer slot that receives the next node, so fragments are appended in
    // order without walking the chain.
    std::unique_ptr<RectNode>* link = &result.list;
    auto add = [&](int x1, int y1, int x2, int y2) {
        Rect r;
        Assign(r, x1, y1, x2, y2);
        *link = std::make_unique<RectNode>(r);
        result.last = link->get();
        link = &result.last->next;
    };
    // For n = (0, 0, 9, 9) and s = (3, 3, 5, 5) the strips are (0, 0, 9, 2), (0, 3, 2, 5), (6, 3,
    // 9, 5) and (0, 6, 9, 9): 91 pixels, 100 less the 9 removed.
    if (n.y1 != i.y1) add(n.x1, n.y1, n.x2, i.y1 - 1);
    if (n.x1 != i.x1) add(n.x1, i.y1, i.x1 - 1, i.y2);
    if (n.x2 != i.x2) add(i.x2 + 1, i.y1, n.x2, i.y2);
    if (n.y2 != i.y2) add(n.x1, i.y2 + 1, n.x2, n.y2);
    return result;
}
