#!/usr/bin/env python3
"""Draws data/warn.pcx, the 32 x 32 picture that Vorlin's message boxes show.

A yellow warning triangle with a black rim and a black exclamation mark on the grey of the
message box. The picture is an 8-bit, run-length encoded PCX file with the 256-colour palette at
its end. Its pixel values are the indices of the program's own interface colours (0 black,
4 panel grey, 12 yellow), and the palette at the end holds exactly those interface colours, so
the picture looks the same whether the loader translates its colours (every colour finds its
exact interface entry, nothing new is allocated) or shows the raw indices. The 240 unused palette
entries are black, which also matches an interface entry.

Usage: make_warnpcx.py [--output FILE]
Standard library only.
"""
import argparse
import os
import sys

SIZE = 32
BLACK, PANEL, YELLOW = 0, 4, 12

# The program's interface colours 0 to 15, 6 bits per component.
INTERFACE_COLOURS = [
    (0, 0, 0), (6, 6, 8), (16, 17, 22), (22, 22, 26), (29, 29, 32), (36, 38, 42),
    (48, 50, 52), (63, 63, 63), (9, 7, 19), (23, 31, 45), (30, 49, 63), (9, 47, 0),
    (63, 54, 0), (54, 38, 2), (46, 0, 0), (52, 52, 41),
]


def InsideTriangle(x, y, inset):
    """Is (x, y) inside the triangle with apex (16, 2) and base y = 29, shrunk by inset?"""
    apex_x, apex_y, base_y, half_base = 16.0, 2.0, 29.0, 15.0
    slope = (base_y - apex_y) / half_base
    length = (1.0 + slope * slope) ** 0.5
    left = (-slope * (x - apex_x) - (y - apex_y)) / length   # > 0 outside the left side
    right = (slope * (x - apex_x) - (y - apex_y)) / length   # > 0 outside the right side
    bottom = y - base_y                                      # > 0 below the base
    return left <= -inset and right <= -inset and bottom <= -inset


def DrawPicture():
    pixels = [[PANEL] * SIZE for _ in range(SIZE)]
    for row in range(SIZE):
        for column in range(SIZE):
            x, y = column + 0.5, row + 0.5
            if InsideTriangle(x, y, 0.0):
                pixels[row][column] = YELLOW if InsideTriangle(x, y, 2.0) else BLACK
    # The exclamation mark: a bar narrowing towards its foot, then a rounded dot.
    for row in range(12, 21):
        half = 2 if row < 18 else 1
        for column in range(16 - half, 16 + half):
            pixels[row][column] = BLACK
    for row, half in ((23, 1), (24, 2), (25, 2), (26, 1)):
        for column in range(16 - half, 16 + half):
            pixels[row][column] = BLACK
    return pixels


def EncodeRow(row):
    """Run-length encodes one row: runs of 2 to 63, and values of C0h and above as runs."""
    out = bytearray()
    index = 0
    while index < len(row):
        value, run = row[index], 1
        while index + run < len(row) and row[index + run] == value and run < 63:
            run += 1
        if run > 1 or value >= 0xC0:
            out += bytes([0xC0 | run, value])
        else:
            out.append(value)
        index += run
    return bytes(out)


def BuildPcx(pixels):
    height, width = len(pixels), len(pixels[0])
    bytes_per_line = width + (width & 1)  # rows hold an even number of bytes
    header = bytearray(128)
    header[0:4] = bytes([10, 5, 1, 8])  # ZSoft, version 5, run-length encoded, 8 bits per pixel
    header[8:10] = (width - 1).to_bytes(2, "little")
    header[10:12] = (height - 1).to_bytes(2, "little")
    header[12:14] = (72).to_bytes(2, "little")
    header[14:16] = (72).to_bytes(2, "little")
    for index, colour in enumerate(INTERFACE_COLOURS):
        header[16 + 3 * index:19 + 3 * index] = bytes(To8Bit(c) for c in colour)
    header[65] = 1  # one plane
    header[66:68] = bytes_per_line.to_bytes(2, "little")
    header[68:70] = (1).to_bytes(2, "little")  # colour palette
    data = bytearray(header)
    for row in pixels:
        data += EncodeRow(list(row) + [PANEL] * (bytes_per_line - width))
    data.append(12)
    for index in range(256):
        colour = INTERFACE_COLOURS[index] if index < 16 else (0, 0, 0)
        data += bytes(To8Bit(c) for c in colour)
    return bytes(data)


def To8Bit(component):
    """6-bit to 8-bit so that dividing by 4 gives the 6-bit value back."""
    return (component << 2) | (component >> 4)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=os.path.join(here, "..", "data", "warn.pcx"))
    args = parser.parse_args()
    with open(args.output, "wb") as handle:
        handle.write(BuildPcx(DrawPicture()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
