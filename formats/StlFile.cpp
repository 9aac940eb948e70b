// Sections: the writer, welding and the quad merge, the binary reader, the ASCII reader, loading.
#include "formats/StlFile.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "formats/FileError.h"
#include "formats/Interchange.h"
#include "formats/ReaderSupport.h"
#include "formats/SafeFileWriter.h"
#include "records/BufferedFile.h"

namespace {

constexpr int kHeaderSize = 80;
// Twelve 4-byte floats (the normal and three corners) and a 2-byte field: 12 * 4 + 2 = 50.
constexpr int kTriangleSize = 50;

// ---- the writer --------------------------------------------------------------------------------

void PutFloat(std::string& out, double value) {
    // The value is narrowed to single precision and its bits are shifted out low byte first,
    // whatever the host's byte order. 1.0 has the bits 3F800000 and is stored as 00 00 80 3F.
    const uint32_t bits = std::bit_cast<uint32_t>(static_cast<float>(value));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(bits >> (8 * i)));
}

// The normal is the cross product of the edges a-b and a-c, so it follows the order of the
// corners: swapping two of them turns it round.
void PutTriangle(std::string& out, const FilePoint& a, const FilePoint& b, const FilePoint& c) {
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A triangle without area has no direction. Its normal stays zero rather than being divided by
    // zero.
    if (length > 0) {
        nx /= length;
        ny /= length;
        nz /= length;
    }
    for (double v : {nx, ny, nz, a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z}) PutFloat(out, v);
    // The two bytes that end each record are the attribute byte count, zero here.
    out.push_back(0);
    out.push_back(0);
}

}  // namespace

void SaveStlFile(const std::string& fileName, const Model& model) {
    std::string out(kHeaderSize, '\0');
    // The text must stay within the 80 header bytes and must not begin with "solid", which many
    // readers take as the sign of an ASCII file.
    const char header[] = "Vorlin 2.45 binary STL, Z up, counter-clockwise";
    std::memcpy(out.data(), header, sizeof header - 1);
    uint32_t count = 0;
    // The triangle count stands ahead of the triangles, so it is worked out in a pass of its own.
    // Its conditions must match those of the writing loop below, or the count and the file's
    // length would disagree, and LoadStlFile would no longer recognise the file as binary.
    for (uint16_t i = 0; i < model.PolygonCount && model.VertexCount > 0; ++i) {
        const int n = model.Polygons[i].VertexCount;
        count += n == 3 ? 1 : n >= 4 ? 2 : 0;
    }
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(count >> (8 * i)));
    out.reserve(out.size() + size_t{count} * kTriangleSize);
    for (uint16_t i = 0; i < model.PolygonCount && model.VertexCount > 0; ++i) {
        const ModelPolygon& polygon = model.Polygons[i];
        if (polygon.VertexCount < 3) continue;
        FilePoint p[4];
        for (int k = 0; k < (polygon.VertexCount >= 4 ? 4 : 3); ++k) {
            p[k] = ToFileAxes(model.Vertices[polygon.Vertices[k]].Position, InterchangeAxes::iaZUp);
        }
        // The renderer's triangles (0, 1, 2) and (0, 2, 3), each turned counter-clockwise.
        PutTriangle(out, p[2], p[1], p[0]);
        // Reversed like the first: (0, 2, 3) goes out as 3, 2, 0.
        if (polygon.VertexCount >= 4) PutTriangle(out, p[3], p[2], p[0]);
    }
    if (!WriteWholeFile(fileName, out)) ModelError = meFileError;
}

namespace {

// ---- welding and the quad merge ----------------------------------------------------------------

struct CornerKey {
    // These are the bit patterns of the coordinates, so welding is exact: corners that differ in
    // the last bit stay two vertices.
    uint64_t x, y, z;
    bool operator==(const CornerKey&) const = default;
};

struct CornerHash {
    size_t operator()(const CornerKey& key) const {
        // The different multipliers make the order of the coordinates count, so that (1, 2, 3) and
        // (2, 1, 3) do not hash alike by design. A collision does no harm, because CornerKey's
        // equality decides.
        return std::hash<uint64_t>()(key.x * 0x9E3779B97F4A7C15ull ^ key.y * 0xC2B2AE3D27D4EB4Full ^ key.z);
    }
};

struct Vec {
    double x, y, z;
};

// Gathers triangles in file order into the model: welds identical corners and puts a triangle
// back together with the next one when the two make one flat, convex quad.
class TriangleSink {
  public:
    TriangleSink(Model& model, bool append)
        : model_(model), builder_(model, append, InterchangeAxes::iaZUp) {}

