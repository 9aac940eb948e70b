/*
 * Saves a model as lists of vertices and polygons in plain text and reads such text back. Saving
 * builds the text in a TextOutput and names the file only in the final SaveAs. Loading takes
 * vertices before polygons, because polygon lines refer to them by index, and passes a ReadStep
 * upwards that decides whether the model is kept or emptied.
 */
#include "formats/ObjFile.h"

#include "formats/IndexedText.h"
#include "formats/ReaderSupport.h"
#include "formats/TextScanner.h"

void SaveObjFile(const std::string& fileName, const Model& model) {
    TextOutput out;
    out.Line(fileName);
    out << int32_t{model.VertexCount};
    out.EndLine();
    for (uint16_t i = 0; i < model.VertexCount; ++i) WriteVertexLine(out, model.Vertices[i].Position);
    if (model.VertexCount > 0) {
        out << int32_t{model.PolygonCount};
        out.EndLine();
        for (uint16_t i = 0; i < model.PolygonCount; ++i) {
            const ModelPolygon& polygon = model.Polygons[i];
            out << "1 " << int32_t{polygon.VertexCount};
            // Negating z mirrors the model, which turns each corner order round; listing the
            // corners backwards turns it back.
            WriteReversedIndices(out, polygon);
            out.EndLine();
        }
    }
    out.SaveAs(fileName);
}

namespace {

ReadStep ReadObjBody(TextScanner& in, Model& model) {
    int32_t vertexCount = 0;
    ReadStep step = ReadCount(in, vertexCount);
    if (step != ReadStep::rsDone) return step;
    // Checked before the loop, so an oversized list stops at once instead of after the vertices
    // that fit.
    if (vertexCount > model.VertexCapacity) {
        SetReaderError(meVerticesFull);
        return ReadStep::rsStop;
    }
    for (int32_t i = 0; i < vertexCount; ++i) {
        Real48 x, y, z;
        step = ReadCoordinates(in, x, y, z);
        if (step != ReadStep::rsDone) return step;
        model.AddVertex(Vector3{x, y, z.Negated()});
        if (LoadMustStop()) return ReadStep::rsStop;
    }

    int32_t polygonCount = 0;
    step = ReadCount(in, polygonCount);
    if (step != ReadStep::rsDone) return step;
    if (polygonCount > model.PolygonCapacity) {
        SetReaderError(mePolygonsFull);
        return ReadStep::rsStop;
    }
    for (int32_t i = 0; i < polygonCount; ++i) {
        int32_t colour = 0, n = 0;
        ScanResult result = in.ReadInteger(colour);
        if (result != ScanResult::srNumber) return StepFor(result);
        // Only the low eight bits count, so 300 becomes 44.
        CurrentAttribute = static_cast<uint8_t>(colour & 0xFF);
        result = in.ReadInteger(n);
        if (result != ScanResult::srNumber) return StepFor(result);
        step = ReadIndexedPolygon(in, model, n & 0xFF);
        if (step != ReadStep::rsDone) return step;
    }
    return ReadStep::rsDone;
}

}  // namespace

void LoadObjFile(const std::string& fileName, Model& model) {
    model.FileName = fileName;
    BufferedFile file;
    if (!OpenForReading(fileName, file)) return;
    TextScanner in(file);
    in.SkipLine();
    // Cleared only after the file has opened, so a failed open keeps the old geometry.
    model.VertexCount = 0;
    model.JoinCount = 0;
    model.PolygonCount = 0;
    model.SelectedCount = 0;
    if (ReadObjBody(in, model) == ReadStep::rsRefuse) RefuseFile(model);
    CloseBuffered(file);
}
