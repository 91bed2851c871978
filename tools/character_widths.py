#!/usr/bin/python3
"""Writes io/character_widths.h, the columns a terminal gives a character,
from the Unicode Character Database that Debian's unicode-data installs.

    character_widths.py UCD_DIR OUT      writes OUT
    character_widths.py UCD_DIR OUT --check
                                         fails when OUT is not what it writes

Zero columns: the nonspacing and enclosing marks (Mn, Me) and the format
characters (Cf) but the soft hyphen, which a terminal shows. Two columns:
the wide and fullwidth characters of East Asian Width (W, F). Everything
else takes one; a mark that is also wide takes none.
"""

import sys
from pathlib import Path


def merged(ranges):
    out = []
    for first, last in sorted(ranges):
        if out and first <= out[-1][1] + 1:
            out[-1][1] = max(out[-1][1], last)
        else:
            out.append([first, last])
    return out


def code_range(text):
    first, _, last = text.partition("..")
    return int(first, 16), int(last or first, 16)


def wide_ranges(ucd):
    ranges = []
    text = (ucd / "EastAsianWidth.txt").read_text(encoding="utf-8")
    for line in text.splitlines():
        line = line.split("#")[0].strip()
        if not line:
            continue
        codes, width = (part.strip() for part in line.split(";"))
        if width in ("W", "F"):
            ranges.append(code_range(codes))
    return merged(ranges)


def zero_ranges(ucd):
    ranges = []
    text = (ucd / "UnicodeData.txt").read_text(encoding="utf-8")
    for line in text.splitlines():
        fields = line.split(";")
        code, category = int(fields[0], 16), fields[2]
        if category in ("Mn", "Me") or (category == "Cf" and code != 0xAD):
            ranges.append((code, code))
    return merged(ranges)


def version(ucd):
    first = (ucd / "EastAsianWidth.txt").read_text(encoding="utf-8")
    return first.splitlines()[0].lstrip("# ").strip()


def table(name, ranges):
    cells = [f"{{0x{a:04X}, 0x{b:04X}}}," for a, b in ranges]
    lines = []
    line = "   "
    for cell in cells:
        if len(line) + 1 + len(cell) > 80:
            lines.append(line)
            line = "   "
        line += " " + cell
    lines.append(line)
    body = "\n".join(lines)
    return f"inline constexpr CodeRange {name}[] = {{\n{body}\n}};\n"


def header(ucd):
    return (
        "// The columns a terminal gives a character, from the Unicode\n"
        f"// Character Database ({version(ucd)}, UnicodeData.txt).\n"
        "// Written by tools/character_widths.py: run it again rather than\n"
        "// editing this file.\n"
        "\n"
        "#pragma once\n"
        "\n"
        "namespace wedge::io {\n"
        "\n"
        "struct CodeRange {\n"
        "  char32_t first, last;\n"
        "};\n"
        "\n"
        "// clang-format off\n"
        "// Marks and format characters: no column.\n"
        + table("kNoColumn", zero_ranges(ucd))
        + "\n"
        "// Wide and fullwidth characters: two columns.\n"
        + table("kTwoColumns", wide_ranges(ucd))
        + "// clang-format on\n"
        "\n"
        "}  // namespace wedge::io\n"
    )


def main(argv):
    if len(argv) not in (3, 4) or (len(argv) == 4 and argv[3] != "--check"):
        sys.exit(__doc__)
    text = header(Path(argv[1]))
    out = Path(argv[2])
    if len(argv) == 4:
        if out.read_text(encoding="utf-8") != text:
            sys.exit(f"{out} is not what {argv[0]} writes from {argv[1]}")
        return
    out.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
