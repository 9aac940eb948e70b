/*
 * Builds small PCX files in memory, writes each to a temporary path and compares the pixels, image
 * kind and palette use that LoadPicture produces with values worked out by hand. PcxFile holds the
 * header fields and the already encoded rows; Bytes lays them out as a file, Load stores and loads
 * it, and Row turns either image kind back into plain pixel values. Loading depends on global
 * state: ColourCount decides the kind when the mode leaves it to the display, and translated
 * pictures take palette entries. Tests that check colours therefore call StartPalette before
 * loading, and PaletteFreeCount shows afterwards what was taken.
 */
#include "gfx/Picture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gfx/DriverTable.h"
#include "host/Display.h"
#include "palette/Palette.h"
#include "records/ImageBuffer.h"

namespace {

using Pixels = std::vector<std::vector<int>>;

// A PCX file as the tests build it: the header fields the loader reads, the encoded rows and an
// optional trailing 256-colour palette (8-bit components).
struct PcxFile {
    // The corners are inclusive, so a picture is xmax - xmin + 1 pixels wide and the defaults
    // describe a single pixel.
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    int encoding = 1;
    int bitsPerPixel = 8;
    int bytesPerLine = 0;
    std::vector<uint8_t> headerPalette = std::vector<uint8_t>(48, 0);
    std::vector<uint8_t> rows;
    std::vector<uint8_t> palette;  // 768 bytes when present
    bool paletteMarker = true;

    // Rows are padded to an even byte count, as PCX asks: Sized(3, 2) gives xmax 2, ymax 1 and 4
    // bytes per line. Tests that need a mismatch overwrite the fields afterwards.
    static PcxFile Sized(int width, int height) {
        PcxFile pcx;
        pcx.xmax = width - 1;
        pcx.ymax = height - 1;
        pcx.bytesPerLine = width + (width & 1);
        return pcx;
    }
    // The rows are copied as they stand, without encoding or length checks, which is what lets the
    // tests describe broken files.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out(kPcxHeaderSize, 0);
        // 10 is the PCX signature byte. Fields not set here stay zero.
        out[0] = 10;
        out[1] = 5;
        out[2] = static_cast<uint8_t>(encoding);
        out[3] = static_cast<uint8_t>(bitsPerPixel);
        // Header words are stored low byte first: 32766 (0x7FFE) is written as FE 7F. Only the low
        // 16 bits are kept, so 65535 is the largest value a field can carry.
        auto word = [&out](int offset, int value) {
            out[static_cast<size_t>(offset)] = static_cast<uint8_t>(value & 0xFF);
            out[static_cast<size_t>(offset) + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
        };
        word(4, xmin);
        word(6, ymin);
        word(8, xmax);
        word(10, ymax);
        // Sixteen colours of three bytes fill offsets 16 to 63.
        std::copy(headerPalette.begin(), headerPalette.end(), out.begin() + 16);
        // One colour plane; with 8 bits per pixel a decoded byte is then a whole pixel.
        out[65] = 1;
        word(66, bytesPerLine);
        out.insert(out.end(), rows.begin(), rows.end());
        if (!palette.empty()) {
            // A false paletteMarker keeps the file's length and its colours and changes just this
            // byte, so a test can show that the marker alone decides.
            out.push_back(paletteMarker ? 12 : 0);
            out.insert(out.end(), palette.begin(), palette.end());
        }
        return out;
    }
};

class PictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep tests apart when several run at once.
        path_ = (std::filesystem::path(::testing::TempDir()) /
                 ("vorlin_picture_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pcx"))
                    .string();
        ResetDriverState();
        ResetPalette();
    }
    void TearDown() override {
        std::remove(path_.c_str());
        ResetDriverState();
        ResetPalette();
    }
    // The palette as start-up leaves it for a display of `colours` colours.
    static void StartPalette(int colours) {
        // Every display entry starts black, so no colour from an earlier test remains in the
        // display.
        for (int i = 0; i < 256; ++i) host::WriteDac(static_cast<uint8_t>(i), 0, 0, 0);
        ColourCount = static_cast<uint16_t>(colours);
        InitPalette(colours);
        // The interface colours are reserved before any picture loads, so translation must find
        // room beyond them; on 256 colours this leaves 240 free entries.
        ReservePalette(0, kInterfaceColours);
        SetPaletteRange(kDefaultPalette, 0, kInterfaceColours);
    }
    // Each call replaces the file at path_, so a test may load several pictures in turn. Empty
    // bytes still create a file of length zero, which is a different case from a missing file.
    std::unique_ptr<ImageBuffer> Load(const std::vector<uint8_t>& bytes, PictureMode mode) {
        std::FILE* out = std::fopen(path_.c_str(), "wb");
        EXPECT_NE(out, nullptr);
        if (!out) return nullptr;
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), out);
        // The file must be closed, and so flushed, before LoadPicture opens it by name.
        std::fclose(out);
        return LoadPicture(path_, mode);
    }
    std::unique_ptr<ImageBuffer> Load(const PcxFile& pcx, PictureMode mode) {
        return Load(pcx.Bytes(), mode);
    }

    // Row y of an image, whichever its kind.
    static std::vector<int> Row(const ImageBuffer& image, int y) {
        std::vector<int> row;
        // The loop runs over the image's own width, so a column added by rounding up an odd width
        // is compared too.
        for (int x = 0; x < image.width; ++x) {
            if (image.kind == ikBytePerPixel) {
                row.push_back(image.plane[0][static_cast<size_t>(y * image.bytesPerRow + x)]);
            } else {
                // In a planar image plane k supplies bit k of the pixel, and the leftmost pixel is
                // the high bit of its byte. Pixel 9 sits in byte 1 under mask 0x40; if planes 0
                // and 3 have that bit set, the value is 1 + 8 = 9.
                int value = 0;
                for (int k = 0; k < 4; ++k) {
                    const uint8_t byte = image.plane[static_cast<size_t>(k)]
                                                    [static_cast<size_t>(y * image.bytesPerRow + x / 8)];
                    if (byte & (0x80 >> (x % 8))) value |= 1 << k;
                }
                row.push_back(value);
            }
        }
        return row;
    }
    static Pixels AllRows(const ImageBuffer& image) {
        Pixels rows;
        for (int y = 0; y < image.height; ++y) rows.push_back(Row(image, y));
        return rows;
    }
    std::string path_;
};

