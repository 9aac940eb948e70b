#include "formats/Interchange.h"

#include <cmath>

#include "formats/IndexedText.h"
#include "formats/ReaderSupport.h"
#include "palette/Palette.h"

namespace {

struct Vec {
    double x = 0, y = 0, z = 0;
};

Vec operator-(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec PositionOf(const Model& model, uint16_t vertex) {
    const Vector3& p = model.Vertices[vertex].Position;
    return {p.x.ToDouble(), p.y.ToDouble(), p.z.ToDouble()};
}

// Newell's normal of the face: robust for any simple polygon, zero for a degenerate one.
Vec FaceNormal(const Model& model, const uint16_t* corners, int count) {
    Vec normal;
    for (int i = 0; i < count; ++i) {
        const Vec a = PositionOf(model, corners[i]);
        const Vec b = PositionOf(model, corners[(i + 1) % count]);
        normal.x += (a.y - b.y) * (a.z + b.z);
        normal.y += (a.z - b.z) * (a.x + b.x);
        normal.z += (a.x - b.x) * (a.y + b.y);
    }
    return normal;
}

// Ear clipping walks the corners once per ear; beyond this many corners a concave face is cut as
// a convex one, so that no file can make the reader take quadratic time per face without bound.
constexpr int kMaxEarClippedCorners = 256;

}  // namespace

FilePoint ToFileAxes(const Vector3& position, InterchangeAxes axes) {
    const double x = position.x.ToDouble(), y = position.y.ToDouble(), z = position.z.ToDouble();
    if (axes == InterchangeAxes::iaYUp) return {x, -y, -z};
    return {x, z, -y};
}

void AttributeColour(uint8_t attribute, uint8_t& red, uint8_t& green, uint8_t& blue) {
    const PaletteColour colour = GetColour(LookUpAttribute(attribute).ColourIndex);
    red = colour.red;
    green = colour.green;
    blue = colour.blue;
}

uint8_t NearestAttribute(double red, double green, double blue) {
    const double wanted[3] = {red * 63, green * 63, blue * 63};
    uint8_t best = 0;
    double bestDistance = INFINITY;
    for (int a = 0; a < kAttributeCount; ++a) {
        uint8_t shown[3];
        AttributeColour(static_cast<uint8_t>(a), shown[0], shown[1], shown[2]);
        double distance = 0;
        for (int c = 0; c < 3; ++c) distance += (shown[c] - wanted[c]) * (shown[c] - wanted[c]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<uint8_t>(a);
        }
    }
    return best;
}

MeshBuilder::MeshBuilder(Model& model, bool append, InterchangeAxes axes)
    : model_(model), axes_(axes), base_(append ? model.VertexCount : 0) {
    if (!append) {
        model.VertexCount = 0;
        model.JoinCount = 0;
        model.PolygonCount = 0;
        model.SelectedCount = 0;
    }
}

bool MeshBuilder::Stopped() const {
    return LoadMustStop();
}

bool MeshBuilder::AddVertex(double x, double y, double z) {
    if (Stopped()) return false;
    // Back from the format's axes to the model's (the inverse of ToFileAxes).
    long double mx = x, my, mz;
    if (axes_ == InterchangeAxes::iaYUp) {
        my = -y;
        mz = -z;
    } else {
        my = -z;
        mz = y;
    }
    Vector3 position;
    {
        OverflowScope scope;
        position = Vector3{Real48::FromExtended(mx), Real48::FromExtended(my), Real48::FromExtended(mz)};
        if (scope.Overflowed()) {
            SetReaderError(meNumberOverflow);
            return false;
        }
    }
    model_.AddVertex(position);
    return !Stopped();
}

void MeshBuilder::AddJoin(uint16_t a, uint16_t b) {
    if (a == b || Stopped()) return;
    const uint32_t key = a < b ? (uint32_t{a} << 16 | b) : (uint32_t{b} << 16 | a);
    if (joins_.contains(key)) return;
    model_.AddJoin(a, b);
    if (!Stopped()) joins_.insert(key);
}

void MeshBuilder::AddFace(const uint16_t* corners, int count, uint16_t flags) {
    if (Stopped()) return;
    scratch_.clear();
    for (int i = 0; i < count; ++i) {
        if (!scratch_.empty() && scratch_.back() == corners[i]) continue;
        scratch_.push_back(corners[i]);
    }
    while (scratch_.size() > 1 && scratch_.back() == scratch_.front()) scratch_.pop_back();
    const int n = static_cast<int>(scratch_.size());
    if (n < 2) return;
    const std::vector<uint16_t> face = scratch_;
    if (n == 2) {
        AddJoin(face[0], face[1]);
        return;
    }
    // Is the face convex? Every corner must turn the same way as the face's normal.
    const Vec normal = FaceNormal(model_, face.data(), n);
    bool convex = true;
    for (int i = 0; i < n && convex; ++i) {
        const Vec a = PositionOf(model_, face[i]);
        const Vec b = PositionOf(model_, face[(i + 1) % n]);
        const Vec c = PositionOf(model_, face[(i + 2) % n]);
        convex = Dot(Cross(b - a, c - b), normal) >= -1e-12 * Dot(normal, normal);
    }
    if (convex || n > kMaxEarClippedCorners) {
        AddConvex(face.data(), n, flags);
    } else {
        AddEarClipped(face.data(), n, flags);
    }
    for (int i = 0; i < n; ++i) AddJoin(face[i], face[(i + 1) % n]);
}

// The model's own cut of a polygon (as AddStrip): quads from both ends towards the middle and a
// triangle in the middle when the count is odd. The add operations store each piece in reverse,
// which is the model's clockwise order.
void MeshBuilder::AddConvex(const uint16_t* c, int n, uint16_t flags) {
    int i = 0;
    if (n >= 4) {
        for (; i + 1 != n / 2; ++i) model_.AddQuad(c[i], c[i + 1], c[n - 2 - i], c[n - 1 - i], flags);
    }
    if (n % 2 == 1) model_.AddTriangle(c[i], c[i + 1], c[i + 2], flags);
}

void MeshBuilder::AddEarClipped(const uint16_t* corners, int n, uint16_t flags) {
    const Vec normal = FaceNormal(model_, corners, n);
    std::vector<uint16_t> ring(corners, corners + n);
    auto isEar = [&](size_t prev, size_t at, size_t next) {
        const Vec a = PositionOf(model_, ring[prev]);
        const Vec b = PositionOf(model_, ring[at]);
        const Vec c = PositionOf(model_, ring[next]);
        if (Dot(Cross(b - a, c - b), normal) <= 0) return false;  // a reflex corner
        for (size_t k = 0; k < ring.size(); ++k) {
            if (k == prev || k == at || k == next) continue;
            const Vec p = PositionOf(model_, ring[k]);
            if (Dot(Cross(b - a, p - a), normal) >= 0 && Dot(Cross(c - b, p - b), normal) >= 0 &&
                Dot(Cross(a - c, p - c), normal) >= 0)
                return false;  // another corner lies inside
        }
        return true;
    };
    while (ring.size() > 3 && !Stopped()) {
        const size_t m = ring.size();
        size_t ear = m;
        for (size_t i = 0; i < m && ear == m; ++i) {
            if (isEar((i + m - 1) % m, i, (i + 1) % m)) ear = i;
        }
        if (ear == m) break;  // no ear (a self-crossing face): cut the rest as a convex one
        model_.AddTriangle(ring[(ear + m - 1) % m], ring[ear], ring[(ear + 1) % m], flags);
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    if (!Stopped()) AddConvex(ring.data(), static_cast<int>(ring.size()), flags);
}
