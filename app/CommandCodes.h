// The application's command codes: what the menus, icons, buttons, shortcut keys and dialogs of
// the main window send, grouped by range. The perspective view's own (200, 202, 328), the
// views' gesture commands and the coordinates update (1086) live with the views; the toolkit's
// own (1 to 16) in ui/Event.h.
#pragma once

#include <cstdint>

// The display modes (dm*, 130 to 136), the format codes (kFormat*, 1279 to 1290) and the tools
// (kTool*, 6140 to 6151, with the Select tool's settings 160 to 164) are defined once, with the
// layer that uses them first.
#include "formats/FormatDispatch.h"
#include "render/Renderers.h"
#include "views/ToolCodes.h"

// The flat views' pop-up menu.
inline constexpr uint16_t cmSaveWindow = 201;
// Save Window: the view sends its picture's request to the main window (cmSaveViewPicture, with
// views/CommandSink.h), whose "Save Window" dialog answers with this.
inline constexpr uint16_t cmSaveWindowChosen = 204;

// Save, and the OK commands of the Load and Append dialogs.
inline constexpr uint16_t cmSave = 400;
inline constexpr uint16_t cmLoadChosen = 401;
inline constexpr uint16_t cmAppendChosen = 402;
// The "Ok" of "Are you sure you want to overwrite the file?": the name and format chosen in the
// Save as dialog are saved (the menu's Save, 400, keeps the object's own name and format).
inline constexpr uint16_t cmOverwriteConfirmed = 1067;

// Application commands.
inline constexpr uint16_t cmRotateX = 1000;  // the rotation panel's buttons, to the panel
inline constexpr uint16_t cmRotateY = 1001;
inline constexpr uint16_t cmRotateZ = 1002;
inline constexpr uint16_t cmExit = 1004;  // asks "Are you sure you want to Leave?"
inline constexpr uint16_t cmNew = 1005;
inline constexpr uint16_t cmLoad = 1007;
inline constexpr uint16_t cmSaveAs = 1008;
inline constexpr uint16_t cmAppend = 1009;
inline constexpr uint16_t cmPrint = 1010;
inline constexpr uint16_t cmQuit = 1011;  // the confirmed Exit
inline constexpr uint16_t cmRefreshDisplay = 1012;
inline constexpr uint16_t cmAbout = 1013;
inline constexpr uint16_t cmObjectInformation = 1015;
inline constexpr uint16_t cmDeleteSelection = 1018;  // asks first; the answer is cmDeleteConfirmed
inline constexpr uint16_t cmGridToggle = 1051;       // the grid icon
inline constexpr uint16_t cmGridMenu = 1054;         // the Window menu's "Grid"
inline constexpr uint16_t cmDefaultPalette = 1055;
inline constexpr uint16_t cmZoomIn = 1057;
inline constexpr uint16_t cmZoomOut = 1058;
inline constexpr uint16_t cmLoadFont = 1059;
inline constexpr uint16_t cmFontChosen = 1064;
inline constexpr uint16_t cmCancel = 1065;  // every dialog's cancel; nothing handles it
inline constexpr uint16_t cmSaveAsChosen = 1066;
inline constexpr uint16_t cmHelp = 1076;
inline constexpr uint16_t cmShowAllNodesMenu = 1078;   // the Select menu's item (flips the icon too)
inline constexpr uint16_t cmShowAllNodes = 1094;       // the nodes icon
inline constexpr uint16_t cmSurfaceAttributes = 1095;  // the "Poly>" button
inline constexpr uint16_t cmPaletteChosen = 2000;
inline constexpr uint16_t cmSavePalette = 2001;
inline constexpr uint16_t cmStickyMouse = 2006;

// Model commands, carried out by the command executor.
inline constexpr uint16_t cmFirstModelCommand = 7152;
inline constexpr uint16_t cmUndo = 7152;
inline constexpr uint16_t cmClearSelection = 7155;
inline constexpr uint16_t cmMerge = 7156;
inline constexpr uint16_t cmDeleteConfirmed = 7157;
inline constexpr uint16_t cmFlipX = 7158;
inline constexpr uint16_t cmFlipY = 7159;
inline constexpr uint16_t cmFlipZ = 7160;
inline constexpr uint16_t cmQuadDivide = 7161;
inline constexpr uint16_t cmTriangulate = 7162;
inline constexpr uint16_t cmSplit = 7163;
inline constexpr uint16_t cmClearObject = 7164;
inline constexpr uint16_t cmDeleteJoins = 7165;
inline constexpr uint16_t cmSelectAll = 7200;
inline constexpr uint16_t cmCopy = 7250;
inline constexpr uint16_t cmAddPolygon = 7252;
inline constexpr uint16_t cmDoubleSided = 7300;
inline constexpr uint16_t cmSingleSided = 7301;
inline constexpr uint16_t cmSmooth = 7302;
inline constexpr uint16_t cmFlat = 7303;
inline constexpr uint16_t cmSolid = 7304;
inline constexpr uint16_t cmOutline = 7305;
inline constexpr uint16_t cmFlipNormals = 7306;
inline constexpr uint16_t cmApplyAttribute = 7307;
inline constexpr uint16_t cmDeletePolygons = 7310;
inline constexpr uint16_t cmLastModelCommand = 7310;

// The undo history's steps (Undo itself, cmUndo, reverses the last move through the history).
inline constexpr uint16_t cmHistoryBack = 7170;     // Alt+Backspace
inline constexpr uint16_t cmHistoryForward = 7171;  // Shift+Alt+Backspace
