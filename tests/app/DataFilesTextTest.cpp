// The shipped texts of the notice windows (About, Help, the start-up notice): carriage-return
// lines that the text viewer can show, valid markup, lines that fit their window in the shipped
// interface font, and a help text that explains every key, menu and format of the program.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "records/UiFont.h"

namespace {

const std::string kDataDir = std::string(VORLIN_SOURCE_DIR) + "/data/";

std::string ReadText(const std::string& name) {
    std::ifstream in(kDataDir + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char ch : text) {
        if (ch == '\r')
            lines.emplace_back();
        else
            lines.back() += ch;
    }
    return lines;
}

// The pen position after a line, moved as the viewer moves it: a markup sequence takes the
// advance of "^" minus the advance of the character before it.
int LineWidth(const std::string& line) {
    int pen = 0;
    int previous = CharAdvance('\r');
    for (size_t i = 0; i < line.size(); ++i) {
        uint8_t c = uint8_t(line[i]);
        if (c == '^') {
            i += (i + 1 < line.size() && (line[i + 1] == 'C' || line[i + 1] == 'c')) ? 2 : 1;
            pen += CharAdvance('^') - previous;
            previous = CharAdvance('^');
            continue;
        }
        pen += CharAdvance(c);
        previous = CharAdvance(c);
    }
    return pen;
}

// Markup letters the viewer knows; ^C takes a colour letter A to P.
bool ValidMarkup(const std::string& text, std::string& bad) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '^') continue;
        char code = i + 1 < text.size() ? text[i + 1] : '\0';
        bool ok = std::string("BbIiUuL").find(code) != std::string::npos && code != '\0';
        if (code == 'C' || code == 'c') {
            char colour = i + 2 < text.size() ? text[i + 2] : '\0';
            ok = (colour >= 'A' && colour <= 'P') || (colour >= 'a' && colour <= 'p');
        }
        if (!ok) {
            bad = text.substr(i, 12);
            return false;
        }
    }
    return true;
}

struct ShownText {
    const char* name;
    int widthPx;  // room for a line in the viewer of its window
};

// The notice windows are 400 (help), 300 (about) and 500 (start-up notice) pixels wide; their
// viewers are 30 pixels narrower and the glyphs start 4 pixels in, clipped 2 before the edge.
const ShownText kTexts[] = {{"help.txt", 364}, {"info.txt", 264}, {"register.txt", 464}};

// A text with its markup taken out, its lines joined and its runs of blanks made single, as one
// string to search.
std::string PlainText(const std::string& name) {
    std::string text = ReadText(name), plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^') {
            i += (i + 1 < text.size() && (text[i + 1] == 'C' || text[i + 1] == 'c')) ? 2 : 1;
            continue;
        }
        const char ch = text[i] == '\r' ? ' ' : text[i];
        if (ch != ' ' || (!plain.empty() && plain.back() != ' ')) plain += ch;
    }
    return plain;
}

}  // namespace

TEST(ShippedTexts, AreCarriageReturnLinesWithValidMarkup) {
    for (const ShownText& t : kTexts) {
        SCOPED_TRACE(t.name);
        std::string text = ReadText(t.name);
        ASSERT_FALSE(text.empty());
        EXPECT_LE(text.size(), 65534u);  // the largest text the viewer loads
        EXPECT_EQ(text.find('\n'), std::string::npos) << "line feeds would shift the lines";
        EXPECT_EQ(text.find('\0'), std::string::npos);
        std::string bad;
        EXPECT_TRUE(ValidMarkup(text, bad)) << bad;
    }
}

TEST(ShippedTexts, FitTheirWindowsInTheShippedFont) {
    ResetUiFont();
    ASSERT_TRUE(LoadUiFont(kDataDir + "sansf16b.fnt"));
    for (const ShownText& t : kTexts) {
        SCOPED_TRACE(t.name);
        for (const std::string& line : Lines(ReadText(t.name))) EXPECT_LE(LineWidth(line), t.widthPx) << line;
    }
    ResetUiFont();
}

