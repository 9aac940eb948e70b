// EditSettings: the editing settings that the views and the tools' gestures read and write (the
// current tool, the nodes and grid switches, the 3D cursor, the layers of a drawing, the display
// mode, the Select tool's mode and copies, the tools' segment counts and the surface flags).
//
// The application keeps its editing settings in a record derived from this one and points the views
// at its own settings with UseEditSettings when it is built, so the main window's commands, the
// option panels and the views all edit the same fields. Until something is installed the views use
// a record of their own with the initial values.
//
// Module-wide state: the installed record (written by UseEditSettings, read by every view through
// EditSettings()).
#pragma once

#include <cstdint>
#include <string>

#include "model/Model.h"
#include "numbers/Real48.h"
#include "numbers/Vector3.h"
#include "render/Renderers.h"
#include "views/ToolCodes.h"

// DrawPasses bits: the layers a view drawing paints.
inline constexpr uint8_t dpSelectionBox = 0x02;  // XOR: the selection box
inline constexpr uint8_t dpModel = 0x04;         // perspective view: project and render the model
inline constexpr uint8_t dpJoins = 0x08;         // edit view: the joins
inline constexpr uint8_t dpNodes = 0x10;         // edit view: the vertex markers
inline constexpr uint8_t dpClear = 0x20;         // background (and in an edit view grid, origin mark)
inline constexpr uint8_t dpCursor = 0x40;        // XOR: the 3D cursor
inline constexpr uint8_t dpAll = 0xFF;

struct EditSettingsRecord {
    uint16_t CurrentTool = kToolSelect;
    bool ShowAllNodes = true;
    bool StickyMouse = false;
    bool GridOn = false;
    Real48 GridSpacingX = Real48(10), GridSpacingY = Real48(10);  // model units
    Vector3 CursorPosition;                                       // the 3D cursor, (0, 0, 0) at start
    uint8_t DrawPasses = dpAll;
    uint16_t RenderDepth = dmLines;
    int16_t RotationStep = 3;
    uint8_t CopiesAxis = 0;
    uint16_t SelectMode = kSelectMoveResize;
    uint8_t SelectKind = kSelectByRectangle;
    uint16_t CopiesCount = 1;
    bool ConnectCopies = false;
    uint8_t CurrentFlags = pfClosed;
    uint16_t ConeSegments = 10;
    uint16_t CircleSegments = 10;
    uint16_t CylinderSegments = 10;
    uint16_t SphereSegments = 10;
    uint16_t SphereLevels = 10;
    uint16_t RotatedFormSegments = 10;
    uint16_t GridColumns = 10;
    uint16_t GridRows = 10;
    uint8_t GridKind = 1;  // 1 flat, 2 sine wave, 3 heightmap
    bool Checkered = false;
    std::string Text3D;  // up to 255 characters
};

// The settings the views work with.
EditSettingsRecord& EditSettings();
// Makes settings the views' record (not owned; null goes back to the views' own record).
void UseEditSettings(EditSettingsRecord* settings);
// The views' own record back to its initial values.
void ResetEditSettings();
