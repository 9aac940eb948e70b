// The SDL2 window backend (filled in with the host layer).
