// The menu tree of the main window: item arrays and their construction.
#include "app/MainMenus.h"

#include <array>
#include <span>

#include "app/AppState.h"
#include "app/CommandCodes.h"
#include "host/BuildConfig.h"
#include "ui/Event.h"
#include "views/PerspectiveView.h"

// The item arrays below store the addresses of these objects, which stay fixed for the whole run.
// The contents come with InitMainMenus, so a menu must not be opened before that call.
Menu MainMenuBar, SystemMenu, FileMenu, FormatMenu, DrawMenu, SelectMenu, FlipMenu, PolygonMenu,
    AttributeMenu, TextMenu, WindowMenu, View2dMenu, View3dMenu, DisplayMenu;

namespace {

constexpr uint16_t kFormatItemFlags = mfBoxed | mfCentred;

MenuItem barItems[] = {
    {"\x09", 0, 0, &SystemMenu},  // drawn by the interface font as the system symbol
    {"File", 0, 0, &FileMenu},   {"Draw", 0, 0, &DrawMenu},     {"Select", 0, 0, &SelectMenu},
    {"Text", 0, 0, &TextMenu},   {"Window", 0, 0, &WindowMenu},
};

// The system menu and the format menu lose entries in the reduced build; their arrays are
// filled from these tables when the menus are built.
const MenuItem kSystemItems[] = {
    {"About", 0, cmAbout},
    {"Refresh display", 0, cmRefreshDisplay},
    {"Object information", 0, cmObjectInformation},
    {"Help!", 0, cmHelp, nullptr, "F1"},
};
// Sized for the full table, so that either build fits. Without object information FillItems
// returns 3 and the fourth slot stays empty, which is why Init is given the returned count and not
// the array's size.
MenuItem systemItems[std::size(kSystemItems)];

// The command of each row is a format code and not an action. Load, Save as and Append can
// therefore share this one menu, but the code alone does not tell which of them opened it.
const MenuItem kFormatItems[] = {
    {"3d", kFormatItemFlags, kFormatNative},     {"POV", kFormatItemFlags, kFormatPov},
    {"RWX", kFormatItemFlags, kFormatRwx},       {"OBJ", kFormatItemFlags, kFormatObj},
    {"PLG", kFormatItemFlags, kFormatPlg},       {"GEO", kFormatItemFlags, kFormatGeo},
    {"VRML", kFormatItemFlags, kFormatVrml},     {"3ds", kFormatItemFlags, kFormatAscii},
    {"GOR", kFormatItemFlags, kFormatGor},       {"JAVA", kFormatItemFlags, kFormatJava},
    {"OPENGL", kFormatItemFlags, kFormatOpenGl}, {"WOBJ", kFormatItemFlags, kFormatWavefront},
    {"STL", kFormatItemFlags, kFormatStl},       {"GLTF", kFormatItemFlags, kFormatGltf},
};
MenuItem formatItems[std::size(kFormatItems)];

// The key caps must stay separate literals from the letters after them. A hex escape takes in
// every hex digit that follows, so "\xFF" and "F1" written as one literal would be read as the
// single escape \xFFF1. Load, Save as and Append carry a command as well as a sub-menu, while the
// bar's entries have command 0.
MenuItem fileItems[] = {
    {"New..     ", 0, cmNew, nullptr, VORLIN_ALT_CAP "F1"},
    {"Load..    ", 0, cmLoad, &FormatMenu, VORLIN_ALT_CAP "F2"},
    {"Save      ", 0, cmSave, nullptr, VORLIN_ALT_CAP "F5"},
    {"Save as.. ", 0, cmSaveAs, &FormatMenu, VORLIN_ALT_CAP "F3"},
    {"Append..  ", 0, cmAppend, &FormatMenu, VORLIN_ALT_CAP "F6"},
    {"", mfSeparator},
    {"Print..", mfDisabled, cmPrint},
    {"Exit      ", 0, cmExit, nullptr, VORLIN_ALT_CAP "F4"},
};

// The number in ToolCommand is the tool's index, which ChooseTool recovers to find the panel and
// the icon cell. Rows may be moved, but their numbers must travel with them: Text holds 11 and
// Grid 10, though Text is listed first.
MenuItem drawItems[] = {
    {"Undo     ", 0, cmUndo, nullptr, VORLIN_CTRL_CAP "U"},
    {"Back     ", 0, cmHistoryBack, nullptr, VORLIN_ALT_CAP "BKSP"},
    {"Forward  ", 0, cmHistoryForward, nullptr, "\x18" VORLIN_ALT_CAP "BKSP"},
    {"", mfSeparator},
    {"Select   ", 0, ToolCommand(0), nullptr, VORLIN_CTRL_CAP "S"},
    {"Square   ", 0, ToolCommand(1), nullptr, VORLIN_CTRL_CAP "Q"},
    {"Cube     ", 0, ToolCommand(2), nullptr, VORLIN_CTRL_CAP "C"},
    {"Dot      ", 0, ToolCommand(3), nullptr, VORLIN_CTRL_CAP "D"},
    {"Liner    ", 0, ToolCommand(4), nullptr, VORLIN_CTRL_CAP "L"},
    {"Cone     ", 0, ToolCommand(5), nullptr, VORLIN_CTRL_CAP "O"},
    {"Circle   ", 0, ToolCommand(6), nullptr, VORLIN_CTRL_CAP "I"},
    {"Cylinder ", 0, ToolCommand(7), nullptr, VORLIN_CTRL_CAP "R"},
    {"Sphere   ", 0, ToolCommand(8), nullptr, VORLIN_CTRL_CAP "P"},
    {"Rotate   ", 0, ToolCommand(9), nullptr, VORLIN_CTRL_CAP "F"},
    {"Text     ", 0, ToolCommand(11), nullptr, VORLIN_CTRL_CAP "T"},
    {"Grid     ", 0, ToolCommand(10), nullptr, VORLIN_CTRL_CAP "G"},
};

// The mfLight rows end with the address of their AppState switch, so they refer to the live
// variable and not to its value when the menu was built.
MenuItem selectItems[] = {
    {"Select all     ", 0, cmSelectAll, nullptr, VORLIN_ALT_CAP "J"},
    {"Show All Nodes ", mfLight, cmShowAllNodesMenu, nullptr, VORLIN_ALT_CAP "N", &AppState.ShowAllNodes},
    {"Sticky mouse ", mfLight, cmStickyMouse, nullptr, VORLIN_ALT_CAP "N", &AppState.StickyMouse},
    {"Copy           ", 0, cmCopy, nullptr, VORLIN_ALT_CAP "C"},
    {"Clear          ", 0, cmClearSelection, nullptr, VORLIN_ALT_CAP "L"},
    {"Delete         ", 0, cmDeleteSelection, nullptr, "del"},
    {"Merge          ", 0, cmMerge, nullptr, VORLIN_ALT_CAP "M"},
    {"Flip object       ", 0, 0, &FlipMenu, ">"},
    {"Polygons          ", 0, 0, &PolygonMenu, ">"},
};

MenuItem flipItems[] = {
    {VORLIN_CTRL_CAP "X", mfBoxed, cmFlipX},
    {VORLIN_CTRL_CAP "Y", mfBoxed, cmFlipY},
    {VORLIN_CTRL_CAP "Z", mfBoxed, cmFlipZ},
};

MenuItem polygonItems[] = {
    {"QuadDivide   " VORLIN_ALT_CAP "Q", 0, cmQuadDivide},
    {"Triangulate  " VORLIN_ALT_CAP "T", 0, cmTriangulate},
    {"Split        " VORLIN_ALT_CAP "D", 0, cmSplit},
    {"Flip normals " VORLIN_ALT_CAP "F", 0, cmFlipNormals},
    {"Add          " VORLIN_ALT_CAP "Y", 0, cmAddPolygon},
    {"Delete     BKSPC", 0, cmDeletePolygons},
    {"Set Attributes >", 0, 0, &AttributeMenu},
};

MenuItem attributeItems[] = {
    {"Double sided ", 0, cmDoubleSided, nullptr, VORLIN_ALT_CAP "B"},
    {"Single sided ", 0, cmSingleSided, nullptr, VORLIN_ALT_CAP "S"},
    {"Smooth       ", 0, cmSmooth, nullptr, VORLIN_ALT_CAP "V"},
    {"Flat         ", 0, cmFlat, nullptr, VORLIN_ALT_CAP "O"},
    {"Outline      ", 0, cmOutline},
    {"Solid        ", 0, cmSolid},
};

MenuItem textItems[] = {
    {"Load font", 0, cmLoadFont},
};

MenuItem windowItems[] = {
    {"Grid    ", mfLight, cmGridMenu, nullptr, VORLIN_ALT_CAP "G ", &AppState.GridOn},
    {"Default pal", 0, cmDefaultPalette},
    {"Save pal...", 0, cmSavePalette},
};

MenuItem view2dItems[] = {
    {"Centre [Home]", 0, cmScrollHome},
    {"", mfSeparator},
    {"Save Window", 0, cmSaveWindow},
};

MenuItem view3dItems[] = {
    {"Centre   [Home]", 0, cmScrollHome},
    {"Reset 3d  [TAB]", 0, cmResetRotation},
    {"Whole object [W]", 0, cmFrameObject},
    {"", mfSeparator},
    {"Render depth  >", 0, cmRedrawPerspective, &DisplayMenu},
};

// The commands are display modes, just as the format menu's are format codes.
MenuItem displayItems[] = {
    {"Dots            ", 0, dmDots, nullptr, "[1]"},
    {"Lines           ", 0, dmLines, nullptr, "[2]"},
    {"Hidden lines    ", 0, dmHiddenLines, nullptr, "[3]"},
    {"Flat shaded     ", 0, dmFlatShaded, nullptr, "[4]"},
    {"Smooth shaded   ", 0, dmSmoothShaded, nullptr, "[5]"},
    {"By Attribute    ", 0, dmByAttribute, nullptr, "[6]"},
};

// Copies the entries the build has into items; returns their count.
int FillItems(std::span<const MenuItem> source, MenuItem* items) {
    // count is also the next free slot, so a skipped row leaves no gap: without the code exporters
    // the 14 formats shrink to 12 and WOBJ moves from slot 11 to slot 9.
    int count = 0;
    for (const MenuItem& item : source) {
        // Rows are recognised by command and not by position, so the tables can be reordered. Both
        // tables pass through both tests, so a format code must not equal the command of a system
        // item that has to stay.
        if (item.command == cmObjectInformation && !build::kHasObjectInformation) continue;
        if ((item.command == kFormatJava || item.command == kFormatOpenGl) && !build::kHasCodeExporters) {
            continue;
        }
        items[count++] = item;
    }
    return count;
}

// N comes from the array's type, so the count follows when rows are added. This suits only arrays
// that are filled completely; systemItems and formatItems could pass on empty slots as items.
template <size_t N>
void InitPullDown(Menu& menu, MenuItem (&items)[N]) {
    menu.Init(0, 0, items, static_cast<int>(N), kPullDownMargin, 0);
}

}  // namespace

