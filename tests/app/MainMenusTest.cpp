// The menu tree of the main window: every item's text, flags, command, sub-menu, shortcut label
// and light, checked against one table.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/AppState.h"
#include "app/MainMenus.h"

namespace {

// Compares the menus that InitMainMenus builds with a table written out by hand. The table refers
// to the global Menu objects and to settings in AppState by address, so it checks that an item
// opens that very sub-menu or shows that very setting. The tests share these globals, so each
// calls InitMainMenus before it reads a menu, and the one that changes a setting calls
// ResetAppState before and after the change. Besides the table, they check the links from
// sub-menus to their parents, a second build over the first, and lights that follow a setting
// without a rebuild.
const std::string kCtrl = "\xFC\xFD";
// A cap is a pair of characters, a first and a second half. The caps are strings of their own,
// joined with +, because a hex escape takes in every hex digit after it: in one literal, \xFF
// followed by F1 would be read as the single escape \xFFF1.
const std::string kAlt = "\xFE\xFF";

struct ItemCase {
    std::string text;
    uint16_t flags;
    uint16_t command;
    const Menu* submenu;
    std::string rightText;
    // The address of the setting, not its value: two settings that are both off would compare
    // equal by value, but not by address. Null for an item without a light.
    const bool* light;
};

struct MenuCase {
    const char* name;
    const Menu* menu;
    uint8_t margin;
    bool bar;
    // Lists the separators too, since the position in this list is the index into the menu's own
    // items.
    std::vector<ItemCase> items;
};

// Printable form of a text with key caps, for failure messages.
std::string Visible(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Plain char may be signed; 0xFC would then be -4, match none of the cap codes and be
        // taken for a control character below 32.
        const auto u = static_cast<unsigned char>(c);
        // The first half of a cap prints nothing and the second half prints the name, so the pair
        // gives one word: kCtrl + "U" becomes {CTRL}U.
        if (u == 0xFC || u == 0xFE) continue;
        // Other codes below 32 come out in decimal: "\x18" + kAlt + "BKSP" reads {24}{ALT}BKSP.
        if (u == 0xFD)
            out += "{CTRL}";
        else if (u == 0xFF)
            out += "{ALT}";
        else if (u < 32)
            out += "{" + std::to_string(u) + "}";
        else
            out += c;
    }
    // The quotes show trailing spaces, which many item texts are padded with and which the
    // comparison counts.
    return "\"" + out + "\"";
}

