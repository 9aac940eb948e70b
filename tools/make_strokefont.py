#!/usr/bin/env python3
"""Builds data/simp.chr, the stroked font of Vorlin's 3D text tool, from the Hershey Roman Simplex.

Source: futural.jhf of Debian's hershey-fonts-data package (codes 32 to 126 in order). The Hershey
coordinates are kept exactly: one model unit per Hershey unit, the capitals 21 units tall.
x counts from each glyph's left bearing, y counts up from the baseline, the advance is the
distance between the bearings.

File layout (all values little-endian):
  0    128  our own text header, padded with zeros (readers skip it)
  128  16   font header: "+", character count, 0, first code, stroke data offset (16 + 3n),
            0, origin to capital top (21), origin to baseline (0), origin to descender (-7), 0...
  144  2n   per character, offset of its first stroke word in the stroke data
  +2n  n    per character, advance width
  +3n  ...  stroke words: x in bits 0-6 with opcode bit A in bit 7, then y (7-bit signed) in
            bits 0-6 with opcode bit B in bit 7; 2A + B = 0 end, 2 move, 3 draw.

The 3D text builder leaves out the record just before each glyph's end record, so every glyph
ends with a move to the point the pen is already on, followed by the end record: the dropped
record is that harmless move and every line of the glyph survives.

The Hershey fonts were originally created by Dr. A. V. Hershey while working at the U. S.
National Bureau of Standards; the format of the font data was created by James Hurt, Cognition,
Inc. (see data/hershey.txt, shipped with the font).

Usage: make_strokefont.py [--source FILE] [--output FILE]
Standard library only; the output is the same byte for byte from the same package version.
"""
import argparse
import os
import sys

DEFAULT_SOURCE = "/usr/share/hershey-fonts/futural.jhf"
FIRST_CODE, COUNT = 32, 95
TOP, BASELINE, DESCENDER = 21, 0, -7
HERSHEY_BASELINE = 9  # Hershey y of the baseline; Hershey y grows downwards, capitals top at -12
OP_END, OP_MOVE, OP_DRAW = 0, 2, 3

HEADER_TEXT = (b"Vorlin stroked font\r\n"
               b"Hershey Roman Simplex (futural), codes 32 to 126\r\n"
               b"See hershey.txt\r\n\x1a")


def ReadJhf(path):
    """Returns the glyphs of a .jhf file as (left, right, strokes), strokes as point lists."""
    with open(path, "r", encoding="ascii") as handle:
        lines = handle.read().split("\n")
    glyphs = []
    index = 0
    while index < len(lines):
        line = lines[index].rstrip("\r")
        index += 1
        if not line.strip():
            continue
        pairs_wanted = int(line[5:8])
        body = line[8:]
        # Long glyphs are continued on the following lines.
        while len(body) < 2 * pairs_wanted and index < len(lines):
            body += lines[index].rstrip("\r")
            index += 1
        if len(body) < 2 * pairs_wanted:
            raise ValueError("glyph %d is cut short" % len(glyphs))
        values = [(ord(body[i]) - ord("R"), ord(body[i + 1]) - ord("R"))
                  for i in range(0, 2 * pairs_wanted, 2)]
        left, right = values[0]
        strokes, current = [], []
        for i in range(1, pairs_wanted):
            if body[2 * i:2 * i + 2] == " R":  # pen up
                if current:
                    strokes.append(current)
                current = []
            else:
                current.append(values[i])
        if current:
            strokes.append(current)
        glyphs.append((left, right, strokes))
    return glyphs


def StrokeWord(op, x, y):
    if not (0 <= x <= 127 and -64 <= y <= 63):
        raise ValueError("point (%d, %d) does not fit a stroke word" % (x, y))
    return bytes([(x & 0x7F) | ((op >> 1) << 7), (y & 0x7F) | ((op & 1) << 7)])


def EncodeGlyph(left, strokes):
    words = bytearray()
    pen = (0, 0)
    for stroke in strokes:
        for number, (hx, hy) in enumerate(stroke):
            pen = (hx - left, HERSHEY_BASELINE - hy)
            words += StrokeWord(OP_MOVE if number == 0 else OP_DRAW, *pen)
    words += StrokeWord(OP_MOVE, *pen)  # the record the text builder drops
    words += StrokeWord(OP_END, 0, 0)
    return bytes(words)


def BuildFont(source):
    glyphs = ReadJhf(source)
    if len(glyphs) < COUNT:
        raise ValueError("%s holds %d glyphs, %d are needed" % (source, len(glyphs), COUNT))
    offsets, widths, strokes = bytearray(), bytearray(), bytearray()
    for left, right, glyph_strokes in glyphs[:COUNT]:
        if right - left > 255:
            raise ValueError("advance too wide")
        offsets += len(strokes).to_bytes(2, "little")
        widths.append(right - left)
        strokes += EncodeGlyph(left, glyph_strokes)
    assert len(HEADER_TEXT) < 128, "the text header must leave the font header at 128"
    header = HEADER_TEXT.ljust(128, b"\0")
    font_header = bytes([ord("+")]) + COUNT.to_bytes(2, "little") + bytes([0, FIRST_CODE])
    font_header += (16 + 3 * COUNT).to_bytes(2, "little") + bytes([0])
    font_header += bytes([TOP & 0xFF, BASELINE & 0xFF, DESCENDER & 0xFF]) + bytes(5)
    return header + font_header + offsets + widths + strokes


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=DEFAULT_SOURCE)
    parser.add_argument("--output", default=os.path.join(here, "..", "data", "simp.chr"))
    args = parser.parse_args()
    try:
        font = BuildFont(args.source)
    except (OSError, ValueError) as error:
        print("make_strokefont: " + str(error), file=sys.stderr)
        return 1
    with open(args.output, "wb") as handle:
        handle.write(font)
    return 0


if __name__ == "__main__":
    sys.exit(main())
