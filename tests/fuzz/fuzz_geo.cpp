// Feeds arbitrary text to the GEO reader and writes back what it read.
// libFuzzer options: -max_len=4096
#include <cstdio>

#include "ReaderFuzzing.h"
#include "formats/GeoFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace reader_fuzzing;
    if (size == 0) return 0;
    const std::string& path = WriteInput(data, size, ".geo");
    Model& model = FreshModel();
    LoadGeoFile(path, model);
    CheckModel(model);
    if (ModelError != 0) return 0;
    const std::string saved = path + ".saved";
    SaveGeoFile(saved, model);
    std::remove(saved.c_str());
    return 0;
}
