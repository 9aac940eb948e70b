#!/usr/bin/env python3
"""Builds data/help.txt, data/info.txt and data/register.txt from their sources in tools/texts/.

The program's text viewer draws a file line by line in the proportional interface font, breaking
lines only at carriage returns, with a small markup introduced by "^": ^B bold, ^C and a letter
for a colour (A = 0 ... P = 15), ^U and ^u underlines, ^L a horizontal rule, ^I a flag without a
visible effect. This tool word-wraps the readable sources to the width of the window each text is
shown in, measured with the shipped interface font exactly as the viewer moves its pen, and
writes the texts with carriage-return line ends.

Source syntax (one construct per line, blank lines are kept as empty lines):
  # Heading            a heading line (bold, in the heading colour)
  ---                  a horizontal rule
  | text               a line taken as it is (it must fit)
  key :: text          a definition: the key in bold, the text in a column of its own
  key ::: text         a long definition: the key in bold on a line of its own, the text below
  - text               a bullet; its wrapped lines are indented under the text
  anything else        paragraph text, joined with the following lines and wrapped
Markup sequences written in the sources are passed through; "~" is a blank that does not break.

The rule (^L) ends a line that the viewer's measuring does not count, so the scroll range of a
text is one line short for every rule; the tool adds one empty line at the end per rule.

Usage: make_texts.py [--check] [--font FILE] [--outdir DIR]
  --check   compares the generated texts with data/ and reports differences instead of writing.
  --outdir  writes the texts into DIR instead of data/.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")
SOURCES = os.path.join(HERE, "texts")

# Width in pixels that a line may take in the viewer of each text: the notice windows are 400
# (help), 300 (about) and 500 (start-up notice) pixels wide, their viewers 30 pixels narrower,
# and the viewer starts its glyphs 4 pixels in and clips 2 pixels before its edge.
TEXTS = {"help.txt": 358, "info.txt": 258, "register.txt": 458}
DEFINITION_COLUMN = {"help.txt": 112, "info.txt": 90, "register.txt": 112}

BLOCK_INDENT = 12
HEADING_ON, HEADING_OFF = "^B^CI", "^CB^B"
BOLD = "^B"
CR = "\r"


class Font:
    def __init__(self, path):
        with open(path, "rb") as handle:
            data = handle.read()
        if len(data) != 1 + 256 * 16 or data[0] != 16:
            raise ValueError(path + " is not a 16-row interface font")
        self.advance = []
        for code in range(256):
            rows = data[1 + 16 * code:17 + 16 * code]
            used = 0
            for row in rows:
                used |= row
            rightmost = max((column for column in range(8) if used & (0x80 >> column)),
                            default=-1)
            self.advance.append(rightmost + 2)
        self.advance[32] = 6

    def Width(self, line):
        """The pen position after drawing the line, as the viewer moves its pen."""
        pen, previous = 0, self.advance[13]  # a line starts after a carriage return
        index = 0
        while index < len(line):
            ch = line[index]
            if ch == "^":
                code = line[index + 1] if index + 1 < len(line) else ""
                index += 3 if code in "Cc" else 2
                pen += self.advance[ord("^")] - previous
                previous = self.advance[ord("^")]
                continue
            advance = self.advance[ord(ch.encode("cp437"))]
            pen += advance
            previous = advance
            index += 1
        return pen


def Padding(font, line, column):
    """Blanks that take the pen from the end of line to column (or just past it).

    A blank is 6 pixels; a blank followed by the no-op ^I is 7, since the markup moves the pen
    by the advance of "^" minus that of the character before it. The ^I always come in pairs, the
    second right after the first, where it moves the pen by nothing."""
    need = column - font.Width(line)
    for total in range(max(need, 6), max(need, 6) + 40):
        for sevens in range(0, 6):
            rest = total - 7 * sevens
            if rest >= 0 and rest % 6 == 0:
                blanks = " " * (rest // 6) + " ^I" * sevens
                if sevens % 2:
                    blanks += "^I"
                return blanks
    return " "


def Wrap(font, words, limit, first, indent):
    """Greedy wrap of words; the first line starts with first, the others with indent."""
    lines, line, empty = [], first, True
    for word in (word.replace("~", " ") for word in words):
        candidate = line + ("" if empty else " ") + word
        if empty or font.Width(candidate) <= limit:
            line, empty = candidate, False
        else:
            lines.append(line)
            line, empty = indent + word, False
    if not empty or line:
        lines.append(line)
    return lines


def Build(font, source, limit, column):
    out, paragraph, rules = [], [], 0

    def Flush():
        if paragraph:
            out.extend(Wrap(font, " ".join(paragraph).split(), limit, "", ""))
            paragraph.clear()

    for raw in source.split("\n"):
        text = raw.rstrip()
        if not text:
            Flush()
            out.append("")
        elif text.startswith("# "):
            Flush()
            out.append(HEADING_ON + text[2:] + HEADING_OFF)
        elif text == "---":
            Flush()
            while out and not out[-1]:
                out.pop()  # the rule's own line already leaves a gap
            out.append("^L")
            rules += 1
        elif text.startswith("| ") or text == "|":
            Flush()
            out.append(text[2:])
        elif " ::: " in text:
            Flush()
            key, body = text.split(" ::: ", 1)
            body = body[:1].upper() + body[1:]  # the text stands as a sentence of its own
            out.append(BOLD + key + BOLD)
            indent = Padding(font, "", BLOCK_INDENT)
            out.extend(Wrap(font, body.split(), limit, indent, indent))
        elif " :: " in text:
            Flush()
            key, body = text.split(" :: ", 1)
            head = BOLD + key + BOLD
            indent = Padding(font, "", column)
            if font.Width(head) + 12 > column:  # bold and the closing markup need room too
                out.append(head)
                out.extend(Wrap(font, body.split(), limit, indent, indent))
            else:
                out.extend(Wrap(font, body.split(), limit, head + Padding(font, head, column),
                                indent))
        elif text.startswith("- "):
            Flush()
            indent = Padding(font, "", font.Width("- "))
            out.extend(Wrap(font, text[2:].split(), limit, "- ", indent))
        else:
            paragraph.append(text)
    Flush()
    while out and not out[-1]:
        out.pop()
    too_wide = [line for line in out if font.Width(line) > limit]
    if too_wide:
        raise ValueError("lines wider than %d pixels:\n  " % limit + "\n  ".join(too_wide))
    return CR.join(out + [""] * (rules + 1)).encode("cp437")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--font", default=os.path.join(DATA, "sansf16b.fnt"))
    parser.add_argument("--outdir", default=DATA)
    args = parser.parse_args()
    try:
        font = Font(args.font)
        differ = []
        for name, limit in TEXTS.items():
            with open(os.path.join(SOURCES, name), "r", encoding="utf-8") as handle:
                text = Build(font, handle.read(), limit, DEFINITION_COLUMN[name])
            target = os.path.join(DATA if args.check else args.outdir, name)
            if args.check:
                with open(target, "rb") as handle:
                    if handle.read() != text:
                        differ.append(name)
            else:
                with open(target, "wb") as handle:
                    handle.write(text)
    except (OSError, ValueError, UnicodeError) as error:
        print("make_texts: " + str(error), file=sys.stderr)
        return 1
    if differ:
        print("make_texts: out of date: " + ", ".join(differ), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
