// The error value that the file formats add to the model's ModelError values (model/Model.h).
#pragma once

#include <cstdint>

#include "model/Model.h"

// A file could not be written (full disk, read-only file or directory, no such directory) or a
// file to be read could not be opened. The writers leave the old file untouched in that case.
// The command executor shows it as "Error in file." and changes nothing in the model.
inline constexpr uint16_t meFileError = 9;
static_assert(meFileError > meNumberOverflow, "meFileError follows the model's own values");
