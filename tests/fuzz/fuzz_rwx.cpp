// Feeds arbitrary text to the RenderWare script reader and writes back what it read.
#include <cstdio>

#include "ReaderFuzzing.h"
#include "formats/RenderWareFile.h"
#include "palette/Palette.h"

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
    const std::string saved = path + ".saved";
    SaveRwxFile(saved, model);
    std::remove(saved.c_str());
    return 0;
}
