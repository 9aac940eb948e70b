// Files dropped on the program's window: the window backend (and the headless script's "drop"
// line) hands each dropped file's name to the host layer, where it waits, in the order the drops
// came, until the program's main loop takes it.
//
// Module-wide state: the queue of waiting names. Written by the backends, read by the main loop;
// ResetFileDrops empties it.
#pragma once

#include <string>

namespace host {

// A file was dropped on the window (its full name, as the host gives it).
void PushDroppedFile(const std::string& path);

// The oldest waiting drop: true and its name, or false when none waits.
bool TakeDroppedFile(std::string& path);

void ResetFileDrops();

}  // namespace host
