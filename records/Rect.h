// Screen rectangles: four signed 16-bit coordinates, both corners inclusive, so a rectangle whose
// corners are equal covers one pixel. The toolkit's overlap clipping is built on Subtract, which
// cuts one rectangle out of another and hands back the rest as a list of fragments.
//
// Every operation computes in 32-bit and stores the result back into 16 bits (wrapping), so
// coordinates far outside the screen never overflow into undefined behaviour.
#pragma once

#include <cstdint>
#include <memory>

struct Rect {
    int16_t x1 = 0;  // left column, inclusive
    int16_t y1 = 0;  // top row, inclusive
    int16_t x2 = 0;  // right column, inclusive
    int16_t y2 = 0;  // bottom row, inclusive
    bool operator==(const Rect&) const = default;
};

// The result of a failed intersection.
inline constexpr Rect kEmptyRect{0, 0, 0, 0};

void Assign(Rect& r, int x1, int y1, int x2, int y2);
// Moves r so that its top-left corner is (x, y), keeping width and height.
void MoveTo(Rect& r, int x, int y);
// Adds dx to both x and dy to both y coordinates.
void Offset(Rect& r, int dx, int dy);
// x1 -= dx, y1 -= dy, x2 += dx, y2 += dy; negative values shrink.
void Grow(Rect& r, int dx, int dy);
// Touching edges count as intersecting.
bool Intersects(const Rect& a, const Rect& b);
// b := a intersected with b and true; when they do not intersect b := (0, 0, 0, 0) and false.
bool IntersectInto(const Rect& a, Rect& b);
// b := the smallest rectangle holding a and b.
void UnionInto(const Rect& a, Rect& b);
bool Contains(const Rect& r, int x, int y);
bool Equals(const Rect& a, const Rect& b);
// x1 = x2 and y1 = y2. On a rectangle of four edge deltas it tells whether a change of bounds
// was a pure move.
bool IsPoint(const Rect& r);
// x2 - x1 and y2 - y1: one less than the pixel counts.
int Width(const Rect& r);
int Height(const Rect& r);
// (x2 - x1) and (y2 - y1) halved as unsigned 16-bit values, rounding down.
uint16_t HalfWidth(const Rect& r);
uint16_t HalfHeight(const Rect& r);

// A rectangle list: a chain of separately allocated nodes, owned through its head. Destroying a
// node destroys the rest of its chain (iteratively, so long lists cannot exhaust the stack).
struct RectNode {
    Rect rect;
    std::unique_ptr<RectNode> next;

    explicit RectNode(const Rect& r) : rect(r) {}
    ~RectNode();
};
using RectList = std::unique_ptr<RectNode>;

// Frees every node of a list and leaves it null.
void FreeRectList(RectList& list);
// Number of nodes in a list.
int RectListCount(const RectNode* list);

enum class SubtractOutcome : uint8_t {
    Covered,  // n lies wholly inside s: nothing is left
    Apart,    // n and s do not intersect: the list holds a copy of n
    Split,    // one to four fragments: top, left, right, bottom strips, in that order
};

struct SubtractResult {
    SubtractOutcome outcome = SubtractOutcome::Covered;
    RectList list;             // null when Covered
    RectNode* last = nullptr;  // the last node of list, for splicing it in place of n
};

// The part of rectangle n that s does not cover. Top and bottom strips span the full width of n,
// the side strips only the rows of the intersection, so the fragments never overlap.
SubtractResult Subtract(const Rect& n, const Rect& s);
