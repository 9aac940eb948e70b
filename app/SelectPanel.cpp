// The Select tool's panel: the mode, connect and kind icons and the copies count.
#include <algorithm>
#include <memory>

#include "app/AppState.h"
#include "app/ToolPanels.h"
#include "gfx/DriverTable.h"
#include "records/UiFont.h"
#include "ui/IconPalette.h"
#include "ui/Spinner.h"
#include "views/EditView.h"
#include "views/ViewSet.h"

namespace {

constexpr int kCell = 20;
// Sixteen rows of two bytes, one bit for each pixel.
constexpr int kIconBytes = 32;

// A 16 x 16 icon from sixteen rows of sixteen characters, '#' for a set pixel.
struct IconArt {
    const char* rows[16];
};
// Packs each row into two bytes with the leftmost pixel in the highest bit: a '#' at x = 10 of row
// 2 goes into byte 2 * 2 + 10 / 8 = 5 as 0x80 >> 2 = 0x20. The icon tables below are constexpr, so
// this runs while compiling, and a row so short that the loop would read past its terminator does
// not build.
constexpr std::array<uint8_t, kIconBytes> IconFrom(const IconArt& art) {
    std::array<uint8_t, kIconBytes> bits{};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (art.rows[y][x] == '#') bits[y * 2 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    return bits;
}
template <size_t N>
constexpr std::array<uint8_t, N * kIconBytes> IconsFrom(const IconArt (&art)[N]) {
    std::array<uint8_t, N * kIconBytes> all{};
    for (size_t i = 0; i < N; ++i) {
        // Icon i fills the 32 bytes from i * 32 on, so the third one starts at byte 64 and the
        // order of the art is kept.
        const std::array<uint8_t, kIconBytes> one = IconFrom(art[i]);
        for (int k = 0; k < kIconBytes; ++k) all[i * kIconBytes + k] = one[k];
    }
    return all;
}

// Four arrows, a turning arrow, a figure.
constexpr IconArt kModeArt[3] = {
    {{"       ##       ", "      ####      ", "     ######     ", "       ##       ", "       ##       ",
      "  #    ##    #  ", " ##    ##    ## ", "################", "################", " ##    ##    ## ",
      "  #    ##    #  ", "       ##       ", "       ##       ", "     ######     ", "      ####      ",
      "       ##       "}},
    {{"     ######     ", "   ##      ##   ", "  #          #  ", " #            # ", " #            # ",
      "#              #", "#              #", "#              #", "#            # #", "#             ##",
      " #         #####", " #              ", "  #             ", "   ##      #    ", "     ######     ",
      "                "}},
    {{"      ###       ", "      ###       ", "       #        ", "   #########    ", "       #     #  ",
      "       #      # ", "       #        ", "       #        ", "      # #       ", "     #   #      ",
      "    #     #     ", "   #       #    ", "  #         #   ", "  #         #   ", " ##         ##  ",
      "                "}},
};
constexpr IconArt kConnectArt[1] = {
    {{"                ", "                ", "  ############  ", "  #          #  ", "  #          #  ",
      "  #          #  ", "  #          #  ", "  #          #  ", "  #          #  ", "  #          #  ",
      "  #          #  ", "  #          #  ", "  #          #  ", "  ############  ", "                ",
      "                "}},
};
// A node with a line, a shape.
constexpr IconArt kKindArt[2] = {
    {{"                ", "                ", " ###            ", " ###            ", " ####           ",
      "    ##          ", "     ##         ", "      ##        ", "       ##       ", "        ##      ",
      "         ##     ", "          ##    ", "           ##   ", "            ##  ", "             ## ",
      "                "}},
    {{"                ", "      ####      ", "    ##    ##    ", "   #        #   ", "  #          #  ",
      "  #          #  ", " #            # ", " #            # ", " #            # ", "  #          #  ",
      "  #          #  ", "   #        #   ", "    ##    ##    ", "      ####      ", "                ",
      "                "}},
};

// These tables live for the whole run, so the pointers the constructor hands to the icon palettes
// stay valid.
constexpr std::array<uint8_t, 3 * kIconBytes> kModeIcons = IconsFrom(kModeArt);
constexpr std::array<uint8_t, kIconBytes> kConnectIcon = IconsFrom(kConnectArt);
constexpr std::array<uint8_t, 2 * kIconBytes> kKindIcons = IconsFrom(kKindArt);

// One command for each icon, in the order of kModeArt and of the states set in the constructor;
// reordering one list means reordering the others. The command code is also the mode itself:
// ChangeMode stores it in AppState.SelectMode and TitleFor chooses by it.
constexpr uint16_t kModeCommands[3] = {kSelectMoveResize, kSelectRotate, kSelectDeform};
constexpr uint16_t kConnectCommands[1] = {cmConnectCopies};
constexpr uint16_t kKindCommands[2] = {kSelectByRectangle, kSelectByShape};

// The redraw after a mode change covers the part of the title after the common "Select: ": from
// x1 + 69 on with a font of fixed 8-pixel glyphs, from where the proportional interface font
// ends that prefix otherwise (a fixed 69 would leave pieces of the old title's first letter), to
// x1 + 160 or the end of the longest title.
constexpr int kTitleX = 5;
constexpr int kTitleChangeLeft = 69;
constexpr int kTitleChangeRight = 160;
constexpr std::string_view kTitlePrefix = "Select: ";

}  // namespace

// The result points to a string literal, so it stays valid without a copy. A value other than
// rotate or deform gets the move and resize title, which is also the one the panel starts with.
std::string_view SelectPanel::TitleFor(uint16_t mode) {
    switch (mode) {
        case kSelectRotate:
            return "Select: Rotate";
        case kSelectDeform:
            return "Select: Deform";
        default:
            return "Select: Move/Resize";
    }
}

SelectPanel::SelectPanel(const Rect& bounds, int menuBarShare)
    : ToolPanel(bounds, TitleFor(kSelectMoveResize), menuBarShare) {
    // The first mode and the first kind start pressed and the connect toggle released, without a
    // look at AppState, so the stored mode, kind and ConnectCopies have to agree with this when a
    // panel is made.
    modeStates_ = {csRadio | csDown, csRadio, csRadio};
    connectStates_ = {csToggle};
    kindStates_ = {csRadio | csDown, csRadio};
    modeIcons =
        Insert(*this, std::make_unique<IconPalette>(X(187), Y(6), 3, 1, kCell, kCell, kModeIcons.data(),
                                                    modeStates_.data(), kModeCommands));
    connectIcon =
        Insert(*this, std::make_unique<IconPalette>(X(256), Y(6), 1, 1, kCell, kCell, kConnectIcon.data(),
                                                    connectStates_.data(), kConnectCommands));
    kindIcons =
        Insert(*this, std::make_unique<IconPalette>(X(287), Y(6), 2, 1, kCell, kCell, kKindIcons.data(),
                                                    kindStates_.data(), kKindCommands));
    // The spinner is given the address of AppState.CopiesCount itself, viewed as an int16_t, which
    // is why HandleEvent has no case for the count. The field has to stay 16 bits wide for this
    // cast to hold.
    copiesSpinner =
        Insert(*this, std::make_unique<Spinner>(X(389), Y(6), 55, 16, 8, 1, 30,
                                                reinterpret_cast<int16_t*>(&AppState.CopiesCount)));
    AddLabel(392, 26, "Copies");
}

// The base class sees the event first, and only what is still a command afterwards is looked at
// here. A panel that is not in front, or that does not know the command, returns with the event
// unmarked; a command handled here is cleared at the end so that it is not acted on twice.
void SelectPanel::HandleEvent(Event& event) {
    ToolPanel::HandleEvent(event);
    if (event.what != evCommand || !InFront()) return;
    const uint16_t command = event.command;
    switch (command) {
        case kSelectMoveResize:
        case kSelectRotate:
        case kSelectDeform:
            ChangeMode(command);
            break;
        case kSelectByRectangle:
        case kSelectByShape:
            AppState.SelectKind = static_cast<uint8_t>(command);
            break;
        case cmConnectCopies:
            AppState.ConnectCopies = !AppState.ConnectCopies;
            break;
        default:
            return;
    }
    event.what = 0;
}

void SelectPanel::ChangeMode(uint16_t mode) {
    if (mode == AppState.SelectMode) return;
    // The box is drawn in XOR: drawing it again in the old mode takes it off, drawing it once more
    // after the change shows the new mode's frame.
    AppState.DrawPasses = dpSelectionBox;
    RedrawAllViews();
    // The mode changes exactly between the two redraws: set before the first, the old frame would
    // not be drawn over itself and would stay on the screen.
    AppState.SelectMode = mode;
    RedrawAllViews();
    // Without this, later redraws would still be limited to the selection box.
    AppState.DrawPasses = dpAll;
    title = std::string(TitleFor(mode));
    // The prefix has 8 characters, so with 8-pixel glyphs both values are 5 + 64 = 69; a prefix
    // only 50 pixels wide moves the left edge to 55.
    const int left = std::min(kTitleChangeLeft, kTitleX + TextWidth(kTitlePrefix));
    // The longest title is measured rather than the new one, so that the end of a longer old title
    // is wiped too. With 8-pixel glyphs its 19 characters give 5 + 152 + 1 = 158, and 160 is used.
    const int right = std::max(kTitleChangeRight, kTitleX + TextWidth(TitleFor(kSelectMoveResize)) + 1);
    // The scope object needs its name: an unnamed one would be gone before DrawView runs.
    const ClipScope clipScope(Rect{static_cast<int16_t>(bounds.x1 + left), bounds.y1,
                                   static_cast<int16_t>(bounds.x1 + right), bounds.y2});
    DrawView(this);
}
