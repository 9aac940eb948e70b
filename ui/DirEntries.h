// The file dialog's directory scan: the matching names of a directory, sorted by character codes,
// with the empty-list text as entry 0.
#pragma once

#include <memory>
#include <string>

#include "ui/FileUtils.h"
#include "ui/ListBox.h"

// A file scan keeps at most this many names (the first ones the find services return).
inline constexpr int kMaxScannedFiles = 255;

struct DirEntries {
    int count = 0;                     // names stored
    std::unique_ptr<ListItems> items;  // count + 1 entries: entry 0 "No files" or "No dirs"
};

// Two passes of find-first/find-next over dir + mask: count the entries that qualify (see
// CountEntries), then store their names (at most 255 in a file scan) and sort them ascending by
// character codes, a shorter name before a longer one that begins with it. attributes is
// kScanFiles or kScanDirectories.
DirEntries ScanDirectory(const std::string& dir, const std::string& mask, uint8_t attributes);

// The exchange sort of the scan on entries 1 ... n of items.
void SortEntries(ListItems& items, int n);