// The MainWindow constructor calls this before it hands out the menus. A repeated call writes the
// same arrays and objects again, from the first slot on.
void InitMainMenus() {
    // Sub-menus first; each parent's Init then marks the menus its items open as its sub-menus
    // (a later Init of a sub-menu would keep that mark, so the order is free).
    SystemMenu.Init(0, 0, systemItems, FillItems(kSystemItems, systemItems), kPullDownMargin, 0);
    FormatMenu.Init(0, 0, formatItems, FillItems(kFormatItems, formatItems), kPullDownMargin, 0);
    InitPullDown(DisplayMenu, displayItems);
    InitPullDown(AttributeMenu, attributeItems);
    InitPullDown(FlipMenu, flipItems);
    InitPullDown(PolygonMenu, polygonItems);
    InitPullDown(FileMenu, fileItems);
    InitPullDown(DrawMenu, drawItems);
    InitPullDown(SelectMenu, selectItems);
    InitPullDown(TextMenu, textItems);
    InitPullDown(WindowMenu, windowItems);
    // No item opens the two view menus. BuildViewArea gives them to the windows, and the Front,
    // Side and Plan windows share this one object.
    InitPullDown(View2dMenu, view2dItems);
    InitPullDown(View3dMenu, view3dItems);
    MainMenuBar.Init(0, 0, barItems, static_cast<int>(std::size(barItems)), kMenuBarMargin, mnBar);
}
