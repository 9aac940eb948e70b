// The one-line notice that vorlin-lite shows in a "System message" box right after its main
// window is first drawn: it tells the user what the smaller build leaves out.
#pragma once

inline constexpr char kLiteNotice[] =
    "Vorlin Lite: up to 2900 points, 16 colours, no JAVA or OPENGL export.";