// The padding byte of each row is not dropped: with a width of 3 the bytes 4 and 8 appear as the
// fourth column.
TEST_F(PictureTest, OddWidthIsRoundedUpToEven) {
    PcxFile pcx = PcxFile::Sized(3, 2);
    pcx.rows = {1, 2, 3, 4, 5, 6, 7, 8};
    auto image = Load(pcx, pmBytePerPixel);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->kind, ikBytePerPixel);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(AllRows(*image), (Pixels{{1, 2, 3, 4}, {5, 6, 7, 8}}));
}

// Size comes from the difference of the corners: 101 - 100 + 1 = 2 columns and 7 - 7 + 1 = 1 row.
// The origin does not shift the pixels inside the image.
TEST_F(PictureTest, HeaderOriginIsNotZero) {
    PcxFile pcx = PcxFile::Sized(2, 1);
    pcx.xmin = 100;
    pcx.xmax = 101;
    pcx.ymin = 7;
    pcx.ymax = 7;
    pcx.rows = {9, 8};
    auto image = Load(pcx, pmBytePerPixel);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(AllRows(*image), (Pixels{{9, 8}}));
}

TEST_F(PictureTest, RunsRepeatTheirValueAndAnEmptyRunGivesNothing) {
    PcxFile pcx = PcxFile::Sized(6, 1);
    // C3 07 is three 7s, C0 09 a run of none, 05 a plain pixel, C1 C8 one pixel of value C8 and 02
    // a plain pixel: 3 + 0 + 1 + 1 + 1 = 6. A value of C0 or more needs the run of one, since by
    // itself it would be read as a count.
    pcx.rows = {0xC3, 0x07, 0xC0, 0x09, 0x05, 0xC1, 0xC8, 0x02};
    auto image = Load(pcx, pmBytePerPixel);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(AllRows(*image), (Pixels{{7, 7, 7, 5, 0xC8, 2}}));
    EXPECT_EQ(DrawColour, 2);  // left at the last pixel's colour
}

