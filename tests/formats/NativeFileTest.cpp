// The native object file: byte layout, exact round trips, the length rule and the records a
// corrupt file can bring.
#include <gtest/gtest.h>

#include "FormatTestSupport.h"
#include "formats/FileError.h"
#include "formats/NativeFile.h"
#include "host/BuildConfig.h"

namespace format_tests {
namespace {

// Tests saving and loading of the native object file, largely by comparing raw bytes. The free
// helpers build files by hand, independently of the saver: a header of three 16-bit counts, then
// vertex records of 18 bytes, join records of 4 and polygon records of 11. A test writes such
// bytes or saves a model, loads the file, then looks at ModelError, the counts and the records.
// ModelError and CurrentAttribute outlive a single load, so tests that load several files call
// ResetModelState between them. The fixture adds nothing to FormatTest, which supplies model_.
class NativeFileTest : public FormatTest {};

// Low byte first, whatever the byte order of the host: 40000 is 0x9C40 and becomes the bytes 40
// 9C.
std::string Word(uint16_t v) {
    return std::string{char(v & 0xFF), char(v >> 8)};
}

// Copies the six stored bytes as they lie in memory, so no conversion can hide a difference. The
// result may hold zero bytes and must be handled by its size, not as a C string.
std::string RealBytes(const Real48& r) {
    return std::string(reinterpret_cast<const char*>(r.bytes), 6);
}

// A native file made by hand: header, then the given records.
std::string NativeFile(uint16_t v, uint16_t j, uint16_t p, const std::string& body) {
    // The counts are not compared with body, so a test can write a header that disagrees with its
    // records. The caller must put vertices first, then joins, then polygons.
    return Word(v) + Word(j) + Word(p) + body;
}

// All four index words are written even when n is below 4, which keeps the record at 1 + 4 * 2 + 2
// = 11 bytes. Tests also pass an n that no polygon may have.
std::string PolygonRecord(uint8_t n, uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint8_t attribute,
                          uint8_t flags) {
    return std::string{char(n)} + Word(a) + Word(b) + Word(c) + Word(d) +
           std::string{char(attribute), char(flags)};
}

// Vertex i lies at (i, -i, i / 2), so vertex 3 is (3, -3, 1.5). Three reals of six bytes make 18
// bytes a vertex, and a count of 0 gives an empty string.
std::string VertexRecords(int count) {
    std::string body;
    for (int i = 0; i < count; ++i) {
        body += RealBytes(Real48(i)) + RealBytes(Real48(-i)) + RealBytes(Real48(i * 0.5L));
    }
    return body;
}

TEST_F(NativeFileTest, EmptyModelIsSixZeroBytesAndLoadsBackEmpty) {
    const std::string path = PathOf("empty.3d");
    SaveNativeFile(path, *model_);
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(ReadFileBytes(path), std::string(6, '\0'));

    // Joins left without their vertices are not counted either, so the file stays loadable.
    model_->Joins[0] = Join{3, 4};
    model_->JoinCount = 1;
    SaveNativeFile(path, *model_);
    EXPECT_EQ(ReadFileBytes(path), std::string(6, '\0'));

    // This vertex must be gone after the load: without append, even an empty file replaces the old
    // contents.
    model_->AddVertex(Point(1, 2, 3));
    LoadNativeFile(path, false, *model_);
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(model_->VertexCount, 0);
    EXPECT_EQ(model_->FileName, path);
    // The file has no polygon record to set the attribute, so 11 is what remains.
    EXPECT_EQ(CurrentAttribute, 11);
}

TEST_F(NativeFileTest, WritesTheDocumentedByteLayout) {
    model_->AddVertex(Point(1, 0, -2));
    model_->AddVertex(Point(0.5L, 3, 0));
    model_->AddVertex(Point(0, 0, 1));
    model_->AddJoin(0, 2);
    PutPolygon(*model_, {2, 1, 0}, 42, pfSmooth | pfClosed | pfAllSelected);
    const std::string path = PathOf("layout.3d");
    SaveNativeFile(path, *model_);

    std::string expected = Word(3) + Word(1) + Word(1);
    // The first byte is the exponent plus 129 and the sign is the top bit of the last byte; the
    // leading 1 of the mantissa is not stored. So 1 is 81 with zeros, -2 is 82 ending in 80, and 0
    // is six zero bytes. The explicit length 6 is needed because a plain literal would end at its
    // first zero byte.
    expected += std::string("\x81\0\0\0\0\0", 6) + std::string(6, '\0') + std::string("\x82\0\0\0\0\x80", 6);
    expected += std::string("\x80\0\0\0\0\0", 6) + RealBytes(Real48(3)) + std::string(6, '\0');
    expected += std::string(6, '\0') + std::string(6, '\0') + std::string("\x81\0\0\0\0\0", 6);
    expected += Word(0) + Word(2);
    // The triangle's unused fourth index is expected as 0. The whole file is 6 + 3 * 18 + 4 + 11 =
    // 75 bytes.
    expected += PolygonRecord(3, 2, 1, 0, 0, 42, pfSmooth | pfClosed);  // selection bits not stored
    EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST_F(NativeFileTest, RoundTripKeepsBitsOrderAttributesAndFlags) {
    // Values that need every bit of the stored form.
    model_->AddVertex(Vector3{Real48::FromBytes(0x7F, 0x12, 0x34, 0x56, 0x78, 0x9A),
                              Real48::FromBytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F), Real48(1.0L / 3)});
    model_->AddVertex(Point(-12.5L, 1e-30L, 7));
    model_->AddVertex(Point(4, 5, 6));
    model_->AddVertex(Point(7, 8, 9));
    model_->AddJoin(3, 1);
    // A vertex record holds three reals and no flags, so this selection must not come back.
    model_->Vertices[1].Flags = vfSelected;
    PutPolygon(*model_, {0, 1, 2, 3}, 200, pfDoubleSided | pfOutline | pfAbsColour | pfPartSelected);
    PutPolygon(*model_, {3, 0}, 7, pfClosed);
    PutPolygon(*model_, {1, 3, 2}, 0, pfSmooth);
    const std::string path = PathOf("round.3d");
    SaveNativeFile(path, *model_);

    auto loaded = NewModel();
    LoadNativeFile(path, false, *loaded);
    ASSERT_EQ(ModelError, 0);
    ASSERT_EQ(loaded->VertexCount, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(loaded->Vertices[i].Position.x.SameBytes(model_->Vertices[i].Position.x)) << i;
        EXPECT_TRUE(loaded->Vertices[i].Position.y.SameBytes(model_->Vertices[i].Position.y)) << i;
        EXPECT_TRUE(loaded->Vertices[i].Position.z.SameBytes(model_->Vertices[i].Position.z)) << i;
        EXPECT_EQ(loaded->Vertices[i].Flags, 0) << i;
    }
    ASSERT_EQ(loaded->JoinCount, 1);
    EXPECT_EQ(loaded->Joins[0].First, 3);
    EXPECT_EQ(loaded->Joins[0].Second, 1);
    ASSERT_EQ(loaded->PolygonCount, 3);
    for (int i = 0; i < 3; ++i) {
        const ModelPolygon& a = model_->Polygons[i];
        const ModelPolygon& b = loaded->Polygons[i];
        EXPECT_EQ(b.VertexCount, a.VertexCount) << i;
        EXPECT_EQ(b.Attribute, a.Attribute) << i;
        // The record has one byte for flags, hence the 0xFF mask, and pfKeepOrder does not come
        // back from a load either.
        EXPECT_EQ(b.Flags, a.Flags & 0xFF & ~pfKeepOrder) << i;
        for (int k = 0; k < a.VertexCount; ++k) EXPECT_EQ(b.Vertices[k], a.Vertices[k]) << i << "," << k;
    }
    EXPECT_EQ(CurrentAttribute, 0);  // the last polygon record's attribute

    // And saving what was loaded gives the same file.
    const std::string again = PathOf("again.3d");
    SaveNativeFile(again, *loaded);
    // The byte comparison also covers what the loop above leaves out, such as the unused index
    // slots of short polygons.
    EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(path));
}

TEST_F(NativeFileTest, RefusesFilesOneByteLongOrShortAndEmptiesTheModel) {
    // Its length is 6 + 2 * 18 + 4 + 11 = 57 bytes, so the first two cases below are 58 and 56
    // bytes long.
    const std::string good =
        NativeFile(2, 1, 1, VertexRecords(2) + Word(0) + Word(1) + PolygonRecord(2, 0, 1, 0, 0, 3, 0));
    struct Case {
        const char* name;
        std::string bytes;
        bool append;
    };
    // The text file is refused by the same length rule: its first two bytes, 23 20, read as 8227
    // vertices, far more than its 17 bytes can hold.
    const Case cases[] = {
        {"one byte long", good + "x", false},
        {"one byte short", good.substr(0, good.size() - 1), false},
        {"one byte long, appended", good + "x", true},
        {"shorter than a header", std::string("\x01\x00\x00", 3), false},
        {"a foreign text file", "# not an object\r\n", false},
    };
    for (const Case& c : cases) {
        ResetModelState();
        auto model = NewModel();
        // The model starts with contents so that the zero counts below prove it was emptied, in
        // the append case too.
        model->AddVertex(Point(1, 1, 1));
        model->AddJoin(0, 0);
        model->SelectVertex(0);
        const std::string path = PathOf("bad.3d");
        WriteFileBytes(path, c.bytes);
        LoadNativeFile(path, c.append, *model);
        EXPECT_EQ(ModelError, meBadFormat) << c.name;
        EXPECT_EQ(model->VertexCount, 0) << c.name;
        EXPECT_EQ(model->JoinCount, 0) << c.name;
        EXPECT_EQ(model->PolygonCount, 0) << c.name;
        EXPECT_EQ(model->SelectedCount, 0) << c.name;
        // The name is taken over even when the file is refused.
        EXPECT_EQ(model->FileName, path) << c.name;
    }
    // The file that is exactly as long as its header says loads.
    ResetModelState();
    WriteFileBytes(PathOf("good.3d"), good);
    LoadNativeFile(PathOf("good.3d"), false, *model_);
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(model_->VertexCount, 2);
    EXPECT_EQ(model_->PolygonCount, 1);
}

TEST_F(NativeFileTest, CapacityModelSavesTo151206BytesAndLoadsBack) {
    // The counts and the file size below are fixed numbers that hold for a capacity of 4900 only.
    if (build::kVertexCapacity != 4900) GTEST_SKIP() << "main build capacities only";
    for (int i = 0; i < 4900; ++i) model_->AddVertex(Point(i, -i, i % 7));
    for (int i = 0; i < 4200; ++i) model_->AddJoin(i, i + 1);
    for (int i = 0; i < 4200; ++i)
        PutPolygon(*model_, {uint16_t(i), uint16_t(i + 1), uint16_t(i + 2)}, i % 256, 0);
    const std::string path = PathOf("full.3d");
    SaveNativeFile(path, *model_);
    // 6 + 4900 * 18 + 4200 * 4 + 4200 * 11 = 6 + 88200 + 16800 + 46200 = 151206.
    EXPECT_EQ(ReadFileBytes(path).size(), 151206u);

    auto loaded = NewModel();
    LoadNativeFile(path, false, *loaded);
    EXPECT_EQ(ModelError, 0);
    EXPECT_EQ(loaded->VertexCount, 4900);
    EXPECT_EQ(loaded->JoinCount, 4200);
    EXPECT_EQ(loaded->PolygonCount, 4200);
    EXPECT_EQ(loaded->Polygons[4199].Vertices[2], 4201);
}

TEST_F(NativeFileTest, MoreVerticesThanTheModelHoldsIsACapacityError) {
    const int count = build::kVertexCapacity + 1;
    const std::string path = PathOf("big.3d");
    // The length agrees with the header, so the length rule passes and the capacity is the one
    // thing left to refuse.
    WriteFileBytes(path, NativeFile(count, 0, 0, VertexRecords(count)));
    LoadNativeFile(path, false, *model_);
    EXPECT_EQ(ModelError, meVerticesFull);

    // Appending past the capacity is caught the same way.
    ResetModelState();
    auto model = NewModel();
    // One place is left free and the file brings two vertices, so it would fit if the model's own
    // vertices were not counted.
    for (int i = 0; i < build::kVertexCapacity - 1; ++i) model->AddVertex(Point(0, 0, 0));
    WriteFileBytes(path, NativeFile(2, 0, 0, VertexRecords(2)));
    LoadNativeFile(path, true, *model);
    EXPECT_EQ(ModelError, meVerticesFull);
}

TEST_F(NativeFileTest, AppendShiftsIndicesByTheVertexCount) {
    const std::string path = PathOf("part.3d");
    // The triangle's unused fourth slot holds 9, which names no vertex of the file. The record
    // must still be kept, so the index check has to stop at the polygon's own vertex count.
    WriteFileBytes(path, NativeFile(3, 1, 1,
                                    VertexRecords(3) + Word(0) + Word(2) +
                                        PolygonRecord(3, 0, 1, 2, 9, 5, pfDoubleSided)));
    for (int i = 0; i < 10; ++i) model_->AddVertex(Point(i, 0, 0));
    model_->AddJoin(0, 1);
    LoadNativeFile(path, true, *model_);
    ASSERT_EQ(ModelError, 0);
    EXPECT_EQ(model_->VertexCount, 13);
    ASSERT_EQ(model_->JoinCount, 2);
    // The ten vertices already there are the base: file indices 0 and 2 become 10 and 12.
    EXPECT_EQ(model_->Joins[1].First, 10);
    EXPECT_EQ(model_->Joins[1].Second, 12);
    ASSERT_EQ(model_->PolygonCount, 1);
    EXPECT_EQ(model_->Polygons[0].Vertices[0], 10);
    EXPECT_EQ(model_->Polygons[0].Vertices[1], 11);
    EXPECT_EQ(model_->Polygons[0].Vertices[2], 12);
    EXPECT_EQ(model_->Polygons[0].Attribute, 5);
    EXPECT_EQ(model_->Polygons[0].Flags, pfDoubleSided);
    EXPECT_EQ(model_->FileName, path);
}

TEST_F(NativeFileTest, SkipsPolygonRecordsOfBadCountsAndBadIndices) {
    // Counts 5, 1 and 0 are outside 2 to 4, and 65535 is no vertex either. Each record has its own
    // attribute, so the two survivors, 6 and 9, can be told apart below.
    const std::string body = VertexRecords(4) + PolygonRecord(5, 0, 1, 2, 3, 1, 0) +
                             PolygonRecord(1, 0, 0, 0, 0, 2, 0) + PolygonRecord(0, 0, 0, 0, 0, 3, 0) +
                             PolygonRecord(4, 0, 1, 2, 4, 4, 0) +  // 4: no vertex
                             PolygonRecord(2, 65535, 0, 0, 0, 5, 0) + PolygonRecord(4, 0, 1, 2, 3, 6, 0) +
                             PolygonRecord(3, 3, 2, 1, 0, 9, 0);
    const std::string path = PathOf("skip.3d");
    WriteFileBytes(path, NativeFile(4, 0, 7, body));
    LoadNativeFile(path, false, *model_);
    EXPECT_EQ(ModelError, 0);
    ASSERT_EQ(model_->PolygonCount, 2);
    EXPECT_EQ(model_->Polygons[0].Attribute, 6);
    EXPECT_EQ(model_->Polygons[0].VertexCount, 4);
    EXPECT_EQ(model_->Polygons[1].Attribute, 9);
    EXPECT_EQ(model_->Polygons[1].Vertices[0], 3);  // stored order kept
    EXPECT_EQ(CurrentAttribute, 9);
}

TEST_F(NativeFileTest, DropsJoinsThatNameNoVertexOfTheFile) {
    const std::string path = PathOf("joins.3d");
    // The joins are (0, 1), (2, 0) and (1, 40000). One bad end is enough to drop a join, and the
    // load still reports no error.
    WriteFileBytes(
        path, NativeFile(2, 3, 0,
                         VertexRecords(2) + Word(0) + Word(1) + Word(2) + Word(0) + Word(1) + Word(40000)));
    for (int i = 0; i < 5; ++i) model_->AddVertex(Point(0, 0, 0));
    LoadNativeFile(path, true, *model_);  // base 5: 2 + 5 = 7 is no vertex even though 2 < 7
    EXPECT_EQ(ModelError, 0);
    ASSERT_EQ(model_->JoinCount, 1);
    EXPECT_EQ(model_->Joins[0].First, 5);
    EXPECT_EQ(model_->Joins[0].Second, 6);
}

TEST_F(NativeFileTest, MissingFileIsAFileErrorAndChangesNothing) {
    model_->AddVertex(Point(1, 2, 3));
    // Append is false, yet the vertex stays: the file must be opened before the old model is
    // cleared.
    LoadNativeFile(PathOf("nowhere.3d"), false, *model_);
    EXPECT_EQ(ModelError, meFileError);
    EXPECT_EQ(model_->VertexCount, 1);
}

}  // namespace
}  // namespace format_tests
