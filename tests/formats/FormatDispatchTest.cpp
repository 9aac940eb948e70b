// Every format code reaches its own writer and reader.
#include <gtest/gtest.h>

#include <filesystem>

#include "FormatTestSupport.h"
#include "formats/FormatDispatch.h"
#include "host/BuildConfig.h"

namespace format_tests {
namespace {

class FormatDispatchTest : public FormatTest {};

TEST_F(FormatDispatchTest, EachCodeWritesItsFormatAndTheReadableOnesReadBack) {
    // The native entry passes its length because the header contains zero bytes, at which a plain
    // C string would end. Its counts are stored low byte first: 3 vertices, no joins, 1 polygon.
    const struct {
        uint16_t code;
        std::string start;  // how the written file begins
        bool readable;
    } formats[] = {
        {kFormatNative, std::string("\x03\x00\x00\x00\x01\x00", 6), true},
        {kFormatRwx, "ModelBegin ", true},
        {kFormatPov, "camera {", false},
        {kFormatObj, "", true},  // begins with the file's own name
        {kFormatGeo, "3 1", true},
        {kFormatVrml, "#VRML V1.0 ascii", false},
        {kFormatPlg, "##MULTI", false},
        {kFormatAscii, "Ambient light color", false},
        {kFormatGor, "1\r\n", true},
        {kFormatJava, "super(3,1);", false},
        {kFormatOpenGl, "//opengl exporter v0.1", false},
        {kFormatWavefront, "# Vorlin 2.45, Wavefront OBJ", true},
        {kFormatStl, "Vorlin 2.45 binary STL", true},
    };
    for (const auto& format : formats) {
        // Every format starts from the same model state, so nothing left by one save or load
        // reaches the next.
        ResetModelState();
        auto model = NewModel();
        model->AddVertex(Point(0, 0, 0));
        model->AddVertex(Point(10, 0, 0));
        model->AddVertex(Point(0, 10, 0));
        model->AddTriangle(0, 1, 2, pfKeepOrder);
        const std::string path = PathOf("model." + std::to_string(format.code));
        EXPECT_TRUE(FormatHasWriter(format.code)) << format.code;
        SaveInFormat(format.code, path, *model);
        // An assertion, since reading back a file that was not written properly would add
        // misleading failures.
        ASSERT_EQ(ModelError, 0) << format.code;
        const std::string text = ReadFileBytes(path);
        EXPECT_EQ(text.substr(0, format.start.size()), format.start) << format.code;
        EXPECT_EQ(FormatHasReader(format.code), format.readable) << format.code;
        auto loaded = NewModel();
        // Write-only formats are loaded too: the call must then leave ModelError at 0 and the
        // model without polygons.
        LoadInFormat(format.code, path, false, *loaded);
        EXPECT_EQ(ModelError, 0) << format.code;
        EXPECT_EQ(loaded->PolygonCount, format.readable ? 1 : 0) << format.code;
    }
    // A code outside the table has no writer.
    EXPECT_FALSE(FormatHasWriter(1288));
    EXPECT_FALSE(FormatHasReader(kFormatAscii));
}

// The codes below are the ones marked readable in the table above; a new reader belongs in both
// lists.
TEST_F(FormatDispatchTest, AppendAddsInEveryFormatWithAReader) {
    model_->AddVertex(Point(0, 0, 0));
    model_->AddVertex(Point(10, 0, 0));
    model_->AddVertex(Point(0, 10, 0));
    model_->AddTriangle(0, 1, 2, pfKeepOrder);
    for (uint16_t code :
         {kFormatNative, kFormatRwx, kFormatObj, kFormatGeo, kFormatGor, kFormatWavefront, kFormatStl}) {
        SCOPED_TRACE(code);
        const std::string path = PathOf("part." + std::to_string(code));
        SaveInFormat(code, path, *model_);
        auto target = NewModel();
        // Five vertices already in the target mean that the file's indices 0, 1 and 2 have to be
        // raised by 5 to stay with their own points.
        for (int i = 0; i < 5; ++i) target->AddVertex(Point(i, i, i));
        target->AddTriangle(0, 1, 2, pfKeepOrder);
        LoadInFormat(code, path, true, *target);
        EXPECT_EQ(ModelError, 0);
        // Five kept vertices and at least three from the file; the exact number is left open.
        ASSERT_GE(target->VertexCount, 8);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(target->Vertices[i].Position.x, Real48(i)) << "kept " << i;
        ASSERT_EQ(target->PolygonCount, 2);
        EXPECT_EQ(target->Polygons[0].Vertices[0], 0) << "the object's own polygon stays";
        for (int k = 0; k < target->Polygons[1].VertexCount; ++k) {
            // An index below 5 would tie the new polygon to the object's old points, which happens
            // if the file's indices are stored without the offset.
            EXPECT_GE(target->Polygons[1].Vertices[k], 5) << "the appended polygon names appended vertices";
            EXPECT_LT(target->Polygons[1].Vertices[k], target->VertexCount);
        }
        // Joins refer to vertices by index as well, so they must stay inside the grown list.
        for (uint16_t j = 0; j < target->JoinCount; ++j)
            EXPECT_LT(target->Joins[j].Second, target->VertexCount);
        // After an append the model carries the name of the appended file.
        EXPECT_EQ(target->FileName, path);
    }
}

TEST_F(FormatDispatchTest, AnAppendThatDoesNotFitAddsNothing) {
    for (int i = 0; i < 20; ++i) model_->AddVertex(Point(i, 0, 0));
    for (uint16_t code : {kFormatRwx, kFormatObj, kFormatGeo}) {
        SCOPED_TRACE(code);
        const std::string path = PathOf("many." + std::to_string(code));
        SaveInFormat(code, path, *model_);
        ModelError = 0;
        // Room for 30 vertices: the file's 20 would fit alone, but 15 + 20 = 35 do not.
        Model target(30, 30, 30);
        for (int i = 0; i < 15; ++i) target.AddVertex(Point(i, i, i));
        LoadInFormat(code, path, true, target);
        EXPECT_EQ(ModelError, meVerticesFull);
        // The count must be back at 15; a load that stopped at the limit would leave 30.
        EXPECT_EQ(target.VertexCount, 15);
        // ModelError is global, so the expected error is cleared before the next format is saved.
        ModelError = 0;
    }
}

}  // namespace
}  // namespace format_tests
