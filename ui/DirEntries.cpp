// The directory scan of the file dialog: a counting pass, a storing pass, the exchange sort.
#include "ui/DirEntries.h"

#include <algorithm>

#include "host/Disk.h"

namespace {

// The entries of a scan with these attributes, as CountEntries counts them.
bool Qualifies(uint8_t entryAttributes, uint8_t attributes) {
    return entryAttributes == attributes || (attributes == kScanFiles && entryAttributes != kScanDirectories);
}

// Above this many names the exchange sort would take too long; std::sort gives the same order.
constexpr int kExchangeSortLimit = 2000;

}  // namespace

void SortEntries(ListItems& items, int n) {
    n = std::min(n, static_cast<int>(items.size()) - 1);
    if (n <= 1) return;
    // std::string compares by unsigned character codes, and a prefix sorts first.
    if (n > kExchangeSortLimit) {
        std::sort(items.begin() + 1, items.begin() + 1 + n);
        return;
    }
    for (int i = 1; i <= n; ++i) {
        for (int j = i; j <= n; ++j) {
            if (items[static_cast<size_t>(j)] < items[static_cast<size_t>(i)]) {
                std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
            }
        }
    }
}

DirEntries ScanDirectory(const std::string& dir, const std::string& mask, uint8_t attributes) {
    const int counted = CountEntries(dir, mask, attributes);
    const int limit = attributes == kScanFiles ? std::min(counted, kMaxScannedFiles) : counted;
    DirEntries result;
    result.items = std::make_unique<ListItems>();
    result.items->reserve(static_cast<size_t>(limit) + 1);
    result.items->push_back(attributes == kScanDirectories ? "No dirs" : "No files");
    host::FindSearch search;
    host::FoundEntry found;
    // The second pass stores no more than the first counted, should the directory have grown.
    for (bool more = limit > 0 && host::FindFirst(dir + mask, attributes, search, found);
         more && result.count < limit; more = host::FindNext(search, found)) {
        if (!Qualifies(found.attributes, attributes)) continue;
        result.items->push_back(found.name);
        ++result.count;
    }
    SortEntries(*result.items, result.count);
    return result;
}
