// Start and stop of the host layer: the platform stand-in that gives the program its display
// adapter, keyboard, timer, mouse driver and disk services on Linux.
//
// The backend is chosen from VORLIN_HOST: the SDL window (default) or "headless" (no window,
// input from the script named by VORLIN_SCRIPT, virtual time). A build without the window
// backend is always headless.
#pragma once

namespace host {

// Call once at program start, before any other host service. Cheap: it opens no window (the
// window appears when a graphics mode is set), so start-up messages still go to the terminal.
// False when the host cannot start (for example an unreadable or invalid headless script); the
// reason has then been written to standard error.
bool StartHost();

// Call once at program end, after the return to text mode. Closes the window if there is one.
void StopHost();

// True when the headless backend is in use (scripts, virtual time, no terminal waits).
bool HeadlessHost();

}  // namespace host
