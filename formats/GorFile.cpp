/*
 * Converts between a model and a text list of four-point polygons, scaling coordinates by
 * ViewScale and rounding them to whole numbers. Loading passes one scanner from the polygon count
 * down through each record in turn, and the first step that is not rsDone ends it. Only a refusal
 * is acted on at the top: an early end keeps the polygons read so far, and a stop has already left
 * its reason in ModelError.
 */
#include "formats/GorFile.h"

#include "formats/IndexedText.h"
#include "formats/ReaderSupport.h"
#include "formats/TextScanner.h"

namespace {

constexpr int kGorPoints = 4;
constexpr int kGorColourStep = 16;

void WritePointLine(TextOutput& out, const Vector3& p, Real scale) {
    // y changes sign here and again on reading: with a scale of 2, y = 3 is written as -6 and read
    // as -(-6 / 2) = 3.
    out << RoundReal(Real(p.x) * scale) << ' ' << RoundReal(-(Real(p.y) * scale)) << ' '
        << RoundReal(Real(p.z) * scale);
    out.EndLine();
}

// One polygon record: the colour line and four point lines. Nothing is added to the model
// before the whole record has been read.
ReadStep ReadGorPolygon(TextScanner& in, Model& model, Real scale) {
    int32_t colour = 0;
    const ScanResult result = in.ReadInteger(colour);
    if (result != ScanResult::srNumber) return StepFor(result);
    in.SkipLine();
    // The mask gives 0 to 255 even for a negative number, so the attribute is 0 to 15: 180 gives
    // 11, and 272 gives 16 / 16 = 1.
    CurrentAttribute = static_cast<uint8_t>((colour & 0xFF) / kGorColourStep);

    Vector3 points[kGorPoints];
    {
        // One scope spans all the conversions of the record, so a single test after the loop is
        // enough.
        OverflowScope scope;
        for (Vector3& point : points) {
            int32_t a = 0, b = 0, c = 0;
            for (int32_t* value : {&a, &b, &c}) {
                const ScanResult r = in.ReadInteger(*value);
                if (r != ScanResult::srNumber) return StepFor(r);
            }
            in.SkipLine();
            point.x = Real(a) / scale;
            point.y = -(Real(b) / scale);
            point.z = Real(c) / scale;
        }
        if (scope.Overflowed()) {
            SetReaderError(meNumberOverflow);
            return ReadStep::rsStop;
        }
    }
    // The quad names the four vertices about to be added, so they must all fit.
    if (model.VertexCount + kGorPoints > model.VertexCapacity) {
        SetReaderError(meVerticesFull);
        return ReadStep::rsStop;
    }
    // The count before the adds is the index of the first new vertex. With 8 vertices present, the
    // quad names 8, 9, 10 and 11 and the joins run 8-9, 9-10, 10-11 and 11-8.
    const uint16_t b = model.VertexCount;
    model.AddQuad(b, b + 1, b + 2, b + 3, pfDoubleSided | pfKeepOrder);
    model.AddJoin(b, b + 1);
    model.AddJoin(b + 1, b + 2);
    model.AddJoin(b + 2, b + 3);
    model.AddJoin(b + 3, b);
    // File order matters here: point k must land at index b + k, which the quad and joins already
    // name.
    for (const Vector3& point : points) model.AddVertex(point);
    return LoadMustStop() ? ReadStep::rsStop : ReadStep::rsDone;
}

ReadStep ReadGorBody(TextScanner& in, Model& model) {
    int32_t polygonCount = 0;
    const ReadStep step = ReadCount(in, polygonCount);
    if (step != ReadStep::rsDone) return step;
    const Real scale = Real(ViewScale);
    for (int32_t i = 0; i < polygonCount; ++i) {
        const ReadStep polygonStep = ReadGorPolygon(in, model, scale);
        if (polygonStep != ReadStep::rsDone) return polygonStep;
    }
    return ReadStep::rsDone;
}

}  // namespace

void SaveGorFile(const std::string& fileName, const Model& model) {
    TextOutput out;
    out << int32_t{model.PolygonCount};
    out.EndLine();
    const Real scale = Real(ViewScale);
    for (uint16_t i = 0; i < model.PolygonCount; ++i) {
        const ModelPolygon& polygon = model.Polygons[i];
        out.EndLine();
        out << int32_t{polygon.Attribute} * kGorColourStep;
        out.EndLine();
        const int slots = SlotCount(polygon);
        for (int k = 0; k < kGorPoints; ++k) {
            // Short polygons repeat their last point up to the four that every record has.
            const int slot = k < slots ? k : slots - 1;
            // Only a polygon without vertices gives slot -1, and leaving the loop keeps that index
            // from being used.
            if (slot < 0) break;
            WritePointLine(out, model.Vertices[polygon.Vertices[slot]].Position, scale);
        }
    }
    out.SaveAs(fileName);
}

void LoadGorFile(const std::string& fileName, bool append, Model& model) {
    model.FileName = fileName;
    BufferedFile file;
    if (!OpenForReading(fileName, file)) return;
    // The old object is dropped only once the file is open, so a failed open leaves its vertices
    // and polygons in place.
    if (!append) {
        model.VertexCount = 0;
        model.JoinCount = 0;
        model.PolygonCount = 0;
        model.SelectedCount = 0;
    }
    TextScanner in(file);
    if (ReadGorBody(in, model) == ReadStep::rsRefuse) RefuseFile(model);
    CloseBuffered(file);
}
