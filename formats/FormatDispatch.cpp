/*
 * Leads from a format code to the function that reads or writes it, and tells beforehand which
 * codes have one. A replacing load goes straight to the reader; an appending one does so only
 * where the reader can append, and otherwise passes through a scratch model that is filled by a
 * second, replacing call of LoadInFormat. Failures come back in ModelError, not as a return value.
 * A code without a reader or writer does nothing and sets no error, so callers should ask first.
 */
#include "formats/FormatDispatch.h"

#include "formats/AsciiMeshWriter.h"
#include "formats/GeoFile.h"
#include "formats/GltfFile.h"
#include "formats/GorFile.h"
#include "formats/JavaWriter.h"
#include "formats/NativeFile.h"
#include "formats/ObjFile.h"
#include "formats/OpenGlWriter.h"
#include "formats/PlgWriter.h"
#include "formats/PovWriter.h"
#include "formats/RenderWareFile.h"
#include "formats/StlFile.h"
#include "formats/VrmlWriter.h"
#include "formats/WavefrontFile.h"
#include "host/BuildConfig.h"

bool FormatHasWriter(uint16_t code) {
    // Answered before the range test below, so that a build without the code exporters cannot get
    // a yes for these two from it.
    if (code == kFormatJava || code == kFormatOpenGl) return build::kHasCodeExporters;
    if (code == kFormatWavefront || code == kFormatStl || code == kFormatGltf) return true;
    return code >= kFormatNative && code <= kFormatGor;
}

bool FormatHasReader(uint16_t code) {
    return code == kFormatNative || code == kFormatRwx || code == kFormatObj || code == kFormatGeo ||
           code == kFormatGor || code == kFormatWavefront || code == kFormatStl || code == kFormatGltf;
}

void SaveInFormat(uint16_t code, const std::string& fileName, Model& model) {
    switch (code) {
        case kFormatNative:
            return SaveNativeFile(fileName, model);
        case kFormatRwx:
            return SaveRwxFile(fileName, model);
        case kFormatPov:
            return SavePovFile(fileName, model);
        case kFormatObj:
            return SaveObjFile(fileName, model);
        case kFormatGeo:
            return SaveGeoFile(fileName, model);
        case kFormatVrml:
            return SaveVrmlFile(fileName, model);
        case kFormatPlg:
            return SavePlgFile(fileName, model);
        case kFormatAscii:
            return SaveAsciiMeshFile(fileName, model);
        case kFormatGor:
            return SaveGorFile(fileName, model);
        case kFormatJava:
            // Without the code exporters nothing is written, in line with the answer of
            // FormatHasWriter.
            if constexpr (build::kHasCodeExporters) SaveJavaFile(fileName, model);
            return;
        case kFormatOpenGl:
            if constexpr (build::kHasCodeExporters) SaveOpenGLFile(fileName, model);
            return;
        case kFormatWavefront:
            return SaveWavefrontFile(fileName, model);
        case kFormatStl:
            return SaveStlFile(fileName, model);
        case kFormatGltf:
            return SaveGltfFile(fileName, model);
    }
}

namespace {

// The readers that add to the model themselves when appending; every other reader is appended
// through a scratch model.
bool ReaderAppendsItself(uint16_t code) {
    return code == kFormatNative || code == kFormatGor;
}

// Reads the file into a scratch model of the same capacities and adds what it read to the
// model, its joins and polygons shifted to the appended vertices. A file the reader refuses or
// cannot open adds nothing and leaves the object as it was; a parse error still adds what was
// read before it. When the sum does not fit, ModelError reports the capacity that ran out and
// nothing is added.
void AppendThroughScratch(uint16_t code, const std::string& fileName, Model& model) {
    Model scratch(model.VertexCapacity, model.JoinCapacity, model.PolygonCapacity);
    // append must be false here: with true, LoadInFormat would come straight back to this function
    // without end.
    LoadInFormat(code, fileName, false, scratch);
    if (ModelError != 0 && ModelError != meParseError) return;
    // The sums are made in int, as two 16-bit counts could wrap. With room for 4900 vertices, 4800
    // and 200 make 5000 and are refused. All three checks stand before the first change, so the
    // model is never left with vertices but not their joins.
    if (int{model.VertexCount} + scratch.VertexCount > model.VertexCapacity) {
        ModelError = meVerticesFull;
        return;
    }
    if (int{model.JoinCount} + scratch.JoinCount > model.JoinCapacity) {
        ModelError = meJoinsFull;
        return;
    }
    if (int{model.PolygonCount} + scratch.PolygonCount > model.PolygonCapacity) {
        ModelError = mePolygonsFull;
        return;
    }
    // Must be taken before the loop raises VertexCount. With 8 vertices already there, base is 8
    // and a scratch join 0-1 becomes 8-9.
    const uint16_t base = model.VertexCount;
    for (uint16_t v = 0; v < scratch.VertexCount; ++v) {
        model.Vertices[model.VertexCount++] = ModelVertex{scratch.Vertices[v].Position, 0};
    }
    for (uint16_t j = 0; j < scratch.JoinCount; ++j) {
        const Join& join = scratch.Joins[j];
        model.Joins[model.JoinCount++] =
            Join{static_cast<uint16_t>(join.First + base), static_cast<uint16_t>(join.Second + base)};
    }
    for (uint16_t p = 0; p < scratch.PolygonCount; ++p) {
        ModelPolygon polygon = scratch.Polygons[p];
        for (int k = 0; k < 4; ++k) polygon.Vertices[k] = static_cast<uint16_t>(polygon.Vertices[k] + base);
        // Drops the selection flags that came with the scratch polygon and keeps its other flags.
        polygon.Flags &= static_cast<uint16_t>(~(pfAllSelected | pfPartSelected));
        model.Polygons[model.PolygonCount++] = polygon;
    }
    model.FileName = fileName;
}

}  // namespace

void LoadInFormat(uint16_t code, const std::string& fileName, bool append, Model& model) {
    if (append && !ReaderAppendsItself(code)) {
        // Appending with a code that has no reader returns without touching the model or
        // ModelError.
        if (FormatHasReader(code)) AppendThroughScratch(code, fileName, model);
        return;
    }
    // From here on append can be true only for kFormatNative and kFormatGor; the other readers
    // that take it receive false.
    switch (code) {
        case kFormatNative:
            return LoadNativeFile(fileName, append, model);
        case kFormatRwx:
            return LoadRwxFile(fileName, model);
        case kFormatObj:
            // This code stands for two kinds of file, so the file is tested first and a plainly
            // Wavefront one goes to that reader instead.
            if (IsPlainlyWavefront(fileName)) return LoadWavefrontFile(fileName, false, model);
            return LoadObjFile(fileName, model);
        case kFormatGeo:
            return LoadGeoFile(fileName, model);
        case kFormatGor:
            return LoadGorFile(fileName, append, model);
        case kFormatWavefront:
            return LoadWavefrontFile(fileName, append, model);
        case kFormatStl:
            return LoadStlFile(fileName, append, model);
        case kFormatGltf:
            return LoadGltfFile(fileName, append, model);
    }
}