// With run encoding the bytes C1 03 would be one pixel of value 3; with encoding 0 both are
// pixels.
TEST_F(PictureTest, WithoutEncodingEveryByteIsAPixel) {
    PcxFile pcx = PcxFile::Sized(4, 1);
    pcx.encoding = 0;
    pcx.rows = {0xC1, 0x03, 0xFF, 0x00};
    auto image = Load(pcx, pmBytePerPixel);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(AllRows(*image), (Pixels{{0xC1, 0x03, 0xFF, 0x00}}));
}

TEST_F(PictureTest, RowsStartAfterBytesPerLineDecodedBytes) {
    // Two spare bytes per row beyond the 2-pixel width are decoded and dropped.
    PcxFile pcx = PcxFile::Sized(2, 2);
    pcx.bytesPerLine = 4;
    pcx.rows = {1, 2, 3, 4, 0xC4, 5, 6, 7};  // row 1 is one run, then bytes that belong to no row
    auto image = Load(pcx, pmBytePerPixel);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(AllRows(*image), (Pixels{{1, 2}, {5, 5}}));
}

TEST_F(PictureTest, KindFollowsTheModeOrTheDisplay) {
    PcxFile pcx = PcxFile::Sized(10, 2);
    // CA 9 is ten 9s for row 0, then ten plain pixels follow. All values are below 16 because four
    // planes can hold no more, and a width of 10 makes the planar rows use a second byte.
    pcx.rows = {0xCA, 9, 1, 2, 3, 4, 5, 6, 7, 8, 15, 14};
    const Pixels expected = {{9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 15, 14}};
    struct Case {
        int colours;
        PictureMode mode;
        uint8_t kind;
    } cases[] = {
        {16, pmKindByDisplay, ikPlanar},   {256, pmKindByDisplay, ikBytePerPixel},
        {256, pmPlanar, ikPlanar},         {16, pmBytePerPixel, ikBytePerPixel},
        {256, pmKindMask, ikBytePerPixel},
    };
    for (const Case& c : cases) {
        // Only the colour count changes between cases; the explicit kinds must ignore it, as
        // planar on 256 colours and byte per pixel on 16 show.
        ColourCount = static_cast<uint16_t>(c.colours);
        auto image = Load(pcx, c.mode);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->kind, c.kind) << c.colours << " colours, mode " << int{c.mode};
        EXPECT_EQ(AllRows(*image), expected) << c.colours << " colours, mode " << int{c.mode};
    }
}

// A 256-colour palette whose entry v is the 8-bit colour of value v: 0 black, 1 full red,
// 2 white, 3 a colour no interface entry has, the rest a dark blue (9, 7, 25).
std::vector<uint8_t> TestPalette() {
    std::vector<uint8_t> palette(768, 0);
    // Components are quartered for the display: 252 and 255 both give 63, (40, 200, 120) gives
    // (10, 50, 30) and (36, 28, 100) gives (9, 7, 25).
    const uint8_t colours[4][3] = {{0, 0, 0}, {252, 0, 0}, {255, 255, 255}, {40, 200, 120}};
    const uint8_t rest[3] = {36, 28, 100};
    for (int v = 0; v < 256; ++v) {
        for (int k = 0; k < 3; ++k) palette[static_cast<size_t>(3 * v + k)] = v < 4 ? colours[v][k] : rest[k];
    }
    return palette;
}

PcxFile TranslatedPicture() {
    PcxFile pcx = PcxFile::Sized(6, 1);
    // 200 is above 0xC0 and so is written as a run of one. It shares its colour with value 4,
    // which lets a test check that equal colours end up in one entry.
    pcx.rows = {0, 1, 2, 3, 4, 0xC1, 200};
    pcx.palette = TestPalette();
    return pcx;
}

// The file does carry a valid palette here; the mode alone keeps it from being applied.
TEST_F(PictureTest, RawModeKeepsTheFileValuesAndTheFreeEntries) {
    StartPalette(256);
    auto image = Load(TranslatedPicture(), kHeightmapPictureMode);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(AllRows(*image), (Pixels{{0, 1, 2, 3, 4, 200}}));
    EXPECT_EQ(PaletteFreeCount(), 240);
}