    // False when the load must stop (capacity or overflow).
    bool Add(const double* corners, int count) {
        // A triangle is not handed to the builder at once. It waits in pendingFace_ until the next
        // one shows whether the two form a quad, so the caller must call Flush after the last Add.
        uint16_t face[3];
        if (count != 3) {
            std::vector<uint16_t> polygon;
            for (int k = 0; k < count; ++k) {
                const std::optional<uint16_t> v = Corner(corners + 3 * k);
                if (!v) return false;
                polygon.push_back(*v);
            }
            // The waiting triangle goes first, which keeps the faces in file order. A polygon of
            // more than three corners is never merged.
            Flush();
            builder_.AddFace(polygon.data(), count, pfClosed);
            return !builder_.Stopped();
        }
        for (int k = 0; k < 3; ++k) {
            const std::optional<uint16_t> v = Corner(corners + 3 * k);
            if (!v) return false;
            face[k] = *v;
        }
        // A merge uses up both triangles and leaves nothing pending, so a third triangle cannot
        // join the same quad.
        if (pending_ && MergeWithPending(face)) return !builder_.Stopped();
        Flush();
        std::memcpy(pendingFace_, face, sizeof face);
        pending_ = true;
        return true;
    }

    void Flush() {
        if (!pending_) return;
        pending_ = false;
        builder_.AddFace(pendingFace_, 3, pfClosed);
    }

    bool Stopped() const { return builder_.Stopped(); }

  private:
    // Gives the model index of a corner, adding a vertex only for coordinates not met before in
    // this load. No value means that the builder would not take the vertex.
    std::optional<uint16_t> Corner(const double* xyz) {
        // +0.0 makes -0 and 0 one corner.
        const CornerKey key{std::bit_cast<uint64_t>(xyz[0] + 0.0), std::bit_cast<uint64_t>(xyz[1] + 0.0),
                            std::bit_cast<uint64_t>(xyz[2] + 0.0)};
        const auto found = corners_.find(key);
        if (found != corners_.end()) return found->second;
        if (!builder_.AddVertex(xyz[0], xyz[1], xyz[2])) return std::nullopt;
        // The map holds model indices, not the builder's own count, because At looks them up
        // directly in the model's vertices.
        const uint16_t index = builder_.ModelIndex(builder_.VertexCount() - 1);
        corners_.emplace(key, index);
        return index;
    }

    // Reads the position back from the model, so the quad test judges the coordinates as the model
    // stores them, not as the file gave them.
    Vec At(uint16_t v) const {
        const Vector3& p = model_.Vertices[v].Position;
        return {p.x.ToDouble(), p.y.ToDouble(), p.z.ToDouble()};
    }

