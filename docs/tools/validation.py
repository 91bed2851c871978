#!/usr/bin/env python3
"""Checks the program against Coulomb's closed form on an unbroken slope.

usage: validation.py WEDGE DOCS_DIR

Runs the program WEDGE on one input file of problems whose ground is a single
slope through the top of the wall (G so far up it that B never reaches it)
and that carry no surcharge, and rewrites the section "validation" of
DOCS_DIR/method.md with the program's PAH beside the closed-form thrust.
Fails when the program's PAH is further from the closed form than the
search's tolerance allows.
"""

import math
import os
import sys

from sections import replace_section
import wedge_run

YC, GAMMA, XG = 16.375, 0.110, 999.0
CASES = [  # PHI, BETA
    (25.0, 0.0), (30.0, 0.0), (35.0, 0.0), (40.0, 0.0),
    (30.0, 10.0), (30.0, 20.0), (35.0, 25.0), (40.0, 30.0),
    (28.0, 26.5651),
]
TOL = 0.0008  # the search's tolerance on WABD / WACGB


def closed_form_pah(PHI, BETA):
    """Horizontal part of Coulomb's active thrust on a vertical wall with
    wall friction BETA under a slope BETA (Rankine's sloping backfill)."""
    phi, beta = math.radians(PHI), math.radians(BETA)
    root = math.sqrt(math.sin(phi + beta) * math.sin(phi - beta))
    ka = (math.cos(phi) ** 2
          / (math.cos(beta) * (1.0 + root / math.cos(beta)) ** 2))
    # Rankine's coefficient for the same slope gives the same thrust.
    c, s = math.cos(beta), math.sqrt(math.cos(beta) ** 2 - math.cos(phi) ** 2)
    rankine = c * (c - s) / (c + s)
    assert abs(ka - rankine) < 1e-12 * ka, (PHI, BETA)
    return 0.5 * GAMMA * YC * YC * ka * math.cos(beta)


def problems():
    for PHI, BETA in CASES:
        YG = YC + XG * math.tan(math.radians(BETA))
        yield (YC, XG, round(YG, 3), GAMMA, PHI, BETA, 0.0)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__.split("\n\n")[1])
    wedge, docs = argv[1], argv[2]
    done = wedge_run.run(wedge, "CASES.DAT\n", {
        "CASES.DAT": wedge_run.input_file(list(problems()), "CASES.OUT")})
    blocks = wedge_run.results(done.stdout)
    if len(blocks) != len(CASES):
        raise RuntimeError("%d results for %d problems"
                           % (len(blocks), len(CASES)))

    lines = ["| PHI | BETA | THETA | PAH, program | PAH, closed form |"
             " difference | RATIO |",
             "|---:|---:|---:|---:|---:|---:|---:|"]
    largest = 0.0
    for (PHI, BETA), block in zip(CASES, blocks):
        if not float(block["XB"]) < XG:
            raise RuntimeError("B left the slope for PHI %g BETA %g"
                               % (PHI, BETA))
        program, exact = float(block["PAH"]), closed_form_pah(PHI, BETA)
        relative = (program - exact) / exact
        # PAH is RATIO times the thrust of the program's plane, which is at
        # most the closed form; and PAH is printed to 0.00005.
        if abs(relative) > TOL + 0.00005 / exact:
            raise RuntimeError("PHI %g BETA %g: PAH %s against %.4f"
                               % (PHI, BETA, block["PAH"], exact))
        largest = max(largest, abs(relative))
        difference = "%+.3f" % (100.0 * relative)
        if float(difference) == 0.0:
            difference = "0.000"
        lines.append("| %g | %g | %s | %s | %.4f | %s %% | %s |"
                     % (PHI, BETA, block["THETA"], block["PAH"], exact,
                        difference, block["RATIO"]))
    lines.append("")
    lines.append("YC %g ft, GAMMA %g k/ft3, G at XG %g ft on the slope, WSC 0. "
                 "Largest difference %.3f %%." % (YC, GAMMA, XG,
                                                  100.0 * largest))
    replace_section(os.path.join(docs, "method.md"), "validation",
                    "\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv)
