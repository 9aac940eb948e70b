// Feeds arbitrary text to the OBJ reader and writes back what it read.
// libFuzzer options: -max_len=4096
#include <cstdio>

#include "ReaderFuzzing.h"
#include "formats/ObjFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace reader_fuzzing;
    if (size == 0) return 0;
    const std::string& path = WriteInput(data, size, ".obj");
    Model& model = FreshModel();
    LoadObjFile(path, model);
    CheckModel(model);
    if (ModelError != 0) return 0;
    const std::string saved = path + ".saved";
    SaveObjFile(saved, model);
    std::remove(saved.c_str());
    return 0;
}
