// One reset for the whole program's module-wide state, so that a test starts from a known state
// without listing the modules by hand. Each module keeps its own reset (ResetModelState,
// ResetDriverState, ...); this calls them all.
#pragma once

// First what the top owns goes (the toolkit's links into the views, the executor and gestures,
// the application's record with its windows, the views' registry and settings, the model's state
// and the projection), then the layers beneath are reset bottom up (the host, the number overflow,
// the palette, the interface font, the driver and screen globals, the input state).
void ResetAllModuleState();
