// Feeds arbitrary bytes to the glTF reader (as a .glb or as .gltf text, which it tells apart by
// the binary header), loading and appending, and checks that what it accepts saves and loads
// back.
#include <cstdlib>

#include "ReaderFuzzing.h"
#include "formats/GltfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace reader_fuzzing;
    const std::string& path = WriteInput(data, size, ".gltf");
    Model& model = FreshModel();
    LoadGltfFile(path, false, model);
    CheckModel(model);
    if (ModelError != 0) return 0;

    const uint16_t vertices = model.VertexCount, joins = model.JoinCount, polygons = model.PolygonCount;
    LoadGltfFile(path, true, model);  // the same file appended to itself
    CheckModel(model);
    if (ModelError == 0 && model.VertexCount != 2 * vertices) std::abort();

    model.VertexCount = vertices;
    model.JoinCount = joins;
    model.PolygonCount = polygons;
    ModelError = 0;
    const std::string saved = path + ".saved.glb";
    SaveGltfFile(saved, model);
    if (ModelError != 0) std::abort();
    LoadGltfFile(saved, false, model);
    CheckModel(model);
    // Positions are rounded to floats on the way, which can make two vertices one (and a
    // coordinate at the very end of the model's range one too large); nothing can be added.
    if ((ModelError != 0 && ModelError != meNumberOverflow) || model.VertexCount > vertices ||
        model.PolygonCount > polygons)
        std::abort();
    std::remove(saved.c_str());
    return 0;
}