TEST(ShippedHelp, ExplainsEveryKeyOfTheKeyTables) {
    // Every key is a bold term of a definition; the letters of the third table act with or
    // without Alt, and the help lists them by their letter.
    const std::string help = ReadText("help.txt");
    const char* keys[] = {// first table
                          "+", "-", "Backspace", "Ctrl+Backspace", "\xF2",
                          // second table (Ctrl held)
                          "Ctrl+S", "Ctrl+Q", "Ctrl+C", "Ctrl+D", "Ctrl+L", "Ctrl+O", "Ctrl+I", "Ctrl+R",
                          "Ctrl+P", "Ctrl+G", "Ctrl+T", "Ctrl+U", "Ctrl+X", "Ctrl+Y", "Ctrl+Z",
                          // the history's keys
                          "Alt+Backspace", "Shift+Alt+Backspace",
                          // third table (scan codes)
                          "J", "T", "Q", "C", "L", "N", "A", "Y", "S", "F", "V", "O", "B", "F1", "Alt+F4",
                          "Alt+F3", "Alt+F1", "Alt+F2", "Alt+F5", "Alt+F6", "G", "Alt+-", "Alt+=", "Del", "M",
                          // the views
                          "Home", "Tab", "w", "a and z", ", and .", "x and c", "s and S", "1 to 6"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        EXPECT_NE(help.find(std::string("^B") + key + "^B"), std::string::npos);
    }
}

TEST(ShippedHelp, ExplainsTheMenusFormatsModesAndGestures) {
    const std::string help = PlainText("help.txt");
    const char* terms[] = {
        // menus and their items
        "About", "Refresh display", "Object information", "Help!", "New..", "Load..", "Save", "Save as..",
        "Append..", "Print..", "Exit", "Undo", "Back", "Forward", "Undo and the history", "Select all",
        "Show All Nodes", "Sticky mouse", "Copy", "Clear", "Delete", "Merge", "Flip object", "QuadDivide",
        "Triangulate", "Split", "Flip normals", "Add", "Set Attributes", "Double sided", "Single sided",
        "Smooth", "Flat", "Outline", "Solid", "Load font", "Grid", "Default pal", "Save pal", "Centre",
        "Save Window", "Reset 3d", "Whole object", "Render depth",
        // tools and their options
        "Square", "Cube", "Dot", "Line", "Cone", "Circle", "Cylinder", "Sphere", "Rotated form",
        "Rotate Around", "Sine Wave", "Heightmap", "Load Map", "Checkered", "3D text", "Move/Resize",
        "Rotate", "Deform", "Connect", "Copies", "Poly>", "Surface Attributes", "Abs. Colour", "OutLined",
        "Smooth Shaded", "Apply All", "Dismis", "colour editor",
        // formats
        "3d", "RWX", "OBJ", "GEO", "GOR", "3ds", "JAVA", "OPENGL", "POV", "VRML", "PLG", "GLTF", "glTF 2.0",
        // display modes
        "Dots", "Lines", "Hidden lines", "Flat shaded", "Smooth shaded", "By Attribute",
        // gestures
        "left Shift key", "right button", "both buttons", "Shift+Ctrl", "3D cursor",
        // start-up
        "VORL_dir", "KIVO_fontdir", "v5"};
    for (const char* term : terms) {
        SCOPED_TRACE(term);
        EXPECT_NE(help.find(term), std::string::npos);
    }
}

TEST(ShippedAbout, NamesTheProgramItsVersionAndTheFontCredits) {
    std::string about = PlainText("info.txt");
    for (const char* term : {"Vorlin V2.45", "Licence", "Terminus Font", "Dimitar Toshkov Zhekov",
                             "SIL Open Font License", "Hershey", "James Hurt"}) {
        SCOPED_TRACE(term);
        EXPECT_NE(about.find(term), std::string::npos);
    }
}

TEST(ShippedTexts, HelpKeepsShortRemarksOnOneLine) {
    // The wrapping's padding (" ^I ^I" before a continued line) would stand inside the remark for
    // anyone reading the file itself.
    const std::string help = ReadText("help.txt");
    EXPECT_NE(help.find("(asks first)"), std::string::npos);
    EXPECT_EQ(help.find("(asks\r"), std::string::npos);
}
