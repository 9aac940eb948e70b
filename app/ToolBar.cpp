// The icon pictures of the tool bar, drawn as text art and packed at compile time.
#include "app/ToolBar.h"

#include <string_view>

#include "ui/IconPalette.h"

namespace {

// 16 rows of 16 characters; '#' is a set pixel.
using IconArt = std::array<std::string_view, 16>;

// The array length N is deduced from the table, so the result always has room for exactly that
// table's pictures, one after another in table order. Every step can run at compile time, which
// lets the byte arrays below be ready before any start-up code in other files reads them.
template <size_t N>
constexpr std::array<uint8_t, N * kIconBytes> PackIcons(const std::array<IconArt, N>& art) {
    // The braces clear all bytes first. That matters because the loop only ever ORs set pixels in
    // and never writes a clear one.
    std::array<uint8_t, N * kIconBytes> bits{};
    for (size_t icon = 0; icon < N; ++icon) {
        for (size_t row = 0; row < 16; ++row) {
            // The size test comes before the character is read. A row shorter than 16 characters
            // therefore leaves its right end clear instead of reading past the text, and an empty
            // row gives a blank line. Characters after the sixteenth are ignored.
            for (size_t column = 0; column < 16 && column < art[icon][row].size(); ++column) {
                // Any character other than '#' counts as a clear pixel, not just the space.
                if (art[icon][row][column] != '#') continue;
                // The leftmost pixel goes to the high bit. For the square (icon 1), row 2, column
                // 10, the byte is 1 * 32 + 2 * 2 + 10 / 8 = 37 and the mask is 0x80 >> 2 = 0x20.
                // That whole row, set from column 2 to 13, packs to 0x3F in byte 36 and 0xFC in
                // byte 37.
                bits[icon * kIconBytes + row * 2 + column / 8] |= static_cast<uint8_t>(0x80 >> (column % 8));
            }
        }
    }
    return bits;
}

// A picture's position here is its tool number, the same index that kToolCommands,
// InitialToolStates and the panels array of BuildToolPanels use, so moving a picture means moving
// its partners too. Too many pictures fail to compile, but too few do not: the missing ones are
// filled with empty rows and pack to blank icons.
constexpr std::array<IconArt, kToolCount> kToolArt = {{
    {"                ", "   #            ", "   ##           ", "   ###          ", "   ####         ",
     "   #####        ", "   ######       ", "   #######      ", "   ########     ", "   #####        ",
     "   ## ###       ", "   #   ##       ", "        ##      ", "        ##      ", "                ",
     "                "},  // Select: an arrow
    {"                ", "                ", "  ############  ", "  #          #  ", "  #          #  ",
     "  #          #  ", "  #          #  ", "  #          #  ", "  #          #  ", "  #          #  ",
     "  #          #  ", "  #          #  ", "  #          #  ", "  ############  ", "                ",
     "                "},  // Square
    {"                ", "      #########  ", "     #       ##  ", "    #       # #  ", "   #       #  #  ",
     "  #########   #  ", "  #       #   #  ", "  #       #   #  ", "  #       #   #  ", "  #       #  #   ",
     "  #       # #    ", "  #       ##     ", "  #########      ", "                ", "                ",
     "                "},  // Cube
    {"                ", "                ", "                ", "                ", "                ",
     "      ####      ", "     ######     ", "     ######     ", "     ######     ", "     ######     ",
     "      ####      ", "                ", "                ", "                ", "                ",
     "                "},  // Dot
    {"                ", "             ## ", "            ### ", "           ###  ", "          ###   ",
     "         ###    ", "        ###     ", "       ###      ", "      ###       ", "     ###        ",
     "    ###         ", "   ###          ", "  ###           ", "  ##            ", "                ",
     "                "},  // Line
    {"                ", "       ##       ", "       ##       ", "      #  #      ", "      #  #      ",
     "     #    #     ", "     #    #     ", "    #      #    ", "    #      #    ", "   #        #   ",
     "   #        #   ", "  #          #  ", "  ##        ##  ", "    ########    ", "                ",
     "                "},  // Cone
    {"                ", "                ", "     ######     ", "   ##      ##   ", "  #          #  ",
     "  #          #  ", " #            # ", " #            # ", " #            # ", " #            # ",
     "  #          #  ", "  #          #  ", "   ##      ##   ", "     ######     ", "                ",
     "                "},  // Circle
    {"                ", "    ########    ", "  ##        ##  ", "  ##        ##  ", "  # ######## #  ",
     "  #          #  ", "  #          #  ", "  #          #  ", "  #          #  ", "  #          #  ",
     "  #          #  ", "  #          #  ", "  ##        ##  ", "    ########    ", "                ",
     "                "},  // Cylinder
    {"                ", "     ######     ", "   ##  #   ##   ", "  #   #     #   ", "  #  #       #  ",
     " #   #       ## ", " ############## ", " #   #       ## ", " #   #       #  ", "  #  #       #  ",
     "  #   #     #   ", "   ##  #   ##   ", "     ######     ", "                ", "                ",
     "                "},  // Sphere
    {"                ", "    ########    ", "     #    #     ", "      #  #      ", "      #  #      ",
     "     #    #     ", "    #      #    ", "   #        #   ", "   #        #   ", "   #        #   ",
     "    #      #    ", "     #    #     ", "    ########    ", "   ##########   ", "                ",
     "                "},  // Rotated form: a turned vase
    {"                ", " #### #### #### ", " #  # #  # #  # ", " #### #### #### ", "                ",
     " #### #### #### ", " #  # #  # #  # ", " #### #### #### ", "                ", " #### #### #### ",
     " #  # #  # #  # ", " #### #### #### ", "                ", "                ", "                ",
     "                "},  // Grid
    {"                ", "  ############  ", "  ############  ", "  #    ##    #  ", "       ##       ",
     "       ##       ", "       ##       ", "       ##       ", "       ##       ", "       ##       ",
     "       ##       ", "       ##       ", "      ####      ", "                ", "                ",
     "                "},  // Text: the letter T
}};

// The order follows the cell constants kModeZoomIn to kModeNew and must match kModeCommands and
// InitialModeStates. As a check of the packing, the first lettered row of UNDO sets columns 0, 2,
// 4, 7, 9, 10 and 14, which gives 0xA9 and 0x62. It is row 5 of cell 2, so these land in bytes 2 *
// 32 + 5 * 2 = 74 and 75.
constexpr std::array<IconArt, kModeIconCount> kModeArt = {{
    {"                ", "   #####        ", "  #     #       ", " #   #   #      ", " #   #   #      ",
     " # ##### #      ", " #   #   #      ", " #   #   #      ", "  #     #       ", "   ######       ",
     "        ###     ", "         ###    ", "          ###   ", "           ##   ", "                ",
     "                "},  // zoom in: a magnifier with plus
    {"                ", "   #####        ", "  #     #       ", " #       #      ", " #       #      ",
     " # ##### #      ", " #       #      ", " #       #      ", "  #     #       ", "   ######       ",
     "        ###     ", "         ###    ", "          ###   ", "           ##   ", "                ",
     "                "},  // zoom out: a magnifier with minus
    {"                ", "                ", "                ", "                ", "                ",
     "# # #  # ##   # ", "# # ## # # # # #", "# # # ## # # # #", "# # #  # # # # #", " #  #  # ##   # ",
     "                ", "                ", "                ", "                ", "                ",
     "                "},  // undo: the word UNDO in small letters
    {"                ", " # # # # # # #  ", "                ", " # # # # # # #  ", "                ",
     " # # # # # # #  ", "                ", " # # # # # # #  ", "                ", " # # # # # # #  ",
     "                ", " # # # # # # #  ", "                ", " # # # # # # #  ", "                ",
     "                "},  // grid: a field of dots
    {"                ", " ###        ### ", " # ########## # ", " ###        ### ", "  #          #  ",
     "  #          #  ", "  #          #  ", "  #          #  ", "  #          #  ", "  #          #  ",
     "  #          #  ", " ###        ### ", " # ########## # ", " ###        ### ", "                ",
     "                "},  // nodes: a shape with its vertex markers
    {"                ", " ##          ## ", "  ##  ####  ##  ", "   ####  ####   ", "   ###    ###   ",
     "  #  ##  ##  #  ", "  #   ####   #  ", "  #    ##    #  ", "  #   ####   #  ", "  #  ##  ##  #  ",
     "   ###    ###   ", "   ####  ####   ", "  ##  ####  ##  ", " ##          ## ", "                ",
     "                "},  // new object: a crossed shape
}};

}  // namespace

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be private to its own source file. Only the packed bytes are exported,
// while the text art stays local to this one.
const std::array<uint8_t, kToolCount* kIconBytes> kToolIcons = PackIcons(kToolArt);
// Cell c starts at byte 32 * c, so the nodes picture, cell 4, begins at byte 128 of the 192.
const std::array<uint8_t, kModeIconCount* kIconBytes> kModeIcons = PackIcons(kModeArt);