// With 16 colours the pixels take the closest interface colour, so the result stays within 0 to 15
// and values 4 and 200 both become 8.
TEST_F(PictureTest, TranslationOnSixteenColoursGivesTheNearestInterfaceColours) {
    StartPalette(16);
    auto image = Load(TranslatedPicture(), kWarningPictureMode);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->kind, ikPlanar);
    // Full red (63, 0, 0) is nearest to the red interface colour 14, white is 7; (10, 50, 30)
    // costs 26*3 + 14*30 + 12*1 = 510 from the green 11; the dark blue (9, 7, 25) is nearest to 8.
    EXPECT_EQ(AllRows(*image), (Pixels{{0, 14, 7, 11, 8, 8}}));
}

TEST_F(PictureTest, TranslationOnTwoHundredFiftySixColoursAllocatesEntries) {
    StartPalette(256);
    auto image = Load(TranslatedPicture(), kWarningPictureMode);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->kind, ikBytePerPixel);
    const std::vector<int> row = Row(*image, 0);
    const std::vector<uint8_t> palette = TestPalette();
    // The pixel values as stored in the file, needed to find the colour each loaded pixel started
    // from, since translation has replaced them.
    const int values[] = {0, 1, 2, 3, 4, 200};
    for (int x = 0; x < 6; ++x) {
        const PaletteColour c = GetColour(static_cast<uint8_t>(row[static_cast<size_t>(x)]));
        const int v = values[x];
        EXPECT_EQ(c.red, palette[static_cast<size_t>(3 * v)] / 4) << "pixel " << x;
        EXPECT_EQ(c.green, palette[static_cast<size_t>(3 * v + 1)] / 4) << "pixel " << x;
        EXPECT_EQ(c.blue, palette[static_cast<size_t>(3 * v + 2)] / 4) << "pixel " << x;
    }
    EXPECT_EQ(row[0], 0);  // black and white are interface colours already
    EXPECT_EQ(row[2], 7);
    // Full red matches no interface colour, so it must lie beyond the 16 reserved entries.
    EXPECT_GE(row[1], 16);
    // Three new colours: full red, the green-blue and the dark blue shared by values 4..255.
    EXPECT_EQ(PaletteFreeCount(), 237);
    EXPECT_EQ(row[4], row[5]);
}

TEST_F(PictureTest, WithoutThePaletteMarkerNoColoursAreTranslated) {
    StartPalette(256);
    PcxFile pcx = TranslatedPicture();
    pcx.paletteMarker = false;
    auto image = Load(pcx, kWarningPictureMode);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(AllRows(*image), (Pixels{{0, 1, 2, 3, 4, 200}}));
    EXPECT_EQ(PaletteFreeCount(), 240);
}

TEST_F(PictureTest, SixteenColourPictureAllocatesItsHeaderPaletteButDecodesNoPixels) {
    StartPalette(256);
    PcxFile pcx = PcxFile::Sized(4, 2);
    pcx.bitsPerPixel = 4;
    pcx.rows = {0x11, 0x22, 0x33, 0x44};
    // Only red is set, so entry i is (16 * i, 0, 0), which quarters to red 4 * i on the display.
    for (int i = 0; i < 16; ++i) pcx.headerPalette[static_cast<size_t>(3 * i)] = static_cast<uint8_t>(i * 16);
    auto image = Load(pcx, kWarningPictureMode);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(AllRows(*image), (Pixels{{0, 0, 0, 0}, {0, 0, 0, 0}}));
    // Reds 4, 8, ... 60 are new; black (i = 0) is interface colour 0.
    EXPECT_EQ(PaletteFreeCount(), 240 - 15);
    // The first new colour, i = 1, takes the first entry after the interface colours.
    EXPECT_EQ(GetColour(16), (PaletteColour{4, 0, 0}));
    // Untranslated, the same picture leaves the palette alone.
    auto raw = Load(pcx, pmBytePerPixel);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(PaletteFreeCount(), 240 - 15);
}

