// Feeds arbitrary text to the RenderWare script reader and writes back what it read.
// libFuzzer options: -max_len=4096
#include <cstdio>

#include "ReaderFuzzing.h"
#include "formats/RenderWareFile.h"
#include "palette/Palette.h"

constexpr uint16_t kLargestModelWritten = 256;  // vertices

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace reader_fuzzing;
    static bool paletteReady = false;
    if (!paletteReady) {
        InitPalette(256);  // "Color" statements allocate palette entries
        paletteReady = true;
    }
    const std::string& path = WriteInput(data, size, ".rwx");
    Model& model = FreshModel();
    LoadRwxFile(path, model);
    CheckModel(model);
    if (ModelError != 0 && ModelError != meParseError) return 0;
    // The writer's paths (colours, surfaces, polygon kinds) are all taken by small models; writing
    // the thousands of points a few primitive statements make only costs runs.
    if (model.VertexCount > kLargestModelWritten) return 0;
    const std::string saved = path + ".saved";
    SaveRwxFile(saved, model);
    std::remove(saved.c_str());
    return 0;
}