// Entry i must be the command for tool i, because the cell's picture and its command are matched
// by index alone. If kToolCount grows without a new entry here, the array still compiles and the
// added cell gets command 0.
const std::array<uint16_t, kToolCount> kToolCommands = {
    ToolCommand(0), ToolCommand(1), ToolCommand(2), ToolCommand(3), ToolCommand(4),  ToolCommand(5),
    ToolCommand(6), ToolCommand(7), ToolCommand(8), ToolCommand(9), ToolCommand(10), ToolCommand(11),
};

// These are in the cell order of kModeArt. A swapped pair would still compile, but a picture would
// then carry another cell's command.
const std::array<uint16_t, kModeIconCount> kModeCommands = {cmZoomIn,     cmZoomOut,      cmUndo,
                                                            cmGridToggle, cmShowAllNodes, cmNew};

// The array is returned by value, so a caller gets its own copy to change as cells are pressed,
// and a later call gives the starting states again.
std::array<uint8_t, kToolCount> InitialToolStates() {
    std::array<uint8_t, kToolCount> states{};
    states.fill(csRadio);
    // This has to follow the fill, which would otherwise wipe the down flag. Exactly one radio
    // cell starts down, and it is tool 0, whose panel BuildToolPanels leaves in front, so the
    // icons and the option strip agree at start.
    states[0] = csRadio | csDown;
    return states;
}

// The list is positional: entries 3 and 4 are the toggles for the grid and the nodes, so a cell
// added or moved in the mode tables needs the same change here.
std::array<uint8_t, kModeIconCount> InitialModeStates() {
    return {csMomentary, csMomentary, csMomentary, csToggle, csToggle | csDown, csMomentary};
}
