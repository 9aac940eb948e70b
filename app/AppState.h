// AppState: the program's one record of configuration and editing settings.
//
// Written by the start-up (directories, mode) and later by the main window's commands and the
// tool option panels (editing settings); read by the application shell and the editing views.
// The editing settings that the views use are the EditSettingsRecord this record derives from
// (views/EditSettings.h); AppState is installed as the views' settings when the program starts.
// ResetAppState() puts every field back to its initial value so tests can start from a known
// state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "formats/FormatDispatch.h"
#include "gfx/StrokeFont.h"
#include "model/Model.h"
#include "records/ImageBuffer.h"
#include "views/EditSettings.h"

class Group;

// The fields below are named after the system's record, which hides the class names inside it.
using ModelObject = Model;
using StrokeFontRecord = StrokeFont;

// The size of the object information text's buffer.
inline constexpr size_t kInfoBufferBytes = 512;

struct AppStateRecord : EditSettingsRecord {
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

    // Editing settings: those of the views (EditSettingsRecord) and the output format.
    uint16_t CurrentFormat = kFormatNative;
    // The format the model's FileName was last loaded or saved in: the one the menu's Save writes
    // (choosing a format entry changes only CurrentFormat, for the dialog it opens).
    uint16_t FileFormat = kFormatNative;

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