// An item that only opens a sub-menu has command 0, while "Load..", "Save as..", "Append.." and
// "Render depth  >" carry both a command and a sub-menu. A separator has an empty text and command
// 0, so its flag alone tells it from a blank item. A change to an item's text, spaces included, or
// to its number has to be made here as well.
std::vector<MenuCase> ExpectedMenus() {
    const uint16_t format = mfBoxed | mfCentred;
    return {
        {"bar",
         &MainMenuBar,
         2,
         true,
         {{"\x09", 0, 0, &SystemMenu, "", nullptr},
          {"File", 0, 0, &FileMenu, "", nullptr},
          {"Draw", 0, 0, &DrawMenu, "", nullptr},
          {"Select", 0, 0, &SelectMenu, "", nullptr},
          {"Text", 0, 0, &TextMenu, "", nullptr},
          {"Window", 0, 0, &WindowMenu, "", nullptr}}},
        {"system",
         &SystemMenu,
         3,
         false,
         {{"About", 0, 1013, nullptr, "", nullptr},
          {"Refresh display", 0, 1012, nullptr, "", nullptr},
          {"Object information", 0, 1015, nullptr, "", nullptr},
          {"Help!", 0, 1076, nullptr, "F1", nullptr}}},
        {"file",
         &FileMenu,
         3,
         false,
         {{"New..     ", 0, 1005, nullptr, kAlt + "F1", nullptr},
          {"Load..    ", 0, 1007, &FormatMenu, kAlt + "F2", nullptr},
          {"Save      ", 0, 400, nullptr, kAlt + "F5", nullptr},
          {"Save as.. ", 0, 1008, &FormatMenu, kAlt + "F3", nullptr},
          {"Append..  ", 0, 1009, &FormatMenu, kAlt + "F6", nullptr},
          {"", mfSeparator, 0, nullptr, "", nullptr},
          {"Print..", mfDisabled, 1010, nullptr, "", nullptr},
          {"Exit      ", 0, 1004, nullptr, kAlt + "F4", nullptr}}},
        {"format",
         &FormatMenu,
         3,
         false,
         {{"3d", format, 1279, nullptr, "", nullptr},
          {"POV", format, 1281, nullptr, "", nullptr},
          {"RWX", format, 1280, nullptr, "", nullptr},
          {"OBJ", format, 1282, nullptr, "", nullptr},
          {"PLG", format, 1285, nullptr, "", nullptr},
          {"GEO", format, 1283, nullptr, "", nullptr},
          {"VRML", format, 1284, nullptr, "", nullptr},
          {"3ds", format, 1286, nullptr, "", nullptr},
          {"GOR", format, 1287, nullptr, "", nullptr},
          {"JAVA", format, 1289, nullptr, "", nullptr},
          {"OPENGL", format, 1290, nullptr, "", nullptr},
          {"WOBJ", format, 1291, nullptr, "", nullptr},
          {"STL", format, 1292, nullptr, "", nullptr},
          {"GLTF", format, 1293, nullptr, "", nullptr}}},
        {"draw",
         &DrawMenu,
         3,
         false,
         {{"Undo     ", 0, 7152, nullptr, kCtrl + "U", nullptr},
          {"Back     ", 0, 7170, nullptr, kAlt + "BKSP", nullptr},
          {"Forward  ", 0, 7171, nullptr, "\x18" + kAlt + "BKSP", nullptr},
          {"", mfSeparator, 0, nullptr, "", nullptr},
          {"Select   ", 0, 6140, nullptr, kCtrl + "S", nullptr},
          {"Square   ", 0, 6141, nullptr, kCtrl + "Q", nullptr},
          {"Cube     ", 0, 6142, nullptr, kCtrl + "C", nullptr},
          {"Dot      ", 0, 6143, nullptr, kCtrl + "D", nullptr},
          {"Liner    ", 0, 6144, nullptr, kCtrl + "L", nullptr},
          {"Cone     ", 0, 6145, nullptr, kCtrl + "O", nullptr},
          {"Circle   ", 0, 6146, nullptr, kCtrl + "I", nullptr},
          {"Cylinder ", 0, 6147, nullptr, kCtrl + "R", nullptr},
          {"Sphere   ", 0, 6148, nullptr, kCtrl + "P", nullptr},
          {"Rotate   ", 0, 6149, nullptr, kCtrl + "F", nullptr},
          {"Text     ", 0, 6151, nullptr, kCtrl + "T", nullptr},
          {"Grid     ", 0, 6150, nullptr, kCtrl + "G", nullptr}}},
        {"select",
         &SelectMenu,
         3,
         false,
         {{"Select all     ", 0, 7200, nullptr, kAlt + "J", nullptr},
          {"Show All Nodes ", mfLight, 1078, nullptr, kAlt + "N", &AppState.ShowAllNodes},
          {"Sticky mouse ", mfLight, 2006, nullptr, kAlt + "N", &AppState.StickyMouse},
          {"Copy           ", 0, 7250, nullptr, kAlt + "C", nullptr},
          {"Clear          ", 0, 7155, nullptr, kAlt + "L", nullptr},
          {"Delete         ", 0, 1018, nullptr, "del", nullptr},
          {"Merge          ", 0, 7156, nullptr, kAlt + "M", nullptr},
          {"Flip object       ", 0, 0, &FlipMenu, ">", nullptr},
          {"Polygons          ", 0, 0, &PolygonMenu, ">", nullptr}}},
        {"flip",
         &FlipMenu,
         3,
         false,
         {{kCtrl + "X", mfBoxed, 7158, nullptr, "", nullptr},
          {kCtrl + "Y", mfBoxed, 7159, nullptr, "", nullptr},
          {kCtrl + "Z", mfBoxed, 7160, nullptr, "", nullptr}}},
        {"polygon",
         &PolygonMenu,
         3,
         false,
         {{"QuadDivide   " + kAlt + "Q", 0, 7161, nullptr, "", nullptr},
          {"Triangulate  " + kAlt + "T", 0, 7162, nullptr, "", nullptr},
          {"Split        " + kAlt + "D", 0, 7163, nullptr, "", nullptr},
          {"Flip normals " + kAlt + "F", 0, 7306, nullptr, "", nullptr},
          {"Add          " + kAlt + "Y", 0, 7252, nullptr, "", nullptr},
          {"Delete     BKSPC", 0, 7310, nullptr, "", nullptr},
          {"Set Attributes >", 0, 0, &AttributeMenu, "", nullptr}}},
        {"attribute",
         &AttributeMenu,
         3,
         false,
         {{"Double sided ", 0, 7300, nullptr, kAlt + "B", nullptr},
          {"Single sided ", 0, 7301, nullptr, kAlt + "S", nullptr},
          {"Smooth       ", 0, 7302, nullptr, kAlt + "V", nullptr},
          {"Flat         ", 0, 7303, nullptr, kAlt + "O", nullptr},
          {"Outline      ", 0, 7305, nullptr, "", nullptr},
          {"Solid        ", 0, 7304, nullptr, "", nullptr}}},
        {"text", &TextMenu, 3, false, {{"Load font", 0, 1059, nullptr, "", nullptr}}},
        {"window",
         &WindowMenu,
         3,
         false,
         {{"Grid    ", mfLight, 1054, nullptr, kAlt + "G ", &AppState.GridOn},
          {"Default pal", 0, 1055, nullptr, "", nullptr},
          {"Save pal...", 0, 2001, nullptr, "", nullptr}}},
        {"2D view",
         &View2dMenu,
         3,
         false,
         {{"Centre [Home]", 0, 16, nullptr, "", nullptr},
          {"", mfSeparator, 0, nullptr, "", nullptr},
          {"Save Window", 0, 201, nullptr, "", nullptr}}},
        {"3D view",
         &View3dMenu,
         3,
         false,
         {{"Centre   [Home]", 0, 16, nullptr, "", nullptr},
          {"Reset 3d  [TAB]", 0, 200, nullptr, "", nullptr},
          {"Whole object [W]", 0, 203, nullptr, "", nullptr},
          {"", mfSeparator, 0, nullptr, "", nullptr},
          {"Render depth  >", 0, 328, &DisplayMenu, "", nullptr}}},
        {"display",
         &DisplayMenu,
         3,
         false,
         {{"Dots            ", 0, 130, nullptr, "[1]", nullptr},
          {"Lines           ", 0, 131, nullptr, "[2]", nullptr},
          {"Hidden lines    ", 0, 132, nullptr, "[3]", nullptr},
          {"Flat shaded     ", 0, 135, nullptr, "[4]", nullptr},
          {"Smooth shaded   ", 0, 136, nullptr, "[5]", nullptr},
          {"By Attribute    ", 0, 133, nullptr, "[6]", nullptr}}},
    };
}

}  // namespace