TEST_F(PictureTest, ShippedWarningPictureLoads) {
    StartPalette(256);
    const std::string warn = std::string(VORLIN_SOURCE_DIR) + "/data/warn.pcx";
    auto raw = LoadPicture(warn, kHeightmapPictureMode);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->width, 32);
    EXPECT_EQ(raw->height, 32);
    std::set<int> values;
    for (const auto& row : AllRows(*raw)) values.insert(row.begin(), row.end());
    // Just three values occur and all are below 16, so the same pixels can also be expected from
    // the planar load further down.
    EXPECT_EQ(values, (std::set<int>{0, 4, 12}));
    EXPECT_EQ(Row(*raw, 0)[0], 4);
    // Its palette holds the interface colours, so translation changes nothing and takes no entry.
    auto translated = LoadPicture(warn, kWarningPictureMode);
    ASSERT_NE(translated, nullptr);
    EXPECT_EQ(AllRows(*translated), AllRows(*raw));
    EXPECT_EQ(PaletteFreeCount(), 240);
    // Starting again drops to 16 colours; the interface colours then match themselves, so the
    // planar result equals the raw one.
    StartPalette(16);
    auto planar = LoadPicture(warn, kWarningPictureMode);
    ASSERT_NE(planar, nullptr);
    EXPECT_EQ(planar->kind, ikPlanar);
    EXPECT_EQ(AllRows(*planar), AllRows(*raw));
}

// Outside input: every malformed file either gives no image or an image whose pixels are the
// ones the file's valid bytes describe; none may crash, hang or write outside the image.
struct MalformedCase {
    const char* name;
    std::vector<uint8_t> bytes;
    // When false, LoadPicture must return null and pixels is not looked at.
    bool givesImage;
    Pixels pixels;  // when an image is given
};

// Takes and returns a copy, like WithBytesPerLine, so the calls can be nested inside the case
// table.
PcxFile WithRows(PcxFile pcx, std::vector<uint8_t> rows) {
    pcx.rows = std::move(rows);
    return pcx;
}

// The rows are fixed at two bytes whatever the extent, so a large picture can be described with
// almost no pixel data.
PcxFile Extent(int xmin, int ymin, int xmax, int ymax) {
    PcxFile pcx;
    pcx.xmin = xmin;
    pcx.ymin = ymin;
    pcx.xmax = xmax;
    pcx.ymax = ymax;
    pcx.bytesPerLine = 2;
    pcx.rows = {1, 2};
    return pcx;
}

// Sets the decoded row length apart from the image width, without rounding, so rows can be shorter
// or longer than the image.
PcxFile WithBytesPerLine(PcxFile pcx, int bytesPerLine) {
    pcx.bytesPerLine = bytesPerLine;
    return pcx;
}

std::vector<MalformedCase> MalformedCases() {
    std::vector<uint8_t> shortHeader = PcxFile::Sized(4, 4).Bytes();
    // Fifty bytes still hold the corners at offsets 4 to 11 but cut off the bytes-per-line field
    // at 66.
    shortHeader.resize(50);
    std::vector<uint8_t> emptyRuns = PcxFile::Sized(4, 2).Bytes();
    // These 60000 bytes yield no pixel at all, so a loader waiting for a full row must stop at the
    // end of the data.
    for (int i = 0; i < 30000; ++i) emptyRuns.insert(emptyRuns.end(), {0xC0, 0x05});
    // A width of 65536 does not fit 16 bits and would wrap to 0. In "run past the row end", 2 is
    // followed by five 9s: three complete the 4-byte row, the other two are dropped, and row 1
    // starts at the next byte. In "huge bytes per line", the 63 sixes and the 1 all belong to row
    // 0, so row 1 gets nothing. Pixels the data does not reach stay 0.
    return {
        {"empty file", {}, false, {}},
        {"shorter than its header", shortHeader, false, {}},
        {"xmax below xmin", Extent(5, 0, 2, 0).Bytes(), false, {}},
        {"ymax below ymin", Extent(0, 9, 1, 3).Bytes(), false, {}},
        {"801 rows", Extent(0, 0, 1, 800).Bytes(), false, {}},
        {"width beyond the screen coordinates", Extent(0, 0, 32766, 0).Bytes(), false, {}},
        {"width of 65536", Extent(0, 0, 65535, 0).Bytes(), false, {}},
        {"rows end early",
         WithRows(PcxFile::Sized(4, 3), {1, 2, 3, 4, 5, 6}).Bytes(),
         true,
         {{1, 2, 3, 4}, {5, 6, 0, 0}, {0, 0, 0, 0}}},
        {"run past the row end",
         WithRows(PcxFile::Sized(4, 2), {2, 0xC5, 9, 7, 7, 7, 7}).Bytes(),
         true,
         {{2, 9, 9, 9}, {7, 7, 7, 7}}},
        // Rows shorter than the image: a run stops at the row's last decoded byte.
        {"run past a short row",
         WithRows(WithBytesPerLine(PcxFile::Sized(6, 2), 4), {0xC6, 9, 1, 2, 3, 4}).Bytes(),
         true,
         {{9, 9, 9, 9, 0, 0}, {1, 2, 3, 4, 0, 0}}},
        {"run past the image width",
         WithRows(WithBytesPerLine(PcxFile::Sized(4, 2), 8), {0xC8, 3, 0xC8, 4}).Bytes(),
         true,
         {{3, 3, 3, 3}, {4, 4, 4, 4}}},
        {"run value missing", WithRows(PcxFile::Sized(4, 1), {1, 0xC3}).Bytes(), true, {{1, 0, 0, 0}}},
        {"no bytes per line",
         WithRows(WithBytesPerLine(PcxFile::Sized(2, 2), 0), {5, 5, 5, 5}).Bytes(),
         true,
         {{0, 0}, {0, 0}}},
        {"huge bytes per line",
         WithRows(WithBytesPerLine(PcxFile::Sized(2, 2), 65535), {0xFF, 6, 1}).Bytes(),
         true,
         {{6, 6}, {0, 0}}},
        {"only empty runs", emptyRuns, true, {{0, 0, 0, 0}, {0, 0, 0, 0}}},
    };
}

