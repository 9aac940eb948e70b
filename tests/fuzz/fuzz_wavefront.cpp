// Feeds arbitrary text to the Wavefront OBJ reader, both as a load and as an append, and writes
// back what it read.
#include <cstdio>

#include "ReaderFuzzing.h"
#include "formats/WavefrontFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace reader_fuzzing;
    if (size == 0) return 0;
    const std::string& path = WriteInput(data, size, ".obj");
    Model& model = FreshModel();
    LoadWavefrontFile(path, false, model);
    CheckModel(model);
    if (ModelError != 0) return 0;
    LoadWavefrontFile(path, true, model);
    CheckModel(model);
    if (ModelError != 0) return 0;
    const std::string saved = path + ".saved.obj";
    SaveWavefrontFile(saved, model);
    std::remove(saved.c_str());
    std::remove((path + ".saved.mtl").c_str());
    return 0;
}
