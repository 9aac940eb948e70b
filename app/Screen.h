// The interactive part of the run: the graphics mode and the interface font, the data files,
// the main window and the start-up notice, the main loop, and the teardown in its fixed order.
// Its steps sit inside the start-up and shutdown of app/StartUp.h:
//
//   StartUp: ... mode argument -> StartScreen -> model created
//   StartSession -> RunMainLoop -> EndSession
//   ShutDown: model destroyed -> CloseScreen -> farewell
#pragma once

#include <cstdint>

// The key-cap glyphs added to the interface font: codes 252, 253 (Ctrl) and 254, 255 (Alt).
inline constexpr uint8_t kCtrlCapCode = 252;
inline constexpr uint8_t kAltCapCode = 254;

// Selects the graphics mode asked for, reserves the interface's palette entries, loads the
// interface font and adds the key caps to it. False when no mode could be set: the caller says
// "I can not use that graphics mode" and ends, before the screen is used.
bool StartScreen();

// Copies the two key-cap symbols into the interface font and switches it to proportional.
void AddKeyCaps();

// With the model built: the stroked font, "info.txt", the interface colours and the attribute
// table, the main window (the toolkit's root), "warn.pcx", the first drawing, and the start-up
// notice from "register.txt".
void StartSession();

// MouseStep, KeyStep and the keyboard-state box's refresh, until QuitRequested.
void RunMainLoop();

// Before the model is destroyed: hides the pointer and frees the stroked font.
void EndSession();

// After the model is destroyed: the main window with every view it owns, the texts and pictures,
// and back to text mode.
void CloseScreen();