    static Vec Cross(const Vec& a, const Vec& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vec Minus(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    static double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

    // Pending (u, v, p) and next (v, u, t), both counter-clockwise, share the edge u-v: together
    // they are the quad (t, v, p, u), whose first diagonal is that edge, so the renderer draws
    // the very same two triangles. Taken only when the quad is flat and convex.
    bool MergeWithPending(const uint16_t* next) {
        // Two neighbours that face the same way run along their shared edge in opposite
        // directions, hence the search for v followed by u. Pending (0, 1, 2) and next (2, 1, 3)
        // meet at u = 1, v = 2; t is 3 and the quad is (3, 2, 0, 1).
        for (int i = 0; i < 3; ++i) {
            const uint16_t u = pendingFace_[i], v = pendingFace_[(i + 1) % 3], p = pendingFace_[(i + 2) % 3];
            for (int j = 0; j < 3; ++j) {
                if (next[j] != v || next[(j + 1) % 3] != u) continue;
                const uint16_t t = next[(j + 2) % 3];
                // t equals p when the next triangle is the reverse of the pending one, as (1, 0,
                // 2) is of (0, 1, 2). t equals u or v when welding has made two of its corners
                // one. Neither leaves four distinct corners.
                if (t == p || t == u || t == v) return false;
                const uint16_t quad[4] = {t, v, p, u};
                if (!FlatAndConvex(quad)) return false;
                pending_ = false;
                builder_.AddFace(quad, 4, pfClosed);
                return true;
            }
        }
        return false;
    }

    bool FlatAndConvex(const uint16_t* quad) const {
        Vec corner[4];
        for (int k = 0; k < 4; ++k) corner[k] = At(quad[k]);
        Vec turn[4];
        for (int k = 0; k < 4; ++k) {
            // turn[k] is the normal at corner k + 1, between the edge that arrives there and the
            // one that leaves. In a flat, convex quad all four point the same way; at a reflex
            // corner the normal points the opposite way.
            turn[k] =
                Cross(Minus(corner[(k + 1) % 4], corner[k]), Minus(corner[(k + 2) % 4], corner[(k + 1) % 4]));
        }
        for (int k = 0; k < 4; ++k) {
            const double a = std::sqrt(Dot(turn[k], turn[k])), b = std::sqrt(Dot(turn[0], turn[0]));
            // Coinciding corners or three in a line give a zero normal. Without this test the
            // comparison below would be 0 < 0, which is false, and such a quad would pass.
            if (a == 0 || b == 0) return false;
            // Every corner turns the same way, within a hundredth of a degree or so of one plane.
            if (Dot(turn[k], turn[0]) < a * b * 0.99999998) return false;
        }
        return true;
    }

    Model& model_;
    MeshBuilder builder_;
    // Starts empty for each sink, so vertices already in the model before an appending load are
    // not welded to.
    std::unordered_map<CornerKey, uint16_t, CornerHash> corners_;
    uint16_t pendingFace_[3] = {};
    bool pending_ = false;
};

// srRefuse makes LoadStlFile refuse the file; srStop passes on that the sink could take no more
// and does not lead to a refusal there.
enum class StlResult : uint8_t { srDone, srRefuse, srStop };

// ---- the binary reader -------------------------------------------------------------------------

StlResult ReadBinary(BufferedFile& file, uint32_t count, TriangleSink& sink) {
    uint8_t record[kTriangleSize];
    for (uint32_t i = 0; i < count; ++i) {
        ReadBlock(file, record, kTriangleSize);
        if (file.atEnd) return StlResult::srRefuse;
        double corners[9];
        for (int k = 0; k < 9; ++k) {
            uint32_t bits = 0;
            // The first 12 bytes, the stored normal, are skipped. Value k starts at 12 + 4 * k, so
            // the second corner's y (k = 4) is at offset 28, low byte first.
            for (int b = 0; b < 4; ++b) bits |= uint32_t{record[12 + 4 * k + b]} << (8 * b);
            corners[k] = std::bit_cast<float>(bits);
            // Any bit pattern can turn up in a binary file, including infinities and NaN, which
            // never compares equal to itself and has no place as a coordinate.
            if (!std::isfinite(corners[k])) return StlResult::srRefuse;
        }
        if (!sink.Add(corners, 3)) return StlResult::srStop;
    }
    return StlResult::srDone;
}

// ---- the ASCII reader --------------------------------------------------------------------------

// The words of an ASCII file. A word longer than any number or keyword refuses the file.
class WordSource {
  public:
    explicit WordSource(BufferedFile& file) : file_(file) {}
    static constexpr size_t kMaxWord = 64;

    // False at the end of the file; tooLong is set for an overlong word.
    bool Next(std::string& word, bool& tooLong) {
        word.clear();
        tooLong = false;
        int ch = Get();
        while (ch >= 0 && ch <= ' ') ch = Get();
        if (ch < 0) return false;
        while (ch > ' ') {
            // A word of exactly 64 characters is accepted. The rest of a longer one is still
            // consumed, so reading resumes after it.
            if (word.size() < kMaxWord) {
                word.push_back(static_cast<char>(ch));
            } else {
                tooLong = true;
            }
            ch = Get();
        }
        // The character that ended the word is already consumed. SkipLine has to start from it:
        // after "solid" directly followed by a line feed, reading on would throw away the whole
        // next line.
        lastEnd_ = ch;
        return true;
    }

    // Drops the rest of the line (a solid's name).
    void SkipLine() {
        int ch = lastEnd_;
        while (ch >= 0 && ch != '\n' && ch != '\r') ch = Get();
        lastEnd_ = ' ';
    }

  private:
    int Get() {
        const uint8_t byte = ReadByte(file_);
        return file_.atEnd ? -1 : byte;
    }
    BufferedFile& file_;
    int lastEnd_ = ' ';
};

// Only word is lowered, so keyword must be given in lower case.
bool Lower(std::string_view word, std::string_view keyword) {
    if (word.size() != keyword.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(word[i])) != keyword[i]) return false;
    }
    return true;
}

bool ParseNumber(std::string_view text, double& value) {
    // std::from_chars does not accept a leading plus sign, which ASCII files may contain.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be used up, so "1.5x" is refused. std::from_chars also reads "inf" and
    // "nan", hence the check for a finite value.
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// One facet may list more than three vertices; more than this many is not a sensible file.
constexpr int kMaxFacetCorners = 256;

StlResult ReadAscii(BufferedFile& file, TriangleSink& sink) {
    WordSource words(file);
    std::string word;
    bool tooLong = false;
    // The end of the file, an overlong word and a different word all count as failure, so each
    // caller needs just one test.
    auto expect = [&](std::string_view keyword) {
        return words.Next(word, tooLong) && !tooLong && Lower(word, keyword);
    };
    auto number = [&](double& value) {
        return words.Next(word, tooLong) && !tooLong && ParseNumber(word, value);
    };
    if (!expect("solid")) return StlResult::srRefuse;
    words.SkipLine();
    std::vector<double> corners;
    for (;;) {
        if (!words.Next(word, tooLong)) return StlResult::srDone;  // no "endsolid": taken as ended
        if (tooLong) return StlResult::srRefuse;
        if (Lower(word, "endsolid")) {
            words.SkipLine();
            // A file may hold several solids one after another. They share one sink, so equal
            // corners are welded across them.
            if (!words.Next(word, tooLong)) return StlResult::srDone;
            if (tooLong || !Lower(word, "solid")) return StlResult::srRefuse;
            words.SkipLine();
            continue;
        }
        if (!Lower(word, "facet") || !expect("normal")) return StlResult::srRefuse;
        // The facet's normal must be three valid numbers but is then dropped; only the corners
        // reach the sink.
        double ignored;
        for (int c = 0; c < 3; ++c) {
            if (!number(ignored)) return StlResult::srRefuse;
        }
        if (!expect("outer") || !expect("loop")) return StlResult::srRefuse;
        corners.clear();
        for (;;) {
            // Inside a loop the end of the file is a refusal, whereas between facets it ends the
            // load normally.
            if (!words.Next(word, tooLong) || tooLong) return StlResult::srRefuse;
            if (Lower(word, "endloop")) break;
            // corners holds three values for each vertex, so the limit is 768 values: the 256th
            // vertex is read and a 257th refuses the file.
            if (!Lower(word, "vertex") || corners.size() >= 3 * kMaxFacetCorners) return StlResult::srRefuse;
            for (int c = 0; c < 3; ++c) {
                double value;
                if (!number(value)) return StlResult::srRefuse;
                corners.push_back(value);
            }
        }
        // Nine values are three vertices, the fewest that make a face.
        if (!expect("endfacet") || corners.size() < 9) return StlResult::srRefuse;
        if (!sink.Add(corners.data(), static_cast<int>(corners.size() / 3))) return StlResult::srStop;
    }
}

}  // namespace

// ---- loading -------------------------------------------------------------------------------------

void LoadStlFile(const std::string& fileName, bool append, Model& model) {
    model.FileName = fileName;
    BufferedFile file;
    if (!OpenForReading(fileName, file)) return;
    uint8_t start[kHeaderSize + 4] = {};
    ReadBlock(file, start, kHeaderSize + 4);
    const bool complete = !file.atEnd;
    const uint32_t count = uint32_t{start[80]} | uint32_t{start[81]} << 8 | uint32_t{start[82]} << 16 |
                           uint32_t{start[83]} << 24;
    // The size decides before the text does, because binary headers can begin with "solid" too.
    // Two triangles need exactly 80 + 4 + 2 * 50 = 184 bytes. The sum is done in 64 bits so that a
    // huge count cannot wrap round to a matching size.
    const bool binary =
        complete && int64_t{file.fileSize} == kHeaderSize + 4 + int64_t{count} * kTriangleSize;
    size_t blanks = 0;
    while (blanks < sizeof start && start[blanks] > 0 && start[blanks] <= ' ') ++blanks;
    // The five letters must lie within the bytes read. In a shorter file the zero-filled rest of
    // start ends the skipping of blanks.
    const bool ascii = !binary && blanks + 5 <= sizeof start &&
                       Lower(std::string_view(reinterpret_cast<const char*>(start + blanks), 5), "solid");
    StlResult result = StlResult::srRefuse;
    {
        TriangleSink sink(model, append);
        if (binary) {
            result = ReadBinary(file, count, sink);
        } else if (ascii) {
            // The ASCII reader needs the bytes already taken for the test. A file shorter than 84
            // bytes has also set atEnd, which WordSource would take for the end of the text.
            BufferedSeek(file, 0);
            file.atEnd = false;
            result = ReadAscii(file, sink);
        }
        // The last triangle may still be waiting for a partner. After a refusal or a stop it is
        // left out.
        if (result == StlResult::srDone) sink.Flush();
    }
    // A file that is neither binary nor ASCII also arrives here, with result still at its initial
    // srRefuse.
    if (result == StlResult::srRefuse) RefuseFile(model);
    model.UpdatePolygonSelection();
    CloseBuffered(file);
}
