#include "ui/FileUtils.h"

#include "host/Disk.h"

bool FileExists(const std::string& name) {
    return !name.empty() && host::FileExists(name);
}

std::string CurrentDirectory() {
    std::string directory = host::CurrentDirectory();
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

bool ContainsChar(std::string_view text, char ch) {
    return text.find(ch) != std::string_view::npos;
}

// An entry qualifies when its attributes are exactly the requested ones, or, in a file scan,
// when it is anything but a plain directory.
int CountEntries(const std::string& dir, const std::string& mask, uint8_t attributes) {
    host::FindSearch search;
    host::FoundEntry found;
    int count = 0;
    for (bool more = host::FindFirst(dir + mask, attributes, search, found); more;
         more = host::FindNext(search, found)) {
        if (found.attributes == attributes ||
            (attributes == kScanFiles && found.attributes != kScanDirectories)) {
            ++count;
        }
    }
    return count;
}