TEST_F(PictureTest, MalformedFilesAreRefusedOrClipped) {
    StartPalette(256);
    for (const MalformedCase& c : MalformedCases()) {
        for (PictureMode mode : {pmBytePerPixel, kWarningPictureMode}) {
            auto image = Load(c.bytes, mode);
            if (!c.givesImage) {
                EXPECT_EQ(image, nullptr) << c.name;
                continue;
            }
            ASSERT_NE(image, nullptr) << c.name;
            // No palette at the end: translation keeps the raw values.
            EXPECT_EQ(AllRows(*image), c.pixels) << c.name << ", mode " << int{mode};
        }
    }
    // The palette is started once for the whole table, so this covers all the cases together: none
    // may have taken an entry.
    EXPECT_EQ(PaletteFreeCount(), 240);
}

TEST_F(PictureTest, MissingFileGivesNoImage) {
    EXPECT_EQ(LoadPicture(path_ + ".missing", pmBytePerPixel), nullptr);
}

TEST_F(PictureTest, TallestAndWidestPicturesAreAccepted) {
    auto tall = Load(Extent(0, 0, 1, kPictureMaxRows - 1), pmBytePerPixel);
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->height, kPictureMaxRows);
    EXPECT_EQ(Row(*tall, 0), (std::vector<int>{1, 2}));
    EXPECT_EQ(Row(*tall, kPictureMaxRows - 1), (std::vector<int>{0, 0}));
    // An xmax of kPictureMaxWidth - 2 gives a width of kPictureMaxWidth - 1, and the rounding then
    // lands exactly on the limit.
    auto wide = Load(Extent(0, 0, kPictureMaxWidth - 2, 0), pmBytePerPixel);  // odd, rounded up
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->width, kPictureMaxWidth);
}

TEST_F(PictureTest, TooLittleFreeMemoryGivesNoImage) {
    PcxFile pcx = PcxFile::Sized(64, 64);
    // The picture needs (64 div 8) * 64 * 4 = 2048 bytes by the loader's estimate.
    setenv("VORLIN_FREE_MEMORY", "2047", 1);
    auto refused = Load(pcx, pmBytePerPixel);
    // The two loads sit on either side of the limit: one byte short is refused, the exact amount
    // is enough.
    setenv("VORLIN_FREE_MEMORY", "2048", 1);
    auto accepted = Load(pcx, pmBytePerPixel);
    // Cleared before the checks, so the limit does not carry over to later tests in the same
    // process.
    unsetenv("VORLIN_FREE_MEMORY");
    EXPECT_EQ(refused, nullptr);
    EXPECT_NE(accepted, nullptr);
}

}  // namespace
