// The two icon grids of the main window's left column: the twelve tools (radio cells, one per
// tool number) and the six view and edit switches. The pictures are 16 x 16 one-bit icons, 32
// bytes each (16 rows of two bytes, bit 7 of the first byte leftmost).
#pragma once

#include <array>
#include <cstdint>

#include "app/CommandCodes.h"

inline constexpr int kIconBytes = 32;
inline constexpr int kModeIconCount = 6;

// Cells of the mode icons.
inline constexpr int kModeZoomIn = 0;
inline constexpr int kModeZoomOut = 1;
inline constexpr int kModeUndo = 2;
inline constexpr int kModeGrid = 3;   // toggle, released at start
inline constexpr int kModeNodes = 4;  // toggle, pressed at start
inline constexpr int kModeNew = 5;

// An arrow, a square, a cube, a dot, a line, a cone, a circle, a cylinder, a sphere, a turned
// vase, a grid and the letter T.
extern const std::array<uint8_t, kToolCount * kIconBytes> kToolIcons;
// A magnifier with plus, one with minus, the word UNDO, a grid, nodes, a crossed shape.
extern const std::array<uint8_t, kModeIconCount * kIconBytes> kModeIcons;

extern const std::array<uint16_t, kToolCount> kToolCommands;
extern const std::array<uint16_t, kModeIconCount> kModeCommands;

// The cell states at start: every tool a radio cell with Select down; the mode icons push
// buttons except the grid (a released toggle) and the nodes (a pressed toggle).
std::array<uint8_t, kToolCount> InitialToolStates();
std::array<uint8_t, kModeIconCount> InitialModeStates();
