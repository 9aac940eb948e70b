// The 256-colour VESA driver (VESA modes 101h, 103h, 105h): every slot of the driver table, one
// byte per pixel. It honours less than the 16-colour driver: lines, runs and glyphs XOR when
// WriteMode is wmXor and replace otherwise; fills, pixels and images always replace; there is no
// line style or fill pattern; masks draw like glyphs. The framebuffer has no banks, so a
// run crossing a 64 KB boundary draws like any other.
#pragma once

#include "gfx/DriverTable.h"

void InstallVesa256Driver(DriverTable& table);