TEST(MainMenus, EveryItemHasItsTextFlagsCommandSubmenuAndShortcutLabel) {
    InitMainMenus();
    // The table is a temporary; the range-for keeps it alive until the loop ends, so m stays
    // valid.
    for (const MenuCase& m : ExpectedMenus()) {
        SCOPED_TRACE(m.name);
        // Fatal, because the inner loop indexes the menu's items by the table's length: a menu
        // that is too short would be read past its end. It leaves the whole test, so the menus
        // after it in the table are not checked in that run.
        ASSERT_EQ(m.menu->count, m.items.size());
        EXPECT_EQ(m.menu->margin, m.margin);
        EXPECT_EQ(m.menu->IsBar(), m.bar);
        for (size_t i = 0; i < m.items.size(); ++i) {
            const ItemCase& want = m.items[i];
            const MenuItem& got = m.menu->items[i];
            SCOPED_TRACE(testing::Message() << "item " << i << " " << Visible(want.text));
            EXPECT_EQ(std::string(got.text), want.text) << Visible(got.text);
            EXPECT_EQ(got.flags, want.flags);
            EXPECT_EQ(got.command, want.command);
            EXPECT_EQ(got.submenu, want.submenu);
            EXPECT_EQ(std::string(got.rightText), want.rightText) << Visible(got.rightText);
            EXPECT_EQ(got.light, want.light);
            // The toolkit shows at most 20 and 10 characters.
            EXPECT_LE(got.text.size(), kMaxItemText);
            // A cap counts as two characters: the longest label in the table, "\x18" + kAlt +
            // "BKSP", takes 1 + 2 + 4 = 7 of the 10.
            EXPECT_LE(got.rightText.size(), kMaxItemRightText);
        }
    }
}

