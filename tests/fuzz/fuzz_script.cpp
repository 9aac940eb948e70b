// Feeds arbitrary text to the headless backend's script parser and, when it is accepted, runs
// the script against an idle program loop for a bounded number of polls. A script is outside
// input (a file named by VORLIN_SCRIPT): it must be refused with a message or run to its end,
// never crash or hang.
// libFuzzer options: -max_len=1024
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/Headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reset host is in text mode, so a "shot" line fails instead of writing a file.
    host::headless::ResetHost();
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (host::headless::LoadScript(text, error)) {
        // Waits in a script can be long; a few thousand polls cover the parse-and-step paths.
        host::headless::RunScript(5000);
    } else if (error.empty()) {
        __builtin_trap();  // a refused script must say why
    }
    return 0;
}
