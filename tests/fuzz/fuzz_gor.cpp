// Feeds arbitrary text to the GOR reader and writes back what it read.
// libFuzzer options: -max_len=4096
#include <cstdio>

#include "ReaderFuzzing.h"
#include "formats/GorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace reader_fuzzing;
    if (size == 0) return 0;
    const std::string& path = WriteInput(data, size, ".gor");
    Model& model = FreshModel();
    LoadGorFile(path, data[0] & 1, model);
    CheckModel(model);
    if (ModelError != 0) return 0;
    const std::string saved = path + ".saved";
    SaveGorFile(saved, model);
    std::remove(saved.c_str());
    return 0;
}
