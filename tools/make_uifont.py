#!/usr/bin/env python3
"""Builds data/sansf16b.fnt, Vorlin's interface font, from the Terminus bold 8 x 16 console fonts.

The interface font file is one height byte (16) followed by 256 glyphs of 16 row bytes, bit 7
being the leftmost pixel, in code page 437 order. Debian's console-setup-linux package ships the
Terminus bold VGA fonts as PSF files whose Unicode tables name the characters of each glyph; no
single file holds all of code page 437, so every file is read and each code takes the glyph that
is drawn for its own code point (a glyph's first table entry) before one that is merely listed as
a look-alike. The program measures its advances from the rightmost pixel of each glyph, so every
glyph except the box-drawing and block characters, which have to meet their neighbours, is moved
left until its leftmost pixel touches column 0.

Terminus Font is (c) Dimitar Toshkov Zhekov, licensed under the SIL Open Font License 1.1; the
modified font is shipped beside data/OFL.txt and is not called by the reserved font name.

Usage: make_uifont.py [--fontdir DIR] [--output FILE]
Standard library only; the output is the same byte for byte from the same package version.
"""
import argparse
import glob
import gzip
import os
import sys

HEIGHT = 16
DEFAULT_FONT_DIR = "/usr/share/consolefonts"
FONT_PATTERN = "*-TerminusBoldVGA16.psf.gz"

# Code page 437 codes 1 to 31 and 127 shown as their symbols, as the VGA adapter draws them.
CP437_SYMBOLS = {
    1: 0x263A, 2: 0x263B, 3: 0x2665, 4: 0x2666, 5: 0x2663, 6: 0x2660, 7: 0x2022,
    8: 0x25D8, 9: 0x25CB, 10: 0x25D9, 11: 0x2642, 12: 0x2640, 13: 0x266A, 14: 0x266B,
    15: 0x263C, 16: 0x25BA, 17: 0x25C4, 18: 0x2195, 19: 0x203C, 20: 0x00B6, 21: 0x00A7,
    22: 0x25AC, 23: 0x21A8, 24: 0x2191, 25: 0x2193, 26: 0x2192, 27: 0x2190, 28: 0x221F,
    29: 0x2194, 30: 0x25B2, 31: 0x25BC, 127: 0x2302,
}

# Code points the Terminus fonts draw under a neighbouring name: the pointers of codes 16 and 17
# exist only as the black right- and left-pointing triangles.
FALLBACKS = {0x25BA: 0x25B6, 0x25C4: 0x25C0}

# Characters that must stay where the font designer put them: lines and blocks that join up.
KEEP_POSITION_FIRST, KEEP_POSITION_LAST = 0x2500, 0x259F


def Cp437ToUnicode(code):
    """The Unicode code point shown for a code page 437 character code (0 and 255 are blanks)."""
    if code == 0:
        return 0x0020
    if code in CP437_SYMBOLS:
        return CP437_SYMBOLS[code]
    return ord(bytes([code]).decode("cp437"))


def ReadPsf(data):
    """Returns (glyph list, list of code point lists per glyph) of a PSF1 or PSF2 font."""
    if data[:2] == b"\x36\x04":
        mode, charsize = data[2], data[3]
        count = 512 if mode & 1 else 256
        offset, width = 4, 8
        has_table = bool(mode & 6)
    elif data[:4] == b"\x72\xb5\x4a\x86":
        fields = [int.from_bytes(data[i:i + 4], "little") for i in range(4, 32, 4)]
        _version, header_size, flags, count, charsize, _height, width = fields
        offset, has_table = header_size, bool(flags & 1)
    else:
        raise ValueError("not a PSF font")
    if width != 8 or charsize != HEIGHT:
        raise ValueError("not an 8 x 16 font")
    glyphs = [data[offset + i * charsize:offset + (i + 1) * charsize] for i in range(count)]
    tables = [[] for _ in range(count)]
    if has_table:
        position = offset + count * charsize
        if data[:2] == b"\x36\x04":
            ReadPsf1Table(data, position, tables)
        else:
            ReadPsf2Table(data, position, tables)
    return glyphs, tables


def ReadPsf1Table(data, position, tables):
    """PSF1 tables: 16-bit code points per glyph, FFFE starts sequences, FFFF ends the glyph."""
    for entries in tables:
        in_sequence = False
        while position + 1 < len(data):
            value = int.from_bytes(data[position:position + 2], "little")
            position += 2
            if value == 0xFFFF:
                break
            if value == 0xFFFE:
                in_sequence = True  # combining sequences are not single characters
            elif not in_sequence:
                entries.append(value)


def ReadPsf2Table(data, position, tables):
    """PSF2 tables: UTF-8 per glyph, FE starts sequences, FF ends the glyph."""
    for entries in tables:
        end = data.index(b"\xff", position)
        singles = data[position:end].split(b"\xfe")[0]
        entries.extend(ord(ch) for ch in singles.decode("utf-8"))
        position = end + 1


def CollectGlyphs(font_files):
    """Best glyph per code point over all fonts: rank 0 own code point, 1 look-alike."""
    best = {}
    for path in font_files:
        with gzip.open(path, "rb") as handle:
            glyphs, tables = ReadPsf(handle.read())
        for glyph, entries in zip(glyphs, tables):
            for index, point in enumerate(entries):
                rank = 0 if index == 0 else 1
                if point not in best or rank < best[point][0]:
                    best[point] = (rank, glyph)
    return best


def ShiftLeft(glyph):
    """Moves the glyph's pixels left so that its leftmost used column is column 0."""
    used = 0
    for row in glyph:
        used |= row
    if used == 0:
        return glyph
    shift = 0
    while not used & (0x80 >> shift):
        shift += 1
    return bytes((row << shift) & 0xFF for row in glyph)


def BuildFont(font_dir):
    font_files = sorted(glob.glob(os.path.join(font_dir, FONT_PATTERN)))
    if not font_files:
        raise FileNotFoundError("no " + FONT_PATTERN + " in " + font_dir)
    best = CollectGlyphs(font_files)
    out = bytearray([HEIGHT])
    missing = []
    for code in range(256):
        point = Cp437ToUnicode(code)
        if code in (0, 32, 255):
            glyph = bytes(HEIGHT)  # blanks, whatever the console font draws for them
        elif point in best or FALLBACKS.get(point) in best:
            glyph = best[point][1] if point in best else best[FALLBACKS[point]][1]
            if not KEEP_POSITION_FIRST <= point <= KEEP_POSITION_LAST:
                glyph = ShiftLeft(glyph)
        else:
            missing.append(code)
            glyph = bytes(HEIGHT)
        out += glyph
    return bytes(out), missing


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fontdir", default=DEFAULT_FONT_DIR)
    parser.add_argument("--output", default=os.path.join(here, "..", "data", "sansf16b.fnt"))
    args = parser.parse_args()
    try:
        font, missing = BuildFont(args.fontdir)
    except (OSError, ValueError) as error:
        print("make_uifont: " + str(error), file=sys.stderr)
        return 1
    if missing:
        print("make_uifont: no glyph for codes " + ", ".join(map(str, missing)), file=sys.stderr)
        return 1
    with open(args.output, "wb") as handle:
        handle.write(font)
    return 0


if __name__ == "__main__":
    sys.exit(main())
