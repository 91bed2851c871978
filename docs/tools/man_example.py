#!/usr/bin/env python3
"""Puts the program's own results for the default problem in the manual.

usage: man_example.py WEDGE DOCS_DIR

Runs the program WEDGE in keyboard mode on the default problem (Return at
both prompts) and rewrites the section "results" of DOCS_DIR/wedge.1 with
the final results block it shows.
"""

import os
import sys

from sections import replace_section
import wedge_run


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__.split("\n\n")[1])
    wedge, docs = argv[1], argv[2]
    done = wedge_run.run(wedge, "\n\nDEFAULT.OUT\n")
    blocks = wedge_run.results(done.stdout)
    if len(blocks) != 1 or len(blocks[0]["lines"]) != 6:
        raise RuntimeError("no single results block on the screen:\n"
                           + done.stdout)
    # Each line starts with a blank, so none can read as a request.
    replace_section(os.path.join(docs, "wedge.1"), "results",
                    "\n".join(blocks[0]["lines"]) + "\n")


if __name__ == "__main__":
    main(sys.argv)
