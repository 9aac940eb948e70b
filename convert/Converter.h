// vorlin-convert: converts model files between every format the program reads and every format
// it writes, with the readers, writers and capacities of vorlin, without a window.
//
//   vorlin-convert [--from FORMAT] [--to FORMAT] [--scale FACTOR] INPUT... (-o OUTPUT | -d DIR)
//
// Formats come from the file extensions (the table in Converter.cpp) unless given by name. Each
// file that fails gets one line on the error stream and the others still convert; the result
// is 0 when every file converted, 1 when any failed and 2 for a command line not understood.
#pragma once

#include <ostream>
#include <string>
#include <vector>

int RunConverter(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
