// Feeds arbitrary bytes to the native ".3d" loader, loading and appending, and checks that what
// it accepts saves and loads back to the same counts.
#include <cstdlib>

#include "ReaderFuzzing.h"
#include "formats/NativeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace reader_fuzzing;
    const std::string& path = WriteInput(data, size, ".3d");
    Model& model = FreshModel();
    LoadNativeFile(path, false, model);
    CheckModel(model);
    if (ModelError != 0) return 0;

    const uint16_t vertices = model.VertexCount, joins = model.JoinCount, polygons = model.PolygonCount;
    LoadNativeFile(path, true, model);  // the same file appended to itself
    CheckModel(model);
    if (ModelError == 0 && model.VertexCount != 2 * vertices) std::abort();

    model.VertexCount = vertices;
    model.JoinCount = joins;
    model.PolygonCount = polygons;
    const std::string saved = path + ".saved";
    SaveNativeFile(saved, model);
    LoadNativeFile(saved, false, model);
    CheckModel(model);
    if (ModelError != 0 || model.VertexCount != vertices || model.JoinCount != joins ||
        model.PolygonCount != polygons)
        std::abort();
    std::remove(saved.c_str());
    return 0;
}
