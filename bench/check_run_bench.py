#!/usr/bin/env python3
"""wedge-check against wedge on the same long input file, measured from outside.

Builds an input file of N problems (a mix of grounds, frictions, slopes and
surcharges), then in one run times wedge on it with its screen on /dev/null
and wedge-check on it with its table on /dev/null and its CSV written, each
the best of five, and prints their ratio. Also the peak resident memory of
wedge-check on N problems, and on one problem under a 64 MiB title, against
one problem.

Usage: bench/check_run_bench.py [BUILD_DIR] [N]   (default build/release 20000)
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


def input_file(problems):
    lines = ["TITLE\n", value_record(0), "RUN.OUT\n"]
    for i in range(1, problems):
        lines += ["NEXT\n", value_record(i)]
    lines.append("END\n")
    return "".join(lines)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
    problems = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    wedge = os.path.join(build, "wedge")
    check = os.path.join(build, "wedge-check")
    work = tempfile.mkdtemp(prefix="wedge-check-bench-")
    try:
        with open(os.path.join(work, "WALL.DAT"), "w") as f:
            f.write(input_file(problems))
        with open(os.path.join(work, "ONE.DAT"), "w") as f:
            f.write(input_file(1))
        with open(os.path.join(work, "LONG.DAT"), "w") as f:
            f.write("T" * (64 << 20) + input_file(1))

        wedge_s, _, status = best_of(5, [wedge], work, "WALL.DAT\n", os.devnull)
        if status != 0:
            sys.exit(f"wedge ended with status {status}")
        check_s, rss, status = best_of(
            5, [check, "WALL.DAT", "--csv", "WALL.CSV"], work, "", os.devnull)
        if status not in (0, 1):
            sys.exit(f"wedge-check ended with status {status}")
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
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
