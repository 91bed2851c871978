#!/usr/bin/env python3
"""wedge-check against wedge on the same long input file, measured from outside.

Builds an input file of N problems (a mix of grounds, frictions, slopes and
surcharges), then in one run times wedge on it with its screen on /dev/null
and wedge-check on it with its table on /dev/null and its CSV written, each
the best of five, and prints their ratio. Also the peak resident memory of
wedge-check on N problems, and on one problem under a 64 MiB title, against
one problem.

Then times wedge-check (best of three) on a wall file of WALLS walls, each with 10 ground
points, 3 strips and 2 line loads, a water table and an earthquake, with its
table on /dev/null and its CSV written, and prints walls per second.

With SHEET, also times one run of wedge-check --sheet on SHEET problems and
one on a tenth of them, and prints the peak resident memory of each: the
sheet is written a part at a time, so the two should be alike.

Usage: bench/check_run_bench.py [BUILD_DIR] [N] [WALLS] [SHEET]
       (default build/release 20000 1000, no sheet)
"""
import os
import shutil
import sys
import tempfile

# The timing of a whole run, as the file-mode bench beside this one does it;
# no byte-code is left in the source tree.
sys.dont_write_bytecode = True
from file_run_bench import best_of  # noqa: E402

def value_record(i):
    """The file value record of problem i: the default problem's ground, a
    slope far from the wall, or level ground, with PHI from 26 to 36 and a
    surcharge from 0 to 2 ksf."""
    phi = 26.0 + (i % 11)
    wsc = (i % 5) * 0.5
    kind = i % 3
    if kind == 0:
        xg, yg, beta = 3.75, 18.25, 26.5651
    elif kind == 1:
        xg, yg, beta = 100.0, 66.375, 26.5651
    else:
        xg, yg, beta = 0.0, 16.375, 0.0
    return (f"{16.375:7.3f}{xg:7.3f}{yg:7.3f}{0.11:5.3f}{phi:7.3f}"
            f"{beta:7.4f}{wsc:6.3f}\n")


def wall_text(i):
    """Wall i of the wall file: 10 ground points rising and falling, three
    strips, two line loads, water and an earthquake, varied with i."""
    phi = 30.0 + (i % 7)
    points = ", ".join(f"[{2.0 * (k + 1) + 0.01 * (i % 5)}, "
                       f"{0.4 * (k % 4) + 0.1 * (i % 3)}]" for k in range(10))
    strips = "".join(f"[[wall.strip]]\nfrom = {f}\nto = {t}\npressure = {q}\n"
                     for f, t, q in ((1.0, 4.0, 0.5), (6.0, 9.5, 0.25),
                                     (12.0, "inf", 0.3)))
    lines = "".join(f"[[wall.line]]\nat = {a}\nload = {w}\n"
                    for a, w in ((3.0 + 0.1 * (i % 4), 1.0), (10.5, 2.0)))
    return (f"[[wall]]\ntitle = \"wall {i}\"\nheight = {12.0 + i % 6}\n"
            f"batter = {(i % 5) - 2.0}\nwall_friction = 18.0\n"
            f"[wall.soil]\nunit_weight = 0.115\nsaturated_unit_weight = 0.13\n"
            f"friction_angle = {phi}\n"
            f"[wall.ground]\npoints = [{points}]\n{strips}{lines}"
            f"[wall.water]\ndepth = {4.0 + i % 3}\n"
            f"[wall.seismic]\nkh = 0.1\nkv = 0.02\n\n")


def wall_file(walls):
    return "units = \"US\"\n\n" + "".join(wall_text(i) for i in range(walls))


def input_file(problems):
    lines = ["TITLE\n", value_record(0), "RUN.OUT\n"]
    for i in range(1, problems):
        lines += ["NEXT\n", value_record(i)]
    lines.append("END\n")
    return "".join(lines)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
    problems = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    walls = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    sheet = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    wedge = os.path.join(build, "wedge")
    check = os.path.join(build, "wedge-check")
    work = tempfile.mkdtemp(prefix="wedge-check-bench-")
    try:
        with open(os.path.join(work, "WALL.DAT"), "w") as f:
            f.write(input_file(problems))
        with open(os.path.join(work, "ONE.DAT"), "w") as f:
            f.write(input_file(1))
        with open(os.path.join(work, "walls.toml"), "w") as f:
            f.write(wall_file(walls))
        with open(os.path.join(work, "LONG.DAT"), "w") as f:
            f.write("T" * (64 << 20) + input_file(1))

        wedge_s, _, status = best_of(5, [wedge], work, "WALL.DAT\n", os.devnull)
        if status != 0:
            sys.exit(f"wedge ended with status {status}")
        check_s, rss, status = best_of(
            5, [check, "WALL.DAT", "--csv", "WALL.CSV"], work, "", os.devnull)
        if status not in (0, 1):
            sys.exit(f"wedge-check ended with status {status}")
        walls_s, walls_rss, status = best_of(
            3, [check, "walls.toml", "--csv", "walls.csv"], work, "",
            os.devnull)
        if status not in (0, 1):
            sys.exit(f"wedge-check ended with status {status} on the walls")
        _, one_rss, _ = best_of(3, [check, "ONE.DAT"], work, "", os.devnull)
        _, long_rss, _ = best_of(3, [check, "LONG.DAT"], work, "", os.devnull)

        print(f"problems              {problems}")
        print(f"wedge, screen on /dev/null   {wedge_s:.3f} s")
        print(f"wedge-check, table on /dev/null, CSV   {check_s:.3f} s, "
              f"{problems / check_s:.0f} problems/s")
        print(f"wedge-check / wedge   {check_s / wedge_s:.2f} (goal <= 2)")
        print(f"peak RSS              {rss} KiB; one problem {one_rss} KiB; "
              f"ratio {rss / one_rss:.3f}")
        print(f"peak RSS, 64 MiB title {long_rss} KiB; "
              f"ratio {long_rss / one_rss:.3f}")
        print(f"wall file, {walls} walls (10 points, 5 loads, water, seismic), "
              f"table on /dev/null, CSV   {walls_s:.3f} s, "
              f"{walls / walls_s:.0f} walls/s, peak RSS {walls_rss} KiB")
        for count in (sheet // 10, sheet) if sheet > 0 else ():
            name = f"SHEET{count}.DAT"
            with open(os.path.join(work, name), "w") as f:
                f.write(input_file(count))
            sheet_s, sheet_rss, status = best_of(
                1, [check, name, "--sheet", "sheet.pdf"], work, "", os.devnull)
            if status not in (0, 1):
                sys.exit(f"wedge-check --sheet ended with status {status}")
            print(f"--sheet, {count} problems   {sheet_s:.1f} s, "
                  f"{count / sheet_s:.1f} problems/s, peak RSS {sheet_rss} KiB")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
