// Feeds arbitrary bytes to the STL reader (binary and ASCII), both as a load and as an append,
// and writes back what it read.
#include <cstdio>

#include "ReaderFuzzing.h"
#include "formats/StlFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace reader_fuzzing;
    if (size == 0) return 0;
    const std::string& path = WriteInput(data, size, ".stl");
    Model& model = FreshModel();
    LoadStlFile(path, false, model);
    CheckModel(model);
    if (ModelError != 0) return 0;
    LoadStlFile(path, true, model);
    CheckModel(model);
    if (ModelError != 0) return 0;
    const std::string saved = path + ".saved";
    SaveStlFile(saved, model);
    std::remove(saved.c_str());
    return 0;
}
