/*
 * Writes a model as GEO text and reads such text back, negating z on the way in to match the -z of
 * the file. LoadGeoFile opens the file and hands a scanner to ReadGeoBody, and the step that comes
 * back decides whether the file is refused. Vertices come before polygons in both directions,
 * because the polygon lines refer to them by index.
 */
#include "formats/GeoFile.h"

#include "formats/IndexedText.h"
#include "formats/ReaderSupport.h"
#include "formats/TextScanner.h"

void SaveGeoFile(const std::string& fileName, const Model& model) {
    TextOutput out;
    out << int32_t{model.VertexCount} << ' ' << int32_t{model.PolygonCount};
    out.EndLine();
    for (uint16_t i = 0; i < model.VertexCount; ++i) WriteVertexLine(out, model.Vertices[i].Position);
    if (model.VertexCount > 0) {
        for (uint16_t i = 0; i < model.PolygonCount; ++i) {
            const ModelPolygon& polygon = model.Polygons[i];
            out << int32_t{polygon.VertexCount};
            WriteReversedIndices(out, polygon);
            out.EndLine();
        }
    }
    out.SaveAs(fileName);
}

namespace {

ReadStep ReadGeoBody(TextScanner& in, Model& model) {
    int32_t vertexCount = 0;
    ScanResult result = in.ReadInteger(vertexCount);
    // An empty file and a first number 0 leave the model alone.
    if (result == ScanResult::srEndOfFile || (result == ScanResult::srNumber && vertexCount == 0)) {
        return ReadStep::rsDone;
    }
    if (result != ScanResult::srNumber || vertexCount < 0) return ReadStep::rsRefuse;
    int32_t polygonCount = 0;
    result = in.ReadInteger(polygonCount);
    if (result == ScanResult::srNotANumber || (result == ScanResult::srNumber && polygonCount < 0)) {
        return ReadStep::rsRefuse;
    }
    in.SkipLine();
    // The old contents are dropped only here, after both header numbers have been judged; a file
    // that ends after its first number therefore leaves an empty model.
    model.VertexCount = 0;
    model.JoinCount = 0;
    model.PolygonCount = 0;
    model.SelectedCount = 0;
    if (result == ScanResult::srEndOfFile) return ReadStep::rsEnd;
    // Both capacities are checked before the first vertex is added, so a file too large for the
    // model stops with none of its contents stored.
    if (vertexCount > model.VertexCapacity) {
        SetReaderError(meVerticesFull);
        return ReadStep::rsStop;
    }
    if (polygonCount > model.PolygonCapacity) {
        SetReaderError(mePolygonsFull);
        return ReadStep::rsStop;
    }
    for (int32_t i = 0; i < vertexCount; ++i) {
        Real48 x, y, z;
        const ReadStep step = ReadCoordinates(in, x, y, z);
        if (step != ReadStep::rsDone) return step;
        model.AddVertex(Vector3{x, y, z.Negated()});
        if (LoadMustStop()) return ReadStep::rsStop;
    }
    for (int32_t i = 0; i < polygonCount; ++i) {
        int32_t n = 0;
        result = in.ReadInteger(n);
        if (result != ScanResult::srNumber) return StepFor(result);
        const ReadStep step = ReadIndexedPolygon(in, model, n & 0xFF);
        if (step != ReadStep::rsDone) return step;
    }
    return ReadStep::rsDone;
}

}  // namespace

void LoadGeoFile(const std::string& fileName, Model& model) {
    model.FileName = fileName;
    BufferedFile file;
    if (!OpenForReading(fileName, file)) return;
    TextScanner in(file);
    // rsEnd and rsStop pass without RefuseFile, so what was read by then stays in the model.
    if (ReadGeoBody(in, model) == ReadStep::rsRefuse) RefuseFile(model);
    CloseBuffered(file);
}