// The links have to run both ways: an item points down to its sub-menu, which the table test
// checks, and the sub-menu points back up to its parent, checked here. Nested menus are included:
// AttributeMenu's parent, PolygonMenu, is itself a sub-menu of SelectMenu.
TEST(MainMenus, SubmenusKnowTheMenuThatOpensThem) {
    InitMainMenus();
    // A menu opened from more than one item keeps the last parent that was built; it is set
    // again whenever it opens.
    struct Case {
        const Menu* submenu;
        const Menu* parent;
    };
    // FormatMenu is opened by three items, but all three are in FileMenu, so its parent is the
    // same whichever was built last.
    const Case cases[] = {{&SystemMenu, &MainMenuBar},    {&FileMenu, &MainMenuBar},
                          {&FlipMenu, &SelectMenu},       {&PolygonMenu, &SelectMenu},
                          {&AttributeMenu, &PolygonMenu}, {&DisplayMenu, &View3dMenu},
                          {&FormatMenu, &FileMenu}};
    for (const Case& c : cases) {
        EXPECT_TRUE(c.submenu->IsSubmenu());
        EXPECT_EQ(c.submenu->parent, c.parent);
    }
    // The pop-ups of the view windows and the bar itself are roots.
    for (const Menu* root : {&MainMenuBar, &View2dMenu, &View3dMenu}) EXPECT_FALSE(root->IsSubmenu());
}

// A second build must overwrite the first: if it added to what is there, SystemMenu's count would
// go from 4 to 8.
TEST(MainMenus, RebuildingGivesTheSameMenus) {
    InitMainMenus();
    const uint8_t count = SystemMenu.count;
    // A copy, not a reference: the second build writes to MainMenuBar itself, and a reference
    // would compare the new bounds with themselves.
    const Rect bar = MainMenuBar.bounds;
    InitMainMenus();
    EXPECT_EQ(SystemMenu.count, count);
    EXPECT_TRUE(Equals(MainMenuBar.bounds, bar));
    EXPECT_TRUE(FormatMenu.IsSubmenu());
}

TEST(MainMenus, LightsFollowTheSettingsTheyShow) {
    // AppState outlives a single test, so the start values are set here rather than assumed.
    ResetAppState();
    InitMainMenus();
    EXPECT_TRUE(*SelectMenu.items[1].light);   // Show All Nodes is on at start
    EXPECT_FALSE(*SelectMenu.items[2].light);  // Sticky mouse is off
    EXPECT_FALSE(*WindowMenu.items[0].light);  // the grid is off
    // Written straight to the setting with no rebuild: the item holds the setting's address, so
    // reading the light shows the change at once.
    AppState.GridOn = true;
    EXPECT_TRUE(*WindowMenu.items[0].light);
    ResetAppState();
    // The record is reset in place, so the lights still point at it.
    EXPECT_FALSE(*WindowMenu.items[0].light);
}
