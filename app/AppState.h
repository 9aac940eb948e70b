// AppState: the program's one record of configuration and editing settings.
//
// Written by the start-up (directories, mode) and later by the main window's commands and the
// tool option panels (editing settings); read by the application shell and the editing views.
// ResetAppState() puts every field back to its initial value so tests can start from a known
// state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/StrokeFont.h"
#include "model/Model.h"
#include "records/ImageBuffer.h"

class Group;

// Command codes of the settings' initial values.
inline constexpr uint16_t kFirstToolCommand = 6140;
inline constexpr uint16_t kFirstFormatCommand = 1279;
inline constexpr uint16_t kSelectMoveResize = 160;
inline constexpr uint16_t kSelectByRectangle = 163;
inline constexpr uint16_t kDisplayModeFlat = 131;

// The fields below are named after the system's record, which hides the class names inside it.
using ModelObject = Model;
using StrokeFontRecord = StrokeFont;

// The size of the object information text's buffer.
inline constexpr size_t kInfoBufferBytes = 512;

struct AppStateRecord {
    // Directories and files. Every directory ends in the host's separator (or is empty), so a
    // file name can be appended directly.
    std::string ProgramDir;         // data files
    std::string InterfaceFontPath;  // full name of the interface font
    std::string ExeDir;             // directory of the program itself
    std::string ModelDir;           // remembered by the object file dialogs
    std::string FontDir;            // remembered by the font and heightmap file dialogs

    uint16_t RequestedMode = 1;  // selectable graphics mode 1..6
    bool ModeExplicit = false;   // the command line asked for a mode

    std::unique_ptr<ModelObject> Model;  // the one object being edited

    // Editing settings.
    uint16_t CurrentTool = kFirstToolCommand;
    uint16_t CurrentFormat = kFirstFormatCommand;
    bool ShowAllNodes = true;
    bool StickyMouse = false;
    bool GridOn = false;
    Real48 GridSpacingX = Real48(10), GridSpacingY = Real48(10);  // model units
    Vector3 CursorPosition;                                       // the 3D cursor, (0, 0, 0) at start
    uint8_t DrawPasses = 255;
    uint16_t RenderDepth = kDisplayModeFlat;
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

    // The screen and the session (written by app/Screen.cpp and the main window's commands).
    uint8_t ModeAccepted = 0;  // result of the graphics-mode selection; 0 = no mode
    // The main window (an app/MainWindow.h MainWindow), the toolkit's root view while it lives.
    std::unique_ptr<Group> MainWindow;
    Group* ViewArea = nullptr;    // inside the main window: the view windows and every dialog
    StrokeFontRecord StrokeFont;  // the font of the 3D text tool
    bool StrokeFontLoaded = false;
    std::unique_ptr<char[]> AboutText;  // "info.txt", null when missing
    // "help.txt" as last loaded by the Help command; the help window owns the block, so this is
    // only valid while that window is open.
    const char* HelpText = nullptr;
    std::unique_ptr<char[]> InfoBuffer;             // kInfoBufferBytes: the object information text
    std::unique_ptr<ImageBuffer> HeightmapPicture;  // chosen for the heightmap grid; none at start
    // "warn.pcx" for the message boxes (ui/MessageBox.h WarningPicture points here).
    std::unique_ptr<ImageBuffer> WarningPicture;
    bool QuitRequested = false;  // set by the confirmed Exit; ends the main loop
};

extern AppStateRecord AppState;

void ResetAppState();
