#!/usr/bin/env python3
"""The verification manual's tolerance gate: a published case outside its
band must end verification.py with status 1 and name the case, so that the
manual's test fails the build; a case within its band, or one whose
explanation says why it lies outside, must not.

usage: verification_gate_test.py WEDGE WEDGE_CHECK

Each case is written alone into the cases file of a scratch documentation
folder and the real generator is run on it with both programs.
"""

import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.dirname(os.path.abspath(__file__))
PROGRAMS = []

SOURCE = '''[[source]]
id = "book"
citation = "A textbook."
read_at = "a stored page"
standing = "named"
'''

# Coulomb's coefficient for PHI 30 deg, level ground, no wall friction, is
# 1/3; with a wall friction of 20 deg it is 0.2973. A uniform surcharge of
# 0.25 ksf on a 20 ft wall of 0.12 k/ft3 with Ka 1/3 gives 9.6667 k/ft.
COEFFICIENT = '''[[case]]
id = "GATE-1"
section = "coefficients"
source = "book"
where = "Table 1"
units = "us"
H = 20.0
gamma = 0.120
gamma_unit = "kcf"
PHI = 30.0
BETA = 0.0
tolerance = 0.13
tolerance_reason = "printed to 4 decimals, plus the search"
'''

SURCHARGE = '''[[case]]
id = "GATE-Q"
section = "limitation"
source = "book"
where = "Example 1"
units = "us"
H = 20.0
gamma = 0.120
gamma_unit = "kcf"
PHI = 30.0
BETA = 0.0
q = 0.25
thrust_dir = "horizontal"
tolerance = 0.2
tolerance_reason = "printed to 5 digits, plus the fields"
'''


def run_generator(cases):
    """Runs verification.py on one scratch folder holding `cases`; returns
    its status, its error output and the manual it wrote."""
    with tempfile.TemporaryDirectory() as docs:
        os.mkdir(os.path.join(docs, "figures"))
        os.mkdir(os.path.join(docs, "verification"))
        with open(os.path.join(docs, "verification", "cases.toml"), "w",
                  encoding="utf-8") as f:
            f.write(SOURCE + "\n" + cases)
        done = subprocess.run(
            [sys.executable, os.path.join(TOOLS, "verification.py")]
            + PROGRAMS + [docs],
            capture_output=True, text=True, timeout=100,
            env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
        manual = ""
        path = os.path.join(docs, "verification.md")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                manual = f.read()
    return done.returncode, done.stderr, manual


class ToleranceGate(unittest.TestCase):

    def test_published_cases_against_their_bands(self):
        # (what, extra lines of the case, status, text in the error output,
        # text in the manual)
        table = [
            ("Rankine's Ka, within", COEFFICIENT + 'K = "0.3333"\n',
             0, None, "| GATE-1 | K = 0.3333 |"),
            ("Ka 0.2 % high, just outside its 0.13 %",
             COEFFICIENT + 'K = "0.3340"\n',
             1, "outside tolerance: GATE-1: outside (PAH, MAX_PAH)",
             "outside (PAH, MAX_PAH)"),
            ("Ka 0.2 % high, explained", COEFFICIENT + 'K = "0.3340"\n'
             'explanation = "the table is misprinted"\n',
             0, None, "Note on GATE-1: the table is misprinted"),
            ("wall friction 20 deg, within",
             COEFFICIENT + 'K = "0.2973"\ndelta = 20.0\n', 0, None,
             "`20.0000 .000000 20.0000 .1200 30.0000 20.0000 .00000`"),
            ("the level column's Ka fed with wall friction, outside",
             COEFFICIENT + 'K = "0.3333"\ndelta = 20.0\n', 1,
             "outside tolerance: GATE-1: outside (PAH, MAX_PAH)", None),
            ("surcharge thrust, wedge-check within",
             SURCHARGE + "thrust = 9.6667\n", 0, None,
             "limitation shown; wedge-check within"),
            ("surcharge thrust 0.5 % high, wedge-check just outside",
             SURCHARGE + "thrust = 9.7150\n", 1,
             "outside tolerance: GATE-Q: outside (MAX_PAH)", None),
        ]
        for what, cases, status, error, text in table:
            with self.subTest(what):
                code, stderr, manual = run_generator(cases)
                self.assertEqual(code, status, stderr)
                if error is None:
                    self.assertNotIn("outside tolerance", stderr)
                else:
                    self.assertIn(error, stderr)
                if text is not None:
                    self.assertIn(text, manual)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__.split("\n\n")[1])
    PROGRAMS[:] = [os.path.abspath(p) for p in sys.argv[1:3]]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
