"""Writes the header of what the build knows of its own source: the commit
it was built from and what the verification manual shows the programs meet.

Usage: build_facts.py SOURCE_ROOT OUTPUT_HEADER VERSION

The commit is `git rev-parse HEAD` of SOURCE_ROOT, followed by "(as
committed)" or, where the checkout differs from it, "(with changes)": the
two of one length, so that the page's size does not hang on which; or a
plain note where SOURCE_ROOT is no git checkout. The counts are read from the manual's own tables: a published case
is a row of a table whose last column is its verdict, and it is met where
the verdict says "within"; a closed form is a row of a table that sets a
closed form's PAH beside the programs', met where wedge-check's MAX_PAH, ARM
and MAX_MOT lie within 0.001 % of it and, but in the tables of the known
limitation (which show wedge's PAH low on purpose), wedge's PAH and MOT
within 0.1 %. A closed form of a wall is a row of a table of the general
walls whose last column is the closed form wedge-check names: each of its
figures is set beside wedge-check's with their difference, and the row is
met where every difference lies within the manual's tolerance for walls,
1e-05 % in a thrust and 0.0001 % in a height (ARM, WATER_ARM); a figure the
closed form leaves out ("-") is not compared; a row of a wall beyond its
closed form's limit is met where wedge-check gives no figure but a no-check.
The header is rewritten only
when its text changes, so that nothing is rebuilt for a build that changes
nothing.
"""

import pathlib
import subprocess
import sys

CHECK_TOLERANCE = 0.001  # percent, wedge-check on a closed form
WEDGE_TOLERANCE = 0.1  # percent, wedge's search on a closed form
WALL_THRUST_TOLERANCE = 1e-05  # percent, a wall's thrust
WALL_HEIGHT_TOLERANCE = 0.0001  # percent, the height of a wall's resultant
WALL_HEIGHTS = ("ARM", "WATER_ARM")


def commit(root):
    try:
        head = subprocess.run(["git", "-C", str(root), "rev-parse", "HEAD"],
                              capture_output=True, text=True, check=True)
        status = subprocess.run(
            ["git", "-C", str(root), "status", "--porcelain",
             "--untracked-files=no"],
            capture_output=True, text=True, check=True)
    except (OSError, subprocess.CalledProcessError):
        return "not known (built from a source that is no git checkout)"
    text = head.stdout.strip()
    return text + (" (with changes)" if status.stdout.strip()
                   else " (as committed)")


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def tables(text):
    """Yields each table of `text` as its heading and its rows."""
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        if (lines[i].startswith("|") and i + 1 < len(lines)
                and lines[i + 1].startswith("|---")):
            head = cells(lines[i])
            rows = []
            i += 2
            while i < len(lines) and lines[i].startswith("|"):
                rows.append(cells(lines[i]))
                i += 1
            yield head, rows
        else:
            i += 1


def within(row, column, tolerance):
    try:
        return abs(float(row[column])) <= tolerance
    except (ValueError, IndexError):
        return False


def wall_row_met(head, row):
    """Whether every figure of a wall's row meets its closed form: the
    figures are the columns followed by "wedge-check" and "diff %"."""
    for i, name in enumerate(head[:-2]):
        if head[i + 1] != "wedge-check" or head[i + 2] != "diff %":
            continue
        if i >= len(row) or row[i] == "-":
            continue
        tolerance = (WALL_HEIGHT_TOLERANCE if name in WALL_HEIGHTS
                     else WALL_THRUST_TOLERANCE)
        if not within(row, i + 2, tolerance):
            return False
    return True


def counts(manual):
    """The published cases, the fixed-column problems' closed forms and
    the walls' closed forms of `manual`, each with how many are met."""
    published = published_within = closed = closed_within = 0
    walls = walls_within = 0
    for head, rows in tables(manual):
        if head[-1] == "verdict":
            for row in rows:
                # A case's further figures continue it on rows of their own,
                # with no case named; a table may close on its largest
                # difference.
                if not row[0].strip() or row[0].startswith("largest difference"):
                    continue
                published += 1
                published_within += "within" in row[-1]
        elif len(head) > 1 and head[1] == "closed form PAH":
            limitation = "closed form arm" in head
            diffs = {name: head.index(name) + 1
                     for name in ("wedge PAH", "wedge MOT", "MAX_PAH", "ARM",
                                  "MAX_MOT")}
            for row in rows:
                if row[0].startswith("largest difference"):
                    continue
                closed += 1
                met = all(within(row, diffs[n], CHECK_TOLERANCE)
                          for n in ("MAX_PAH", "ARM", "MAX_MOT"))
                if not limitation:
                    met = met and all(within(row, diffs[n], WEDGE_TOLERANCE)
                                      for n in ("wedge PAH", "wedge MOT"))
                closed_within += met
        elif head[-1] == "closed_form" and "wedge-check" in head:
            for row in rows:
                if not row[0].strip() or row[0].startswith("largest difference"):
                    continue
                walls += 1
                walls_within += wall_row_met(head, row)
        elif head[-1] == "no_check" and "MAX_PAH" in head:
            # Walls beyond a closed form's limit: met where wedge-check
            # gives no figure but its no-check.
            pah = head.index("MAX_PAH")
            for row in rows:
                walls += 1
                walls_within += row[pah] == "-" and bool(row[-1].strip())
    return (published, published_within, closed, closed_within, walls,
            walls_within)


def main():
    root = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    version = sys.argv[3]
    manual = (root / "docs" / "verification.md").read_text(encoding="utf-8")
    p, pw, c, cw, w, ww = counts(manual)
    text = f"""// Written by tools/build_facts.py at build time: not to be edited.
#pragma once

namespace wedge::check {{

inline constexpr const char* kVersion = "{version}";
inline constexpr const char* kSourceCommit = "{commit(root)}";
inline constexpr int kPublishedCases = {p};
inline constexpr int kPublishedWithin = {pw};
inline constexpr int kClosedForms = {c};
inline constexpr int kClosedWithin = {cw};
inline constexpr int kWallClosedForms = {w};
inline constexpr int kWallClosedWithin = {ww};

}}  // namespace wedge::check
"""
    if not out.exists() or out.read_text() != text:
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_text(text)


if __name__ == "__main__":
    main()
