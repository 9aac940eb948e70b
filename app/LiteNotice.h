// The one-line notice that vorlin-lite shows in a "System message" box right after its main
// window is first drawn. The box wraps its text at 19 characters and has room for the lines of a
// 25-character wrap, so the notice stays short enough to be two lines either way.
#pragma once

inline constexpr char kLiteNotice[] = "Vorlin Lite: the small edition.";
