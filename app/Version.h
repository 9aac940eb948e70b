// The program's name and version as the farewell line and the About text show them.
#pragma once

namespace app {
inline constexpr const char* kVersionText = "V2.45";
}
