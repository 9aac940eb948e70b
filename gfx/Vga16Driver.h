// The 16-colour planar VGA driver (modes 12h and 66h): every slot of the driver table. The host
// gives one byte per pixel (values 0..15); the driver produces exactly the pixels the planar
// hardware would: each slot combines its colour with the screen by WriteMode (replace, AND, OR,
// XOR), lines and runs follow the line style, fills the fill pattern and the opaque flag.
#pragma once

#include "gfx/DriverTable.h"

void InstallVga16Driver(DriverTable& table);
