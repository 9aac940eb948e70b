/*
 * Packs a model into fixed-size binary records and unpacks it again: three counts, then vertices,
 * joins and polygons. Saving builds the whole image in memory and hands it over in one write.
 * Loading checks the file length and the room for vertices before adding anything, then adds the
 * vertices first, because joins and polygons are tested against those present. Stored indices
 * count from the file's own first vertex, and the loader shifts them past the vertices an append
 * finds already there.
 */
#include "formats/NativeFile.h"

#include <vector>

#include "formats/FileError.h"
#include "formats/ReaderSupport.h"
#include "formats/SafeFileWriter.h"
#include "records/BufferedFile.h"

namespace {

// The attribute the native loader gives to what it adds before the first polygon record.
constexpr uint8_t kNativeJoinAttribute = 11;

// The low byte goes first, as GetWord expects: 300 is stored as 44, 1 and read as 44 + 1 * 256.
void PutWord(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

uint16_t GetWord(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// The six bytes are copied as they stand, so no coordinate is rounded as it would be in decimal
// text.
void PutReal(std::vector<uint8_t>& out, const Real48& value) {
    out.insert(out.end(), value.bytes, value.bytes + 6);
}

Real48 GetReal(const uint8_t* bytes) {
    return Real48::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]);
}

}  // namespace

void SaveNativeFile(const std::string& fileName, const Model& model) {
    const uint16_t vertexCount = model.VertexCount;
    // Without vertices the header alone is written. Nothing can refer to a vertex then, so its
    // join and polygon counts are 0 as well, which keeps the file as long as its header says.
    const uint16_t joinCount = vertexCount > 0 ? model.JoinCount : 0;
    const uint16_t polygonCount = vertexCount > 0 ? model.PolygonCount : 0;
    std::vector<uint8_t> out;
    out.reserve(kNativeHeaderSize + size_t{vertexCount} * kNativeVertexSize +
                size_t{joinCount} * kNativeJoinSize + size_t{polygonCount} * kNativePolygonSize);
    PutWord(out, vertexCount);
    PutWord(out, joinCount);
    PutWord(out, polygonCount);
    for (uint16_t i = 0; i < vertexCount; ++i) {
        const Vector3& p = model.Vertices[i].Position;
        PutReal(out, p.x);
        PutReal(out, p.y);
        PutReal(out, p.z);
    }
    for (uint16_t i = 0; i < joinCount; ++i) {
        PutWord(out, model.Joins[i].First);
        PutWord(out, model.Joins[i].Second);
    }
    for (uint16_t i = 0; i < polygonCount; ++i) {
        const ModelPolygon& polygon = model.Polygons[i];
        out.push_back(polygon.VertexCount);
        // All the slots are written whatever the vertex count, which keeps the record at one size:
        // the count at byte 0, indices at 1 to 8, the attribute at 9 and flags at 10.
        for (uint16_t v : polygon.Vertices) PutWord(out, v);
        out.push_back(polygon.Attribute);
        out.push_back(static_cast<uint8_t>(polygon.Flags));
    }
    if (!WriteWholeFile(fileName, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()))) {
        ModelError = meFileError;
    }
}

void LoadNativeFile(const std::string& fileName, bool append, Model& model) {
    model.FileName = fileName;
    BufferedFile file;
    if (!OpenForReading(fileName, file)) return;

    // Zeros give the counts a defined value when the file is shorter than the header; the length
    // test below then refuses it.
    uint8_t header[kNativeHeaderSize] = {};
    ReadBlock(file, header, kNativeHeaderSize);
    const uint16_t vertexCount = GetWord(header);
    const uint16_t joinCount = GetWord(header + 2);
    const uint16_t polygonCount = GetWord(header + 4);

    // Kept in 32 bits so that adding a stored index cannot wrap: 65000 + 1000 stays 66000 and
    // fails NamesVertex, where 16 bits would turn it into 464, a vertex that may exist.
    uint32_t base = 0;
    if (append) {
        base = model.VertexCount;
    } else {
        model.ClearModel();
    }

    // The length must match exactly, so extra bytes at the end are refused as well. Three
    // vertices, three joins and one polygon need 6 + 54 + 12 + 11 = 83 bytes.
    const int64_t expected = kNativeHeaderSize + int64_t{vertexCount} * kNativeVertexSize +
                             int64_t{joinCount} * kNativeJoinSize +
                             int64_t{polygonCount} * kNativePolygonSize;
    if (file.fileSize < kNativeHeaderSize || file.fileSize != expected) {
        RefuseFile(model);
        CloseBuffered(file);
        return;
    }
    // Every vertex record adds a vertex, so too many of them is known before anything is added.
    if (base + vertexCount > model.VertexCapacity) {
        ModelError = meVerticesFull;
        CloseBuffered(file);
        return;
    }

    // Sized for a vertex, the largest record, and used again for joins and polygons.
    uint8_t record[kNativeVertexSize];
    for (uint16_t i = 0; i < vertexCount; ++i) {
        ReadBlock(file, record, kNativeVertexSize);
        model.AddVertex(Vector3{GetReal(record), GetReal(record + 6), GetReal(record + 12)});
    }

    CurrentAttribute = kNativeJoinAttribute;
    for (uint16_t i = 0; i < joinCount; ++i) {
        ReadBlock(file, record, kNativeJoinSize);
        const uint32_t a = base + GetWord(record);
        const uint32_t b = base + GetWord(record + 2);
        // A join naming a vertex that does not exist is dropped and the load continues.
        if (NamesVertex(model, a) && NamesVertex(model, b)) {
            model.AddJoin(static_cast<uint16_t>(a), static_cast<uint16_t>(b));
        }
    }

    for (uint16_t i = 0; i < polygonCount; ++i) {
        ReadBlock(file, record, kNativePolygonSize);
        // The add calls below take no attribute argument, so it is set here before them. A record
        // that is then skipped still changes it.
        CurrentAttribute = record[9];
        const uint8_t n = record[0];
        // The whole record has been read by now, so skipping it leaves the file at the start of
        // the next one.
        if (n < 2 || n > 4) continue;
        uint16_t v[4];
        bool valid = true;
        for (int k = 0; k < n; ++k) {
            const uint32_t index = base + GetWord(record + 1 + 2 * k);
            valid = valid && NamesVertex(model, index);
            v[k] = static_cast<uint16_t>(index);
        }
        if (!valid) continue;
        // The file holds corners in stored order, and pfKeepOrder asks the add calls not to
        // reverse them.
        const uint16_t flags = static_cast<uint16_t>(record[10] | pfKeepOrder);
        if (n == 2) {
            model.AddLine(v[0], v[1], flags);
        } else if (n == 3) {
            model.AddTriangle(v[0], v[1], v[2], flags);
        } else {
            model.AddQuad(v[0], v[1], v[2], v[3], flags);
        }
    }
    CloseBuffered(file);
}
